/*
 * Thin wrappers over Linux calls that keep no state between them; each turns a failed call into a
 * value its caller can test: an empty string, -1 with errno set, an errno number or an enumerator.
 */
#include "platform/posix/linux_calls.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace host {
namespace {

constexpr char own_executable[] = "/proc/self/exe";

}  // namespace

std::string own_executable_path()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink(own_executable, path, sizeof path);
    // readlink adds no terminating zero and cuts a long target short without an error, so a result
    // that fills the buffer may be incomplete and counts as failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) {
        return std::string();
    }
    return std::string(path, static_cast<std::size_t>(length));
}

int open_process_descriptor(pid_t child)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
#else
    static_cast<void>(child);
    // Fails just as a kernel without the call does, so callers handle one case.
    errno = ENOSYS;
    return -1;
#endif
}

int open_pipe_closed_on_exec(int ends[2])
{
    return ::pipe2(ends, O_CLOEXEC) == 0 ? 0 : errno;
}

ParentWatch signal_when_parent_ends(int signal_number, pid_t parent)
{
    if (::prctl(PR_SET_PDEATHSIG, static_cast<unsigned long>(signal_number)) != 0) {
        return ParentWatch::not_offered;
    }
    // A parent that ended before the request was made has given this
    // process to another one already.
    return ::getppid() == parent ? ParentWatch::watched : ParentWatch::parent_gone;
}

}  // namespace host
