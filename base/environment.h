// The environment lookup. The environment block holds entries of the form
// name=value, each ended by a zero byte, and is closed by an empty entry.
#pragma once

#include "base/text.h"

#include <stdint.h>

namespace base {

// What find_variable_value gives when no entry matches.
constexpr uint16_t no_variable = 0xFFFF;

// The offset in the environment block of the value of the first entry that
// begins with name, exactly and with case, directly followed by "=".
uint16_t find_variable_value(Text name);

// The length of the value that starts at offset: the bytes up to its zero.
uint16_t variable_value_length(uint16_t offset);

// The first byte of the value, upper-cased, or 0 when the variable is missing
// or empty. The settings that take T, Y or F are read through it.
uint8_t variable_initial(Text name);

}  // namespace base
