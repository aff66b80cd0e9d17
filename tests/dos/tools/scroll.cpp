// SCROLL.COM: stands in for the command interpreter (COMSPEC) and carries
// out nothing: it writes 30 numbered lines on standard output, one character
// at a time (INT 21h AH=02h), so that the screen scrolls wherever the
// cursor it was handed stands.
#include <stdint.h>

namespace {

constexpr int line_count = 30;
constexpr char line_text[] = "a line of the interpreter ";

void put_character(char character)
{
    uint16_t function = 0x0200;
    uint16_t value = static_cast<uint8_t>(character);
    asm volatile("int $0x21" : "+a"(function) : "d"(value) : "cc", "memory");
}

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    for (int line = 1; line <= line_count; ++line) {
        for (const char* at = line_text; *at != '\0'; ++at) {
            put_character(*at);
        }
        put_character(static_cast<char>('0' + line / 10));
        put_character(static_cast<char>('0' + line % 10));
        put_character('\r');
        put_character('\n');
    }
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00)));
    __builtin_unreachable();
}
