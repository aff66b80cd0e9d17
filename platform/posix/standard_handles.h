// The three standard handles, which DOS always gives a program and a POSIX
// process may be started without.
#pragma once

namespace host {

// Opens the null device on each of descriptors 0, 1 and 2 that is closed (see
// contracts/posix/standard_handles.h), and records a closed standard output as
// its error. Called first, before anything else opens a file.
void open_missing_standard_handles();

}  // namespace host
