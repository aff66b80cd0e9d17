// The critical-error channel through which doscmd tells the program that
// started it about hardware-level failures (see critical.cpp).
#pragma once

#include <stdint.h>

namespace doscmd {

enum class Access { reading, writing, other };

// The DOS critical-error codes that doscmd reports, and the mark of an
// ordinary failure, which is none of them.
enum class CriticalCode : uint8_t {
    write_protected = 0,
    unknown_unit = 1,
    drive_not_ready = 2,
    unknown_media = 7,
    write_fault = 10,
    read_fault = 11,
    general_failure = 12,
    not_critical = 0xFF,
};

// The DOS critical-error code of a failed file operation.
CriticalCode critical_error_code(int error_number, Access access);

// Takes the channel from the value of DOSCMD_CRITICAL_FD (null when unset).
void open_critical_channel(const char* descriptor_text);

// Writes the code of a critical failure to the channel, if there is one.
void report_critical_error(int error_number, Access access);

}  // namespace doscmd
