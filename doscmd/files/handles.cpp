#include "doscmd/files/handles.h"

#include "doscmd/files/open.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace doscmd {
namespace {

constexpr int standard_handles[] = { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO };

bool is_closed(int handle)
{
    return fcntl(handle, F_GETFD) == -1 && errno == EBADF;
}

}  // namespace

// A new descriptor takes the lowest free number, which is the closed handle
// once the ones below it are open.
void open_closed_standard_handles()
{
    for (const int handle : standard_handles) {
        if (!is_closed(handle)) {
            continue;
        }
        const int opened = open(null_device_path, O_RDWR);
        if (opened != handle && opened != -1) {
            dup2(opened, handle);
            close(opened);
        }
    }
}

}  // namespace doscmd
