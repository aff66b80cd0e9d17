// The three standard handles, which DOS always gives a program and a POSIX
// process may be started without.
#pragma once

namespace host {

// Opens the null device on each of descriptors 0, 1 and 2 that is closed, so
// that no file the process opens later (the critical-error channel above
// all) lands on a standard handle, where a child's own redirection would
// take it away. Called first, before anything else opens a file.
void open_missing_standard_handles();

}  // namespace host
