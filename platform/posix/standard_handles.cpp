#include "platform/posix/standard_handles.h"

#include "contracts/posix/standard_handles.h"
#include "platform/hosted/output.h"

#include <unistd.h>

#include <cerrno>

namespace host {

// A closed standard output takes the null device too, but the screen that
// would have gone there is lost, which the end of the run then says.
void open_missing_standard_handles()
{
    const contracts::ClosedHandles closed = contracts::open_null_device_on_closed_standard_handles();
    if (contracts::was_closed(closed, STDOUT_FILENO)) {
        record_standard_output_error(EBADF);
    }
}

}  // namespace host
