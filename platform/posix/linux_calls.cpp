/*
 * Asks the kernel for the program's own path and for a descriptor of a child, giving an empty
 * string or -1 on failure.
 */
#include "platform/posix/linux_calls.h"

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
    // readlink cuts a long path silently and adds no zero, so a completely filled buffer counts as
    // a failure.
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
    errno = ENOSYS;
    return -1;
#endif
}

}  // namespace host
