#include "contracts/posix/standard_handles.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace contracts {
namespace {

constexpr int standard_handles[] = { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO };
constexpr int standard_handle_count = sizeof standard_handles / sizeof standard_handles[0];
constexpr char null_device[] = "/dev/null";

bool is_closed(int descriptor)
{
    return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

// One poll that asks for no event and does not wait tells of all three at
// once that they are open, as they nearly always are: POLLNVAL marks a
// descriptor that is not open, or one opened with O_PATH, which poll does
// not take; so a handle it marks, and each handle where poll fails, is
// asked on its own.
unsigned closed_standard_handles()
{
    pollfd handles[standard_handle_count] = {};
    for (int index = 0; index < standard_handle_count; ++index) {
        handles[index].fd = standard_handles[index];
    }
    const bool polled = poll(handles, standard_handle_count, 0) != -1;
    unsigned closed = 0;
    for (int index = 0; index < standard_handle_count; ++index) {
        const int handle = standard_handles[index];
        if ((!polled || (handles[index].revents & POLLNVAL) != 0) && is_closed(handle)) {
            closed |= 1U << handle;
        }
    }
    return closed;
}

}  // namespace

// The handles are filled in ascending order, and open() takes the lowest
// free descriptor: each opening lands on the handle it is meant for. Should
// it land elsewhere all the same, it is moved there.
ClosedHandles open_null_device_on_closed_standard_handles()
{
    const unsigned closed = closed_standard_handles();
    for (const int handle : standard_handles) {
        if (!was_closed(ClosedHandles { closed }, handle)) {
            continue;
        }
        const int opened = open(null_device, O_RDWR);
        if (opened != handle && opened != -1) {
            dup2(opened, handle);
            close(opened);
        }
    }
    return ClosedHandles { closed };
}

}  // namespace contracts
