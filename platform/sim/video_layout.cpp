/*
 * Turns a text mode, page, row and column into a byte index in the simulated video memory, and
 * reads, writes, blanks and scrolls cells there. The mode decides the columns, page count, page
 * size and segment. The index functions check no bounds, so callers must pass a place inside the
 * mode's pages. Blanking takes its mode as an argument, while cell indexes and scrolling use the
 * machine's current one.
 */
#include "platform/sim/video_layout.h"

namespace sim {

namespace {

constexpr uint8_t wide_columns = 80;
constexpr uint8_t narrow_columns = 40;
constexpr std::size_t narrow_page_bytes = 0x800;
constexpr std::size_t wide_page_bytes = 0x1000;
constexpr uint8_t narrow_pages = 8;
constexpr uint8_t wide_colour_pages = 4;
constexpr uint8_t monochrome_pages = 1;

bool is_narrow_mode(uint8_t mode)
{
    return mode == 0 || mode == 1;
}

std::size_t page_base(uint8_t mode, uint8_t page)
{
    uint16_t segment = mode == monochrome_mode ? monochrome_segment : colour_segment;
    return video_memory_index(segment, 0) + page * mode_page_bytes(mode);
}

}  // namespace

bool is_supported_mode(uint8_t mode)
{
    return mode <= 3 || mode == monochrome_mode;
}

uint8_t mode_columns(uint8_t mode)
{
    return is_narrow_mode(mode) ? narrow_columns : wide_columns;
}

uint8_t mode_pages(uint8_t mode)
{
    if (mode == monochrome_mode) {
        return monochrome_pages;
    }
    return is_narrow_mode(mode) ? narrow_pages : wide_colour_pages;
}

std::size_t mode_page_bytes(uint8_t mode)
{
    // A page is larger than its cells: 40 by 25 cells take 2000 of 2048 bytes, 80 by 25 take 4000
    // of 4096.
    return is_narrow_mode(mode) ? narrow_page_bytes : wide_page_bytes;
}

std::size_t video_memory_index(uint16_t segment, uint16_t offset)
{
    // The segment must not be below B000h, or the unsigned subtraction wraps.
    return (static_cast<std::size_t>(segment) - video_memory_segment) * bytes_per_paragraph + offset;
}

std::size_t cell_index(const Machine& m, uint8_t page, int row, int column)
{
    // In mode 3, page 1, row 1, column 2 gives 8000h + 1000h + (80 + 2) * 2 = 90A4h.
    return page_base(m.video_mode, page) + (static_cast<std::size_t>(row) * mode_columns(m.video_mode) + column) * 2;
}

uint16_t read_cell(const Machine& m, std::size_t index)
{
    return make_cell(m.video_memory[index], m.video_memory[index + 1]);
}

void write_cell(Machine& m, std::size_t index, uint16_t cell)
{
    m.video_memory[index] = static_cast<uint8_t>(cell & 0xFF);
    m.video_memory[index + 1] = static_cast<uint8_t>(cell >> 8);
}

uint16_t make_cell(uint8_t character, uint8_t attribute)
{
    return static_cast<uint16_t>(character | (attribute << 8));
}

void blank_adapter_window(Machine& m, uint8_t mode)
{
    std::size_t start = page_base(mode, 0);
    for (std::size_t index = start; index < start + adapter_window_bytes; index += 2) {
        write_cell(m, index, make_cell(blank_character, normal_attribute));
    }
}

void scroll_page_up(Machine& m, uint8_t page, uint8_t attribute)
{
    int columns = mode_columns(m.video_mode);
    // Going down from the top, each row is copied before it is overwritten.
    for (int row = 1; row < screen_rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            write_cell(m, cell_index(m, page, row - 1, column), read_cell(m, cell_index(m, page, row, column)));
        }
    }
    for (int column = 0; column < columns; ++column) {
        write_cell(m, cell_index(m, page, screen_rows - 1, column), make_cell(blank_character, attribute));
    }
}

}  // namespace sim
