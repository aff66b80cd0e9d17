// The calls of the POSIX back-end that only Linux offers, each with what
// another POSIX system would use in its place. Everything else it calls is
// POSIX.
#pragma once

#include <sys/types.h>

#include <string>

namespace host {

// The path of the running program, or "" when it cannot be told: the link
// /proc/self/exe. macOS would use _NSGetExecutablePath, FreeBSD sysctl with
// KERN_PROC_PATHNAME, NetBSD the link /proc/curproc/exe, Solaris getexecname.
[[nodiscard]] std::string own_executable_path();

// The child as a descriptor that becomes readable when it has ended:
// pidfd_open, Linux 5.3 and later. The BSDs and macOS would watch the child
// with kqueue's EVFILT_PROC and NOTE_EXIT. Where there is neither (or on an
// older kernel, which answers ENOSYS) -1, and the caller looks at the child
// between reads instead.
[[nodiscard]] int open_process_descriptor(pid_t child);

}  // namespace host
