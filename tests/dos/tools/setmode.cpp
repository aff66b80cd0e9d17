// SETMODE.COM number: sets the BIOS video mode given in decimal (INT 10h,
// AH=00h), so that a test can run the utility on a 40-column screen.
#include "tests/dos/tools/tail_number.h"

#include <stdint.h>

extern "C" [[noreturn]] void program_main()
{
    uint16_t function = static_cast<uint8_t>(dos_tools::tail_number());
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(function)
                 :
                 : "ebx", "ecx", "edx", "esi", "edi", "cc", "memory");
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00)));
    __builtin_unreachable();
}
