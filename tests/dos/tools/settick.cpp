// SETTICK.COM ticks: puts the decimal number into the BIOS tick count since
// midnight, with the midnight flag cleared. Written straight into the BIOS
// data area with interrupts disabled, since INT 1Ah's own setting enables
// them in some BIOSes; with IRQ0 masked (IRQ0.COM 0) the count then stays.
#include "platform/dos/far_memory.h"
#include "tests/dos/tools/tail_number.h"

#include <stdint.h>

namespace {

constexpr uint16_t bios_data_segment = 0x0040;
constexpr uint16_t bios_tick_count = 0x6C;
constexpr uint16_t bios_midnight_flag = 0x70;

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    uint32_t ticks = dos_tools::tail_number();
    asm volatile("cli");
    dos_machine::far_store_dword(bios_data_segment, bios_tick_count, ticks);
    dos_machine::far_store_word(bios_data_segment, bios_midnight_flag,
        dos_machine::far_load_word(bios_data_segment, bios_midnight_flag) & 0xFF00);
    asm volatile("sti");
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00)));
    __builtin_unreachable();
}
