// The critical-error channel through which doscmd tells the program that
// started it about hardware-level failures (see critical.cpp).
#pragma once

#include <cstdint>
#include <optional>

namespace doscmd {

enum class Access { reading, writing, other };

// The DOS critical-error code of a failed file operation, or nothing when the
// failure is an ordinary one.
std::optional<std::uint8_t> critical_error_code(int error_number, Access access);

// Takes the channel from the value of DOSCMD_CRITICAL_FD (null when unset).
void open_critical_channel(const char* descriptor_text);

// Writes the code of a critical failure to the channel, if there is one.
void report_critical_error(int error_number, Access access);

}  // namespace doscmd
