// The critical-error channel.
//
// When the environment variable DOSCMD_CRITICAL_FD holds the decimal number
// of an open file descriptor, doscmd writes ONE byte to it for every
// hardware-level failure it meets on a file operation: the DOS critical-error
// code, 0 to 15. It then goes on as DOS does after an "ignore" answer: the
// operation counts as failed in its usual way and the command shows its usual
// message. Without the variable, when it is not a number or names no open
// descriptor, or when the write fails, nothing is reported. The descriptor is
// closed on exec.
//
// The errno values that are hardware-level failures, and their codes:
//
//   EROFS               0   write-protected disk
//   ENXIO, ENODEV       1   unit not recognised
//   ENOMEDIUM           2   drive not ready
//   EMEDIUMTYPE         7   media type not recognised
//   EIO while writing  10   write fault
//   EIO while reading  11   read fault
//   EIO otherwise      12   general failure (open, rename, unlink, stat)
//
// Every other errno value is an ordinary DOS failure and is not reported.
#include "doscmd/critical.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace doscmd {
namespace {

enum CriticalCode : std::uint8_t {
    write_protected = 0,
    unknown_unit = 1,
    drive_not_ready = 2,
    unknown_media = 7,
    write_fault = 10,
    read_fault = 11,
    general_failure = 12,
};

struct CriticalRow {
    int error_number;
    CriticalCode code;
};

constexpr CriticalRow critical_table[] = {
    { EROFS, write_protected },
    { ENXIO, unknown_unit },
    { ENODEV, unknown_unit },
    { ENOMEDIUM, drive_not_ready },
    { EMEDIUMTYPE, unknown_media },
};

constexpr int no_channel = -1;
int channel_descriptor = no_channel;

CriticalCode input_output_code(Access access)
{
    switch (access) {
    case Access::writing:
        return write_fault;
    case Access::reading:
        return read_fault;
    case Access::other:
        break;
    }
    return general_failure;
}

}  // namespace

std::optional<std::uint8_t> critical_error_code(int error_number, Access access)
{
    if (error_number == EIO) {
        return input_output_code(access);
    }
    for (const CriticalRow& row : critical_table) {
        if (row.error_number == error_number) {
            return row.code;
        }
    }
    return std::nullopt;
}

void open_critical_channel(const char* descriptor_text)
{
    channel_descriptor = no_channel;
    if (descriptor_text == nullptr) {
        return;
    }
    const char* const end = descriptor_text + std::strlen(descriptor_text);
    int descriptor = no_channel;
    const auto [stop, error] = std::from_chars(descriptor_text, end, descriptor);
    if (error != std::errc {} || stop != end || descriptor < 0) {
        return;
    }
    const int descriptor_flags = fcntl(descriptor, F_GETFD);
    if (descriptor_flags == -1) {
        return;
    }
    if (fcntl(descriptor, F_SETFD, descriptor_flags | FD_CLOEXEC) == -1) {
        return;
    }
    channel_descriptor = descriptor;
}

void report_critical_error(int error_number, Access access)
{
    const auto code = critical_error_code(error_number, access);
    if (!code || channel_descriptor == no_channel) {
        return;
    }
    const int saved_errno = errno;
    while (write(channel_descriptor, &*code, 1) == -1 && errno == EINTR) { }
    errno = saved_errno;
}

}  // namespace doscmd
