// SCRDUMP.COM [file]: copies the text screen of the active display page, the
// BIOS cursor of that page and the interrupt vectors that the utility takes
// over into a file (SCREEN.DMP unless named), for the end-to-end tests to
// compare on the host. The file holds eight bytes (video mode, columns, rows,
// page, cursor row, cursor column, cursor end line, cursor start line), the
// vectors 00h, 02h, 04h, 09h, 24h, 22h and 23h as four bytes each (offset, segment),
// and then each cell as its character and attribute, row by row.
#include "platform/dos/far_memory.h"

#include <stdint.h>

namespace {

using dos_machine::far_load_byte;
using dos_machine::far_load_word;
using dos_machine::program_segment;

constexpr uint16_t bios_data_segment = 0x0040;
constexpr uint16_t bios_page_start = 0x4E;  // offset of the active page in video memory
constexpr uint16_t bios_last_row = 0x84;    // EGA and later: rows - 1
constexpr uint8_t default_rows = 25;
constexpr uint8_t most_rows = 50;
constexpr uint8_t most_columns = 80;
constexpr uint8_t monochrome_mode = 7;
constexpr uint16_t monochrome_memory = 0xB000;
constexpr uint16_t colour_memory = 0xB800;
constexpr uint16_t tail_count = 0x80;
constexpr uint8_t dumped_vectors[] = { 0x00, 0x02, 0x04, 0x09, 0x24, 0x22, 0x23 };
constexpr uint16_t vector_bytes = 4;
constexpr uint16_t header_size = 8 + sizeof(dumped_vectors) * vector_bytes;

// The dump goes to the file a row at a time, so that the tool needs little
// memory beyond its file: the tests start it in the small block they leave
// the utility.
uint8_t header[header_size];
uint8_t row_cells[most_columns * 2];
char file_name[128] = "SCREEN.DMP";

// Where the text of the active page lies in video memory, and its size.
struct Screen {
    uint16_t segment;
    uint16_t start;
    uint8_t rows;
    uint8_t columns;
};

void take_file_name()
{
    uint8_t count = far_load_byte(program_segment(), tail_count);
    uint16_t from = tail_count + 1;
    uint16_t end = static_cast<uint16_t>(from + count);
    while (from < end && far_load_byte(program_segment(), from) == ' ') {
        ++from;
    }
    if (from == end) {
        return;
    }
    uint16_t length = 0;
    while (from < end && far_load_byte(program_segment(), from) != ' ') {
        file_name[length++] = static_cast<char>(far_load_byte(program_segment(), from++));
    }
    file_name[length] = 0;
}

Screen fill_header()
{
    uint16_t mode_and_columns = 0x0F00;
    uint16_t page;
    asm volatile("int $0x10" : "+a"(mode_and_columns), "=b"(page) : : "cc");
    uint8_t mode = static_cast<uint8_t>(mode_and_columns);
    uint8_t columns = static_cast<uint8_t>(mode_and_columns >> 8);
    uint16_t function = 0x0300;
    uint16_t shape;
    uint16_t place;
    asm volatile("int $0x10" : "+a"(function), "=c"(shape), "=d"(place) : "b"(page & 0xFF00) : "cc");

    uint8_t rows = static_cast<uint8_t>(far_load_byte(bios_data_segment, bios_last_row) + 1);
    if (rows == 1 || rows > most_rows) {
        rows = default_rows;
    }
    if (columns > most_columns) {
        columns = most_columns;
    }

    header[0] = mode;
    header[1] = columns;
    header[2] = rows;
    header[3] = static_cast<uint8_t>(page >> 8);
    header[4] = static_cast<uint8_t>(place >> 8);
    header[5] = static_cast<uint8_t>(place);
    header[6] = static_cast<uint8_t>(shape);
    header[7] = static_cast<uint8_t>(shape >> 8);
    for (uint16_t vector = 0; vector < sizeof(dumped_vectors); ++vector) {
        for (uint16_t byte = 0; byte < vector_bytes; ++byte) {
            header[8 + vector * vector_bytes + byte]
                = far_load_byte(0, static_cast<uint16_t>(dumped_vectors[vector] * vector_bytes + byte));
        }
    }

    uint16_t segment = mode == monochrome_mode ? monochrome_memory : colour_memory;
    return Screen { segment, far_load_word(bios_data_segment, bios_page_start), rows, columns };
}

uint16_t fill_row(const Screen& screen, uint8_t row)
{
    uint16_t first = static_cast<uint16_t>(screen.start + row * screen.columns * 2);
    for (uint16_t column = 0; column < screen.columns; ++column) {
        uint16_t value = far_load_word(screen.segment, static_cast<uint16_t>(first + column * 2));
        row_cells[column * 2] = static_cast<uint8_t>(value);
        row_cells[column * 2 + 1] = static_cast<uint8_t>(value >> 8);
    }
    return static_cast<uint16_t>(screen.columns * 2);
}

// Whether all the bytes were written.
bool write_bytes(uint16_t handle, const uint8_t* bytes, uint16_t length)
{
    uint16_t written = 0x4000;
    bool failed;
    asm volatile("int $0x21" : "+a"(written), "=@ccc"(failed) : "b"(handle), "c"(length), "d"(bytes) : "memory");
    return !failed && written == length;
}

// Creates the file, writes the dump and closes it; the return code is 1
// when any of the three fails.
uint8_t write_dump(const Screen& screen)
{
    uint16_t handle = 0x3C00;
    bool failed;
    asm volatile("int $0x21" : "+a"(handle), "=@ccc"(failed) : "c"(0), "d"(file_name) : "memory");
    if (failed) {
        return 1;
    }
    bool written = write_bytes(handle, header, header_size);
    for (uint8_t row = 0; row < screen.rows; ++row) {
        written = write_bytes(handle, row_cells, fill_row(screen, row)) && written;
    }
    uint16_t function = 0x3E00;
    asm volatile("int $0x21" : "+a"(function), "=@ccc"(failed) : "b"(handle) : "memory");
    return !written || failed ? 1 : 0;
}

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    take_file_name();
    uint8_t code = write_dump(fill_header());
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | code)));
    __builtin_unreachable();
}
