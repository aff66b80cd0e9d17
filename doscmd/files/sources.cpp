/*
 * Chooses by the kind already found in a HostName how a source is opened or which error refuses
 * it.
 */
#include "doscmd/files/sources.h"

#include "doscmd/files/file_failure.h"
#include "doscmd/files/open.h"

#include <errno.h>
#include <fcntl.h>

namespace doscmd {

Result<Descriptor> open_source(const HostName& source)
{
    switch (source.kind) {
    case Kind::file:
        return open_regular_file(source.path.c_string());
    case Kind::null_device:
        return open_file(null_device_path, O_RDONLY, Access::reading);
    case Kind::unavailable_device:
        return file_failure(EACCES, Access::reading);
    // A folder gets the same ENOENT as a missing name, not an access error.
    case Kind::missing:
    case Kind::folder:
    case Kind::dangling_link:
        break;
    }
    return file_failure(ENOENT, Access::other);
}

}  // namespace doscmd
