// Opening files, each failure reported where it is a critical one and given
// its DOS message.
#pragma once

#include "doscmd/files/critical.h"
#include "doscmd/files/descriptor.h"
#include "doscmd/files/names.h"
#include "doscmd/text/result.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace doscmd {

inline constexpr const char* null_device_path = "/dev/null";

inline constexpr mode_t readable_and_writable_by_all = 0666;

// A file opened for reading, and its status at the opening.
struct OpenFile {
    Descriptor file;
    struct stat status;
};

// Opens path, closed on exec; a new file gets permissions less the umask.
Result<Descriptor> open_file(
    const char* path, int flags, Access access, mode_t permissions = readable_and_writable_by_all);

// Opens a regular file for reading, without waiting: any other file (a FIFO,
// a device, a folder) is refused with "Access denied" before anything is
// read from it, and a read that would wait (a file such as /proc/kmsg)
// fails with "Access denied".
Result<OpenFile> open_regular_file(const char* path);

// The files that COPY and TYPE read from: NUL reads as an empty file, as on
// DOS; a device with nothing behind it, and a host file that is not a regular
// one, are refused.
Result<OpenFile> open_source(const HostName& source);

}  // namespace doscmd
