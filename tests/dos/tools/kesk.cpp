// KESK.COM: stands in for the game. It reads the start of KENEMY.DAT, as
// the game reads its enemies, and writes what it found into SEEN.TXT, or
// "no KENEMY.DAT" when there is none, so that a test can tell which variant
// the game started with.
#include <stdint.h>

namespace {

constexpr uint16_t open_for_reading = 0x3D00;
constexpr uint16_t create_file = 0x3C00;
constexpr uint16_t read_file = 0x3F00;
constexpr uint16_t write_file = 0x4000;
constexpr uint16_t close_file = 0x3E00;
constexpr uint16_t end_program = 0x4C00;
constexpr uint16_t normal_attributes = 0;

const char data_name[] = "KENEMY.DAT";
const char seen_name[] = "SEEN.TXT";
const char no_data[] = "no KENEMY.DAT";
char seen[256];

// The number of bytes read from the start of KENEMY.DAT into seen, or the
// text no_data there when it cannot be opened.
uint16_t read_data()
{
    uint16_t handle = open_for_reading;
    bool failed;
    asm volatile("int $0x21" : "+a"(handle), "=@ccc"(failed) : "d"(data_name) : "memory");
    if (failed) {
        for (uint16_t at = 0; at < sizeof no_data - 1; ++at) {
            seen[at] = no_data[at];
        }
        return sizeof no_data - 1;
    }
    uint16_t count = read_file;
    asm volatile("int $0x21" : "+a"(count), "=@ccc"(failed) : "b"(handle), "c"(sizeof seen), "d"(seen) : "memory");
    uint16_t function = close_file;
    asm volatile("int $0x21" : "+a"(function) : "b"(handle) : "cc", "memory");
    return failed ? 0 : count;
}

void write_seen(uint16_t length)
{
    uint16_t handle = create_file;
    bool failed;
    asm volatile("int $0x21" : "+a"(handle), "=@ccc"(failed) : "c"(normal_attributes), "d"(seen_name) : "memory");
    if (failed) {
        return;
    }
    uint16_t written = write_file;
    asm volatile("int $0x21" : "+a"(written) : "b"(handle), "c"(length), "d"(seen) : "cc", "memory");
    uint16_t function = close_file;
    asm volatile("int $0x21" : "+a"(function) : "b"(handle) : "cc", "memory");
}

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    write_seen(read_data());
    asm volatile("int $0x21" : : "a"(end_program));
    __builtin_unreachable();
}
