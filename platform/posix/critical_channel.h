// The critical-error channel between the POSIX back-end and the DOS-style
// command interpreter it starts (doscmd): the variable of the child's
// environment that names the descriptor of the channel's write end. The
// back-end (execute.cpp) and doscmd both take the name from here.
#pragma once

namespace critical_channel {

constexpr char variable_name[] = "DOSCMD_CRITICAL_FD";

}  // namespace critical_channel
