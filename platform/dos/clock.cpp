// The BIOS time of day (INT 1Ah).
#include "platform/machine.h"

namespace platform {

namespace {

constexpr uint16_t read_system_clock = 0x0000;

}  // namespace

// CX:DX holds the ticks since midnight; AL, the day-rollover indicator, is
// not examined.
uint32_t bios_read_ticks()
{
    uint16_t high;
    uint16_t low;
    uint16_t function = read_system_clock;
    asm volatile("int $0x1A" : "+a"(function), "=c"(high), "=d"(low) : : "cc");
    return (static_cast<uint32_t>(high) << 16) | low;
}

}  // namespace platform
