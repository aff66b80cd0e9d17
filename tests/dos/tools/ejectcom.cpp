// EJECTCOM.COM: the command interpreter A:\COMMAND.COM behind a pause. For
// a command line with a COPY in it, it first writes "TAKE THE DISKETTE OUT"
// and waits for a key, so that a test can take the game's diskette out
// while the program that started it waits for the command line; then it
// starts the interpreter with its own command tail and ends when that has
// ended. Other command lines go straight on.
#include "platform/dos/far_memory.h"
#include "tests/dos/tools/execute.h"

#include <stdint.h>

namespace {

constexpr char interpreter[] = "A:\\COMMAND.COM";
constexpr char cue[] = "TAKE THE DISKETTE OUT ";
constexpr char pausing_word[] = "copy";
constexpr uint16_t tail_count = 0x80;
constexpr uint16_t terminate = 0x4C00;

uint8_t psp_byte(uint16_t offset)
{
    return dos_machine::far_load_byte(dos_machine::program_segment(), offset);
}

bool tail_holds(const char* word, uint16_t length)
{
    uint8_t count = psp_byte(tail_count);
    for (uint16_t start = 0; start + length <= count; ++start) {
        uint16_t matched = 0;
        while (matched < length && psp_byte(static_cast<uint16_t>(tail_count + 1 + start + matched)) == word[matched]) {
            ++matched;
        }
        if (matched == length) {
            return true;
        }
    }
    return false;
}

void pause_for_the_diskette()
{
    for (char c : cue) {
        if (c != 0) {
            asm volatile("int $0x10" : : "a"(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c))), "b"(0) : "cc");
        }
    }
    asm volatile("int $0x16" : : "a"(0x0000) : "cc");
}

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    if (tail_holds(pausing_word, sizeof pausing_word - 1)) {
        pause_for_the_diskette();
    }
    dos_tools::shrink_to_own_areas();
    dos_tools::execute(interpreter, tail_count);
    asm volatile("int $0x21" : : "a"(terminate));
    __builtin_unreachable();
}
