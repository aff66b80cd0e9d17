#include "platform/posix/standard_handles.h"

#include "platform/hosted/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace host {
namespace {

constexpr int standard_handle_count = 3;
constexpr char null_device[] = "/dev/null";

bool closed(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

}  // namespace

// The handles are filled in ascending order, and open() takes the lowest
// free descriptor: each opening lands on the handle it is meant for.
// A closed standard output takes the null device too, but the screen that
// would have gone there is lost, which the end of the run then says.
void open_missing_standard_handles()
{
    for (int descriptor = 0; descriptor < standard_handle_count; ++descriptor) {
        if (closed(descriptor)) {
            static_cast<void>(::open(null_device, O_RDWR));
            if (descriptor == STDOUT_FILENO) {
                record_standard_output_error(EBADF);
            }
        }
    }
}

}  // namespace host
