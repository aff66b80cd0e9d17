# The sources of contracts/posix/, compiled into both doscmd and the POSIX
# back-end: C library calls alone, so that they build with libstdc++ and
# with musl's headers and no C++ library.
set(contracts_posix_sources
  ${CMAKE_CURRENT_LIST_DIR}/posix/case_blind_lookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/posix/standard_handles.cpp)
