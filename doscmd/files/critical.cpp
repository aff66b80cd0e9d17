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
//   ENOMEDIUM           2   drive not ready (Linux; see linux_calls.h)
//   EMEDIUMTYPE         7   media type not recognised (Linux)
//   EIO while writing  10   write fault
//   EIO while reading  11   read fault
//   EIO otherwise      12   general failure (open, rename, unlink, stat)
//
// Every other errno value is an ordinary DOS failure and is not reported.
#include "doscmd/files/critical.h"

#include "doscmd/files/linux_calls.h"

#include <errno.h>
#include <limits.h>
#include <unistd.h>

namespace doscmd {
namespace {

struct CriticalRow {
    int error_number;
    CriticalCode code;
};

constexpr CriticalRow critical_table[] = {
    { EROFS, CriticalCode::write_protected },
    { ENXIO, CriticalCode::unknown_unit },
    { ENODEV, CriticalCode::unknown_unit },
};

constexpr int no_channel = -1;
int channel_descriptor = no_channel;

CriticalCode input_output_code(Access access)
{
    switch (access) {
    case Access::writing:
        return CriticalCode::write_fault;
    case Access::reading:
        return CriticalCode::read_fault;
    case Access::other:
        break;
    }
    return CriticalCode::general_failure;
}

// The number that text spells in decimal digits alone, or no_channel for any
// other text and for a number beyond the range of descriptors.
int descriptor_number(const char* text)
{
    if (*text == '\0') {
        return no_channel;
    }
    int number = 0;
    for (; *text != '\0'; ++text) {
        const int digit = *text - '0';
        if (digit < 0 || digit > 9 || number > (INT_MAX - digit) / 10) {
            return no_channel;
        }
        number = number * 10 + digit;
    }
    return number;
}

CriticalCode medium_code(MediumFault fault)
{
    switch (fault) {
    case MediumFault::missing:
        return CriticalCode::drive_not_ready;
    case MediumFault::unknown_type:
        return CriticalCode::unknown_media;
    case MediumFault::none:
        break;
    }
    return CriticalCode::not_critical;
}

}  // namespace

CriticalCode critical_error_code(int error_number, Access access)
{
    if (error_number == EIO) {
        return input_output_code(access);
    }
    for (const CriticalRow& row : critical_table) {
        if (row.error_number == error_number) {
            return row.code;
        }
    }
    return medium_code(medium_fault_of(error_number));
}

void open_critical_channel(const char* descriptor_text)
{
    channel_descriptor = no_channel;
    if (descriptor_text == nullptr) {
        return;
    }
    const int descriptor = descriptor_number(descriptor_text);
    if (descriptor == no_channel) {
        return;
    }
    if (set_close_on_exec(descriptor) == -1) {
        return;
    }
    channel_descriptor = descriptor;
}

void report_critical_error(int error_number, Access access)
{
    const CriticalCode code = critical_error_code(error_number, access);
    if (code == CriticalCode::not_critical || channel_descriptor == no_channel) {
        return;
    }
    const int saved_errno = errno;
    const uint8_t byte = static_cast<uint8_t>(code);
    while (write(channel_descriptor, &byte, 1) == -1 && errno == EINTR) { }
    errno = saved_errno;
}

}  // namespace doscmd
