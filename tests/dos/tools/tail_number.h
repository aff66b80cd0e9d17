// The whole number that a test tool's command tail holds: its digits read
// in order, anything else passed over.
#pragma once

#include "platform/dos/far_memory.h"

#include <stdint.h>

namespace dos_tools {

inline uint16_t tail_number()
{
    constexpr uint16_t tail_count = 0x80;
    uint16_t segment = dos_machine::program_segment();
    uint8_t count = dos_machine::far_load_byte(segment, tail_count);
    uint16_t number = 0;
    for (uint16_t at = tail_count + 1; at <= tail_count + count; ++at) {
        uint8_t digit = dos_machine::far_load_byte(segment, at);
        if (digit >= '0' && digit <= '9') {
            number = static_cast<uint16_t>(number * 10 + (digit - '0'));
        }
    }
    return number;
}

}  // namespace dos_tools
