// The video BIOS (INT 10h) of the simulated PC: modes, pages, the cursor,
// the palette and border, the adapter queries and teletype output.
#include "platform/machine.h"
#include "platform/sim/event_log.h"
#include "platform/sim/sim_pc.h"
#include "platform/sim/video_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace sim {

namespace {

// Teletype output acts on these four codes; any other, such as 09h, is written to the page as a
// character.
constexpr uint8_t bell = 0x07;
constexpr uint8_t backspace = 0x08;
constexpr uint8_t line_feed = 0x0A;
constexpr uint8_t carriage_return = 0x0D;

constexpr uint8_t ega_information_unchanged = 0x10;  // BL as the caller set it
constexpr uint8_t ega_memory_256k = 0x03;
constexpr uint8_t display_combination_supported = 0x1A;
constexpr uint8_t display_vga_colour = 0x08;
constexpr uint8_t display_vga_monochrome = 0x07;
constexpr uint8_t display_mcga_colour = 0x0C;

// The bound is the number of cursors kept, not the pages of the current mode: page 5 passes in
// mode 3, which has four pages. Callers must stop on false, since the page then indexes cursors.
bool valid_cursor_page(uint8_t page)
{
    if (page >= cursor_positions) {
        ADD_FAILURE() << "the BIOS keeps cursors for pages 0-7, not page " << int(page);
        return false;
    }
    return true;
}

uint16_t usual_cursor_shape(uint8_t mode)
{
    return mode == monochrome_mode ? monochrome_cursor_shape : colour_cursor_shape;
}

// The cursor moves to the next row, and at the bottom the page scrolls in the
// attribute of the cell the cursor then stands on, as the BIOS does.
void teletype_line_feed(Machine& m, Machine::Cursor& cursor)
{
    // Rows count from 0, so row 23 moves to 24, while on row 24 the page scrolls and the cursor's
    // row stays.
    if (cursor.row + 1 < screen_rows) {
        ++cursor.row;
        return;
    }
    // Read before the scroll, which overwrites this cell with a blank.
    uint16_t under_cursor = read_cell(m, cell_index(m, m.active_page, cursor.row, cursor.column));
    scroll_page_up(m, m.active_page, static_cast<uint8_t>(under_cursor >> 8));
}

// Replaces only the character: the attribute already in the cell is kept, so text takes the
// colours of the page beneath it.
void teletype_write(Machine& m, Machine::Cursor& cursor, uint8_t character)
{
    std::size_t index = cell_index(m, m.active_page, cursor.row, cursor.column);
    uint8_t attribute = static_cast<uint8_t>(read_cell(m, index) >> 8);
    write_cell(m, index, make_cell(character, attribute));
    if (cursor.column + 1 < mode_columns(m.video_mode)) {
        ++cursor.column;
        return;
    }
    // The column goes back first because the line feed samples the attribute at the cursor: after
    // a write at row 24, column 79, the new row takes the attribute of row 24, column 0.
    cursor.column = 0;
    teletype_line_feed(m, cursor);
}

}  // namespace

// An unsupported mode changes nothing. A supported one leaves the border and palette registers
// alone and blanks only its own adapter's window: going from mode 3 to 7 keeps the cells at B800h.
void Machine::set_video_mode(uint8_t mode)
{
    if (!is_supported_mode(mode)) {
        ADD_FAILURE() << "the simulated PC has text modes 0-3 and 7, not mode " << int(mode);
        return;
    }
    video_mode = mode;
    active_page = 0;
    for (Cursor& place : cursors) {
        place = Cursor {};
    }
    cursor_shape = usual_cursor_shape(mode);
    blank_adapter_window(*this, mode);
}

void Machine::set_active_page(uint8_t page)
{
    if (page >= mode_pages(video_mode)) {
        ADD_FAILURE() << "mode " << int(video_mode) << " has " << int(mode_pages(video_mode)) << " pages, no page "
                      << int(page);
        return;
    }
    active_page = page;
}

// Places a cursor with no event logged, and unlike video_set_cursor_position refuses a row or
// column outside the current mode's screen.
void Machine::set_cursor(uint8_t page, uint8_t row, uint8_t column)
{
    if (!valid_cursor_page(page)) {
        return;
    }
    if (row >= screen_rows || column >= mode_columns(video_mode)) {
        ADD_FAILURE() << "cursor place " << int(row) << "," << int(column) << " is off the screen";
        return;
    }
    cursors[page] = Cursor { row, column };
}

