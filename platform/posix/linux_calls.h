// The calls of the POSIX back-end that only Linux offers, each with what
// another POSIX system would use in its place. Everything else it calls is
// POSIX.
#pragma once

#include <signal.h>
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

// A pipe whose two ends are closed on exec from the moment they exist:
// pipe2 with O_CLOEXEC (also the BSDs', Solaris's and POSIX.1-2024's). macOS
// would make the pipe and then set FD_CLOEXEC on each end, which is as good
// in a process of one thread such as this. 0, or errno.
[[nodiscard]] int open_pipe_closed_on_exec(int ends[2]);

enum class ParentWatch {
    watched,      // signal_number comes when parent ends
    parent_gone,  // parent had ended already: nothing will come
    not_offered,  // the system cannot tell this process of it
};

// Asks the system to send this process signal_number when parent, the
// process that started it, ends, and tells whether parent had ended before
// the request took effect: prctl's PR_SET_PDEATHSIG, kept across exec
// (except into a set-user-ID program). FreeBSD would use procctl with
// PROC_PDEATHSIG_CTL; macOS and the others offer nothing of the kind.
// Makes only system calls, so that a child may call it between vfork and
// exec.
[[nodiscard]] ParentWatch signal_when_parent_ends(int signal_number, pid_t parent);

}  // namespace host
