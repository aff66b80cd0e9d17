#include "console/video_memory.h"

#include "platform/machine.h"

namespace console {

namespace {

constexpr uint16_t colour_video_segment = 0xB800;
constexpr uint16_t monochrome_video_segment = 0xB000;
constexpr uint8_t monochrome_text_mode = 7;
constexpr uint16_t page_bytes_40_columns = 0x0800;
constexpr uint16_t page_bytes_80_columns = 0x1000;
constexpr uint16_t bytes_per_cell = 2;

struct Layout {
    uint16_t segment;
    uint16_t page_offset;
    int16_t width;
    StoreTiming timing;
};

constinit Layout layout = { colour_video_segment, 0, 80, StoreTiming::immediate };

constexpr int16_t page_rows = 25;
constexpr int16_t widest_page = 80;

// The console's own record of the page, cell by cell.
constinit uint16_t kept_cells[page_rows * widest_page] = {};

uint16_t page_cells()
{
    return static_cast<uint16_t>(page_rows * layout.width);
}

uint16_t cell_index(int16_t row, int16_t column)
{
    return static_cast<uint16_t>((row - 1) * layout.width + (column - 1));
}

uint16_t cell_offset(uint16_t index)
{
    return static_cast<uint16_t>(layout.page_offset + index * bytes_per_cell);
}

bool in_horizontal_retrace()
{
    return (platform::read_port(platform::crt_status_port) & platform::crt_status_horizontal_retrace) != 0;
}

// Waits for the start of a horizontal retrace and stores the cell within it,
// with interrupts disabled from the wait to the store, so that no interrupt
// can make the store miss the retrace.
void store_during_retrace(uint16_t offset, uint16_t cell)
{
    platform::InterruptState before = platform::disable_interrupts();
    // A retrace already under way may be about to end, so it is waited out and the store follows
    // the start of the next one.
    while (in_horizontal_retrace()) { }
    while (!in_horizontal_retrace()) { }
    platform::video_memory_store(layout.segment, offset, cell);
    platform::restore_interrupts(before);
}

// Cells first to first + count - 1 of the console's record stored into video
// memory as the layout's timing asks: all at once, or each in a retrace.
void store_kept(uint16_t first, uint16_t count)
{
    uint16_t offset = cell_offset(first);
    const uint16_t* cell = &kept_cells[first];
    if (layout.timing == StoreTiming::immediate) {
        platform::video_memory_store_cells(layout.segment, offset, cell, count);
        return;
    }
    for (; count > 0; --count, ++cell, offset += bytes_per_cell) {
        store_during_retrace(offset, *cell);
    }
}

}  // namespace

void video_memory_select(uint8_t mode, uint8_t page, int16_t width, StoreTiming timing)
{
    bool monochrome = mode == monochrome_text_mode;
    uint16_t page_bytes = width == 40 ? page_bytes_40_columns : page_bytes_80_columns;
    layout.segment = monochrome ? monochrome_video_segment : colour_video_segment;
    layout.page_offset = static_cast<uint16_t>(page * page_bytes);
    layout.width = width;
    layout.timing = timing;
    for (uint16_t index = 0; index < page_cells(); ++index) {
        kept_cells[index] = platform::video_memory_load(layout.segment, cell_offset(index));
    }
}

uint16_t make_cell(uint8_t character, uint8_t attribute)
{
    // Light grey "A" is 0741h: the character goes to the lower address, the attribute after it.
    return static_cast<uint16_t>(character | (attribute << 8));
}

void store_cell(int16_t row, int16_t column, uint16_t cell)
{
    const uint16_t index = cell_index(row, column);
    kept_cells[index] = cell;
    store_kept(index, 1);
}

uint16_t load_cell(int16_t row, int16_t column)
{
    return platform::video_memory_load(layout.segment, cell_offset(cell_index(row, column)));
}

void fill_row(int16_t row, uint16_t cell)
{
    const uint16_t first = cell_index(row, 1);
    for (int16_t column = 0; column < layout.width; ++column) {
        kept_cells[first + column] = cell;
    }
    store_kept(first, static_cast<uint16_t>(layout.width));
}

void copy_row(int16_t from, int16_t to)
{
    const uint16_t first = cell_index(to, 1);
    for (int16_t column = 1; column <= layout.width; ++column) {
        kept_cells[first + column - 1] = load_cell(from, column);
    }
    store_kept(first, static_cast<uint16_t>(layout.width));
}

void restore_page()
{
    store_kept(0, page_cells());
}

}  // namespace console