void Machine::set_cursor_shape(uint16_t shape)
{
    cursor_shape = shape;
}

platform::CursorState Machine::cursor(uint8_t page) const
{
    if (!valid_cursor_page(page)) {
        return platform::CursorState { 0, 0, cursor_shape };
    }
    return platform::CursorState { cursors[page].row, cursors[page].column, cursor_shape };
}

bool Machine::cursor_visible() const
{
    // The start line is the high byte: 2000h hides the cursor, 0607h shows it, as 06h has no bit
    // 20h.
    return ((cursor_shape >> 8) & cursor_hidden_bit) == 0;
}

platform::VideoState Machine::video_state() const
{
    return platform::VideoState { video_mode, mode_columns(video_mode), active_page };
}

}  // namespace sim

namespace platform {

VideoState video_get_state()
{
    return sim::machine().video_state();
}

// The count and the event come before the mode is checked, so a refused mode is recorded too.
void video_set_mode(uint8_t mode)
{
    sim::Machine& m = sim::machine();
    ++m.mode_sets;
    sim::log_event("mode " + sim::hex(mode, 2));
    m.set_video_mode(mode);
}

CursorState video_get_cursor(uint8_t page)
{
    return sim::machine().cursor(page);
}

// Row and column are stored unchecked, so a program can park the cursor off the screen, say at row
// 25; video_teletype then fails the test until it is moved back.
void video_set_cursor_position(uint8_t page, uint8_t row, uint8_t column)
{
    sim::log_event("cursor " + std::to_string(page) + " " + std::to_string(row) + " " + std::to_string(column));
    if (sim::valid_cursor_page(page)) {
        sim::machine().cursors[page] = sim::Machine::Cursor { row, column };
    }
}

void video_set_cursor_shape(uint16_t shape)
{
    sim::log_event("shape " + sim::hex(shape, 4));
    sim::machine().cursor_shape = shape;
}

void video_set_border(uint8_t colour)
{
    sim::log_event("border " + sim::hex(colour, 2));
    sim::machine().border = colour;
}

void video_set_palette_registers(const uint8_t (&registers)[17])
{
    sim::Machine& m = sim::machine();
    sim::log_event("palette");
    ++m.palette_loads;
    std::copy(std::begin(registers), std::end(registers), std::begin(m.palette_registers));
}

uint8_t video_ega_information()
{
    sim::Adapter adapter = sim::machine().adapter;
    if (adapter == sim::Adapter::ega || adapter == sim::Adapter::vga) {
        return sim::ega_memory_256k;
    }
    return sim::ega_information_unchanged;
}

uint16_t video_display_combination()
{
    const sim::Machine& m = sim::machine();
    uint8_t display = 0;
    if (m.adapter == sim::Adapter::vga) {
        display = m.video_mode == sim::monochrome_mode ? sim::display_vga_monochrome : sim::display_vga_colour;
    } else if (m.adapter == sim::Adapter::mcga) {
        display = sim::display_mcga_colour;
    } else {
        // Older BIOSes do not know the call and leave AL (00h) and BL as they were.
        return 0;
    }
    // AL is the high byte and BL the low one: a VGA in mode 3 gives 1A08h, in mode 7 1A07h.
    return static_cast<uint16_t>((sim::display_combination_supported << 8) | display);
}

void video_teletype(uint8_t character)
{
    sim::Machine& m = sim::machine();
    sim::Machine::Cursor& cursor = m.cursors[m.active_page];
    // Without this check the cell index could fall in another row or page, or past video memory.
    if (cursor.row >= sim::screen_rows || cursor.column >= sim::mode_columns(m.video_mode)) {
        ADD_FAILURE() << "teletype output with the cursor off the screen, at " << int(cursor.row) << ","
                      << int(cursor.column);
        return;
    }
    switch (character) {
    case sim::bell:
        return;
    case sim::backspace:
        // At column 0 the cursor stays; it does not go back a row, and no cell is erased.
        if (cursor.column > 0) {
            --cursor.column;
        }
        return;
    case sim::carriage_return:
        cursor.column = 0;
        return;
    case sim::line_feed:
        sim::teletype_line_feed(m, cursor);
        return;
    default:
        sim::teletype_write(m, cursor, character);
    }
}

}  // namespace platform
