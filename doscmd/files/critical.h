// The critical-error channel through which doscmd tells the program that
// started it about hardware-level failures (see critical.cpp).
#pragma once

#include "contracts/critical_channel.h"
#include "contracts/dos_errors.h"

#include <stdint.h>

namespace doscmd {

enum class Access { reading, writing, other };

// The DOS critical-error codes that doscmd reports on the channel, and the
// mark of an ordinary failure, which is none of them.
enum class CriticalCode : uint8_t {
    write_protected = platform::critical_write_protected,
    unknown_unit = platform::critical_unknown_unit,
    drive_not_ready = platform::critical_drive_not_ready,
    unknown_media = platform::critical_unknown_media,
    write_fault = platform::critical_write_fault,
    read_fault = platform::critical_read_fault,
    general_failure = platform::critical_general_failure,
    not_critical = 0xFF,
};

// The DOS critical-error code of a failed file operation.
CriticalCode critical_error_code(int error_number, Access access);

// Takes the channel from the value of DOSCMD_CRITICAL_FD (null when unset).
void open_critical_channel(const char* descriptor_text);

// Writes the code of a critical failure to the channel, if there is one.
void report_critical_error(int error_number, Access access);

}  // namespace doscmd
