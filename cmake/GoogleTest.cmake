# GoogleTest for the tests: the build machine's package, or, when
# cross-compiling, its sources built with the cross compiler.
if(CMAKE_CROSSCOMPILING)
  if(NOT TARGET GTest::gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
