// The critical-error channel between the POSIX back-end and the DOS-style
// command interpreter it starts (doscmd): the variable of the child's
// environment that names the descriptor of the channel's write end. The
// back-end (platform/posix/execute.cpp) sets it, doscmd (doscmd/main.cpp)
// reads it. One byte travels on the channel per critical error, a DOS
// critical-error code (contracts/dos_errors.h); how and when doscmd writes it
// is told in doscmd/files/critical.cpp.
#pragma once

namespace critical_channel {

constexpr char variable_name[] = "DOSCMD_CRITICAL_FD";

}  // namespace critical_channel
