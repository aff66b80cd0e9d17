#include "doscmd/files/open.h"

#include "doscmd/files/file_failure.h"
#include "doscmd/files/status.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace doscmd {
namespace {

Result<OpenFile> open_null_device()
{
    Descriptor file = TRY(open_file(null_device_path, O_RDONLY, Access::reading));
    const struct stat status = TRY(descriptor_status(file));
    return OpenFile { static_cast<Descriptor&&>(file), status };
}

}  // namespace

Result<Descriptor> open_file(const char* path, int flags, Access access, mode_t permissions)
{
    const int number = open_closed_on_exec(path, flags, permissions);
    if (number == -1) {
        return failed(access);
    }
    return Descriptor(number);
}

// Opening without waiting lets a FIFO that no one writes to be opened and
// refused like any other file that is not a regular one; and the file stays
// so, so that a read of a regular file that would wait for ever (/proc/kmsg)
// fails at once. A regular file of a disk never waits in that sense.
Result<OpenFile> open_regular_file(const char* path)
{
    Descriptor file = TRY(open_file(path, O_RDONLY | O_NONBLOCK, Access::reading));
    const struct stat status = TRY(descriptor_status(file));
    if (!S_ISREG(status.st_mode)) {
        return file_failure(EACCES, Access::reading);
    }
    return OpenFile { static_cast<Descriptor&&>(file), status };
}

Result<OpenFile> open_source(const HostName& source)
{
    switch (source.kind) {
    case Kind::file:
        return open_regular_file(source.path.c_string());
    case Kind::null_device:
        return open_null_device();
    case Kind::unavailable_device:
        return file_failure(EACCES, Access::reading);
    case Kind::missing:
    case Kind::folder:
    case Kind::dangling_link:
        break;
    }
    return file_failure(ENOENT, Access::other);
}

}  // namespace doscmd
