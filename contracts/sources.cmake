# The sources of posix_shared/, compiled into both doscmd and the POSIX
# back-end: C library calls alone, so that they build with libstdc++ and
# with musl's headers and no C++ library.
set(posix_shared_sources
  ${CMAKE_CURRENT_LIST_DIR}/case_blind_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/standard_handles.cpp)
