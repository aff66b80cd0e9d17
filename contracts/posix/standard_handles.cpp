#include "contracts/posix/standard_handles.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace contracts {
namespace {

constexpr int standard_handles[] = { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO };
constexpr char null_device[] = "/dev/null";

bool is_closed(int descriptor)
{
    return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

}  // namespace

// The handles are filled in ascending order, and open() takes the lowest
// free descriptor: each opening lands on the handle it is meant for. Should
// it land elsewhere all the same, it is moved there.
ClosedHandles open_null_device_on_closed_standard_handles()
{
    unsigned closed = 0;
    for (const int handle : standard_handles) {
        if (!is_closed(handle)) {
            continue;
        }
        closed |= 1U << handle;
        const int opened = open(null_device, O_RDWR);
        if (opened != handle && opened != -1) {
            dup2(opened, handle);
            close(opened);
        }
    }
    return ClosedHandles { closed };
}

}  // namespace contracts
