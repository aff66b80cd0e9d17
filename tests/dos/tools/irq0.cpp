// IRQ0.COM 0|1: 0 masks the timer's interrupt request at the interrupt
// controller, so that the BIOS tick count stands still and a test can run
// the utility at a tick it chose; 1 lets the timer interrupt again.
#include "tests/dos/tools/tail_number.h"

#include <stdint.h>

namespace {

constexpr uint8_t pic_mask_port = 0x21;
constexpr uint8_t timer_request = 0x01;  // IRQ0

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    uint8_t mask;
    asm volatile("inb %1, %0" : "=a"(mask) : "i"(pic_mask_port));
    mask = dos_tools::tail_number() == 0 ? (mask | timer_request) : (mask & ~timer_request);
    asm volatile("outb %0, %1" : : "a"(mask), "i"(pic_mask_port));
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00)));
    __builtin_unreachable();
}
