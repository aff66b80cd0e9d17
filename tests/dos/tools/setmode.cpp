// SETMODE.COM number: sets the BIOS video mode given in decimal (INT 10h,
// AH=00h), so that a test can run the utility on a 40-column screen.
#include "platform/dos/far_memory.h"

#include <stdint.h>

extern "C" [[noreturn]] void program_main()
{
    constexpr uint16_t tail_count = 0x80;
    uint16_t segment = dos_machine::program_segment();
    uint8_t count = dos_machine::far_load_byte(segment, tail_count);
    uint8_t mode = 0;
    for (uint16_t at = tail_count + 1; at <= tail_count + count; ++at) {
        uint8_t digit = dos_machine::far_load_byte(segment, at);
        if (digit >= '0' && digit <= '9')
            mode = static_cast<uint8_t>(mode * 10 + (digit - '0'));
    }
    uint16_t function = mode;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(function) : : "ebx", "ecx", "edx", "esi", "edi", "cc", "memory");
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00)));
    __builtin_unreachable();
}
