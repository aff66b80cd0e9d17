# The sources of posix_shared/, compiled into both doscmd and the POSIX
# back-end: C library calls alone, so that they build with libstdc++ and
# with musl's headers and no C++ library.
set(posix_shared_sources
  ${PROJECT_SOURCE_DIR}/posix_shared/case_blind_names.cpp
  ${PROJECT_SOURCE_DIR}/posix_shared/standard_handles.cpp)
