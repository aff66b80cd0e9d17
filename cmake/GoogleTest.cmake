# GoogleTest for the tests: the build machine's package, or, when
# cross-compiling, its sources built with the cross compiler.
if(CMAKE_CROSSCOMPILING)
  set(googletest_sources /usr/src/googletest)
  if(NOT EXISTS ${googletest_sources}/CMakeLists.txt)
    message(FATAL_ERROR "The tests of a cross build need GoogleTest's sources in ${googletest_sources}: run "
      "scripts/setup test (Debian package googletest), or build the programs alone with -DRANDOMIZER_TESTS=OFF")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${googletest_sources} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "The tests need GoogleTest: run scripts/setup test (Debian packages libgtest-dev "
      "and libgmock-dev), or build the programs alone with -DRANDOMIZER_TESTS=OFF")
  endif()
endif()
