// The critical-error channel between the POSIX back-end and the DOS-style
// command interpreter it starts (doscmd): the variable of the child's
// environment that names the descriptor of the channel's write end; and
// beside it the variable that names the names known in one spelling. The
// back-end (platform/posix/execute.cpp) sets it, doscmd (doscmd/main.cpp)
// reads it. One byte travels on the channel per critical error, a DOS
// critical-error code (contracts/dos_errors.h); how and when doscmd writes it
// is told in doscmd/files/critical.cpp.
#pragma once

namespace critical_channel {

constexpr char variable_name[] = "DOSCMD_CRITICAL_FD";

// The variable that names the names of the current folder which the
// back-end found, while it held the folder's lock, to stand there in no
// other spelling than as written, each followed by "/" (which no name
// holds). The interpreter inherits the lock, so no other run can add a
// spelling meanwhile: doscmd takes such a name, when it is missing, as
// written, without listing the folder, and so makes it in that spelling.
// The back-end (platform/posix/execute.cpp) sets it for each command line,
// and drops an inherited one; doscmd (doscmd/files/one_spelling.cpp) reads it.
constexpr char one_spelling_variable_name[] = "DOSCMD_ONE_SPELLING";
constexpr char one_spelling_end = '/';

}  // namespace critical_channel
