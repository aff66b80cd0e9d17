// TYPEKEY.COM: puts one press of Enter into the BIOS keyboard buffer, as if
// the player had typed ahead, so that the next program or command that
// waits for a key (PAUSE) takes it and goes on.
#include <stdint.h>

namespace {

constexpr uint16_t store_keystroke = 0x0500;
constexpr uint16_t enter_key = 0x1C0D;  // scan code 1Ch, character 0Dh
constexpr uint16_t end_program = 0x4C00;

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    uint16_t function = store_keystroke;
    asm volatile("int $0x16" : "+a"(function) : "c"(enter_key) : "cc", "memory");
    asm volatile("int $0x21" : : "a"(end_program));
    __builtin_unreachable();
}
