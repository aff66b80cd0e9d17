// The video BIOS and video memory of the simulated PC.
#include "platform/sim/sim_pc.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint16_t monochrome_segment = 0xB000;
constexpr uint16_t colour_segment = 0xB800;
// A space, 0x20, in the low byte and the attribute 0x07 in the high byte.
constexpr uint16_t blank_cell = 0x0720;
// Background 4 in the high digit and foreground 1 in the low one. It differs from the 0x07 of a
// blank cell, so a lost or kept attribute shows.
constexpr uint8_t blue_on_red = 0x41;

void teletype(const std::string& text)
{
    for (char c : text) {
        platform::video_teletype(static_cast<uint8_t>(c));
    }
}

uint16_t cell_of(uint8_t character, uint8_t attribute)
{
    // The shift binds tighter than the or: 'B', 0x42, with attribute 0x41 gives 0x4142.
    return static_cast<uint16_t>(character | attribute << 8);
}

TEST(Video, PowerOnStateIsABlankColourScreen)
{
    sim::Machine m;
    platform::VideoState state = platform::video_get_state();
    EXPECT_EQ(state.mode, 3);
    EXPECT_EQ(state.columns, 80);
    EXPECT_EQ(state.active_page, 0);
    platform::CursorState cursor = platform::video_get_cursor(0);
    EXPECT_EQ(cursor.row, 0);
    EXPECT_EQ(cursor.column, 0);
    EXPECT_EQ(cursor.shape, 0x0607);
    EXPECT_TRUE(m.cursor_visible());
    EXPECT_EQ(m.row_text(25), std::string(80, ' '));
    EXPECT_EQ(m.cell(25, 80), blank_cell);
    // Page 3 starts at 0x3000 and its 25 rows end at 0x3F9F, so this cell lies behind the visible
    // ones and must be blank too.
    EXPECT_EQ(platform::video_memory_load(colour_segment, 0x3FFE), blank_cell) << "the last 80-column page";
}

struct PageCase {
    uint8_t mode;
    uint8_t page;
    uint16_t segment;
    uint16_t first_cell;  // offset of row 1, column 1
    uint16_t second_row;  // offset of row 2, column 1
};

class VideoPages : public testing::TestWithParam<PageCase> { };

TEST_P(VideoPages, CellsOfTheActivePageLieWhereTheAdapterHasThem)
{
    const PageCase& c = GetParam();
    sim::Machine m;
    m.set_video_mode(c.mode);
    m.set_active_page(c.page);
    platform::video_memory_store(c.segment, c.first_cell, cell_of('A', blue_on_red));
    platform::video_memory_store(c.segment, c.second_row, cell_of('B', blue_on_red));
    EXPECT_EQ(m.character(1, 1), 'A');
    EXPECT_EQ(m.attribute(1, 1), blue_on_red);
    EXPECT_EQ(m.character(2, 1), 'B');
    EXPECT_EQ(m.video_state().active_page, c.page);
}

// A page takes 0x800 bytes at 40 columns and 0x1000 at 80, so page 7 of mode 0 starts at 0x3800
// and page 3 of mode 3 at 0x3000. The second row follows after 0x50 or 0xA0 bytes, two for each
// column.
INSTANTIATE_TEST_SUITE_P(Modes, VideoPages,
    testing::Values(PageCase { 0, 7, colour_segment, 0x3800, 0x3850 },
        PageCase { 1, 3, colour_segment, 0x1800, 0x1850 }, PageCase { 2, 0, colour_segment, 0x0000, 0x00A0 },
        PageCase { 3, 3, colour_segment, 0x3000, 0x30A0 }, PageCase { 7, 0, monochrome_segment, 0x0000, 0x00A0 }));

TEST(Video, PagesBeyondTheModesFailTheTest)
{
    sim::Machine m;
    // Pages count from 0, so 4 is the first number beyond the four pages.
    EXPECT_NONFATAL_FAILURE(m.set_active_page(4), "has 4 pages");
    m.set_video_mode(7);
    EXPECT_NONFATAL_FAILURE(m.set_active_page(1), "has 1 pages");
}

TEST(Video, AccessesOutsideVideoMemoryFailTheTest)
{
    sim::Machine m;
    // This address is 0xAFFFE, the last cell before video memory begins at 0xB0000.
    EXPECT_NONFATAL_FAILURE(platform::video_memory_store(0xA000, 0xFFFE, blank_cell), "outside");
    // A cell is two bytes: at 0xBFFFF its second byte would fall past the end. One byte lower, at
    // 0xBFFFE, is the last whole cell.
    EXPECT_NONFATAL_FAILURE(platform::video_memory_load(0xBFFF, 0x000F), "outside");
    EXPECT_EQ(platform::video_memory_load(0xBFFF, 0x000E), blank_cell);
    // The store that failed leaves no record.
    EXPECT_EQ(m.video_stores.size(), 0u);
}

TEST(Video, ProgramModeSetClearsTheScreenAndIsRecorded)
{
    sim::Machine m;
    platform::video_memory_store(colour_segment, 0, cell_of('X', blue_on_red));
    platform::video_set_cursor_position(0, 5, 6);
    platform::video_set_cursor_shape(0x2000);
    EXPECT_FALSE(m.cursor_visible());

    // A mode set must undo all three changes above: the stored cell, the cursor position and the
    // hidden shape.
    platform::video_set_mode(1);
    EXPECT_EQ(m.video_state().columns, 40);
    EXPECT_EQ(m.cell(1, 1), blank_cell);
    EXPECT_EQ(m.cursor(0).row, 0);
    EXPECT_EQ(m.cursor(0).shape, 0x0607);
    platform::video_set_mode(7);
    // Mode 7 has a default cursor shape of its own, unlike mode 1, which has the one seen at
    // power-on.
    EXPECT_EQ(m.cursor(0).shape, 0x0B0C);
    EXPECT_EQ(m.mode_sets, 2);
    // Cursor and mode calls are logged in order. The direct store to video memory is not an event.
    EXPECT_EQ(m.events, (std::vector<std::string> { "cursor 0 5 6", "shape 2000", "mode 01", "mode 07" }));
}

TEST(Video, PaletteAndBorderAreRecorded)
{
    sim::Machine m;
    // The other sixteen entries are zero, so this table differs from the second and the check
    // below shows that the later load wins.
    uint8_t first[17] = { 1 };
    uint8_t second[17] = { 0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0 };
    platform::video_set_palette_registers(first);
    platform::video_set_border(9);
    platform::video_set_palette_registers(second);
    EXPECT_EQ(m.palette_loads, 2);
    EXPECT_EQ(std::vector<uint8_t>(std::begin(m.palette_registers), std::end(m.palette_registers)),
        std::vector<uint8_t>(std::begin(second), std::end(second)));
    // The border stays 9 although the second table ends in 0, because the border call is recorded
    // apart from the table's last entry.
    EXPECT_EQ(m.border, 9);
    EXPECT_EQ(m.events, (std::vector<std::string> { "palette", "border 09", "palette" }));
}

struct AdapterCase {
    sim::Adapter adapter;
    uint8_t mode;
    uint8_t ega_information;
    uint16_t display_combination;  // 1Ah in the high byte only where the call is known
};

class VideoAdapters : public testing::TestWithParam<AdapterCase> { };

TEST_P(VideoAdapters, QueriesAnswerAsTheAdaptersBios)
{
    const AdapterCase& c = GetParam();
    sim::Machine m;
    m.adapter = c.adapter;
    m.set_video_mode(c.mode);
    EXPECT_EQ(platform::video_ega_information(), c.ega_information);
    uint16_t combination = platform::video_display_combination();
    if (c.display_combination >> 8 == 0x1A) {
        EXPECT_EQ(combination, c.display_combination);
    } else {
        // Where the call is unknown only the high byte is checked, as the low byte then means
        // nothing.
        EXPECT_NE(combination >> 8, 0x1A);
    }
}

// For one adapter the answers can depend on the mode: the VGA gives 0x1A08 in mode 3 but 0x1A07 in
// mode 7. The EGA information stays the same in both.
INSTANTIATE_TEST_SUITE_P(Adapters, VideoAdapters,
    testing::Values(AdapterCase { sim::Adapter::mda, 7, 0x10, 0 }, AdapterCase { sim::Adapter::cga, 3, 0x10, 0 },
        AdapterCase { sim::Adapter::ega, 3, 0x03, 0 }, AdapterCase { sim::Adapter::ega, 7, 0x03, 0 },
        AdapterCase { sim::Adapter::vga, 3, 0x03, 0x1A08 }, AdapterCase { sim::Adapter::vga, 7, 0x03, 0x1A07 },
        AdapterCase { sim::Adapter::mcga, 3, 0x10, 0x1A0C }));

class Teletype : public testing::Test {
protected:
    sim::Machine m;
};

TEST_F(Teletype, WritesKeepTheCellsAttributeAndHandleCarriageReturnAndLineFeed)
{
    platform::video_memory_store(colour_segment, 0, cell_of(' ', blue_on_red));
    // The carriage return and line feed bring the cursor to column 0 of the next row, where C
    // lands. The bell must not move it on, so it ends at row 1, column 1, counted from 0.
    teletype("AB\r\nC\x07");
    EXPECT_EQ(m.cell(1, 1), cell_of('A', blue_on_red));
    EXPECT_EQ(m.cell(1, 2), cell_of('B', 0x07));
    EXPECT_EQ(m.cell(2, 1), cell_of('C', 0x07));
    EXPECT_EQ(m.cell(2, 2), blank_cell) << "the bell writes nothing";
    EXPECT_EQ(m.cursor(0).row, 1);
    EXPECT_EQ(m.cursor(0).column, 1);
}

TEST_F(Teletype, WrapsAtTheLastColumnOfTheMode)
{
    for (uint8_t mode : { 1, 3 }) {
        m.set_video_mode(mode);
        // Column 39 or 79, counted from 0. The x fills that last cell and the y starts the next
        // row. Cells count from 1, so cursor row 3 is row 4 in the checks.
        uint8_t last = static_cast<uint8_t>(m.video_state().columns - 1);
        m.set_cursor(0, 3, last);
        teletype("xy");
        EXPECT_EQ(m.character(4, last + 1), 'x') << "mode " << int(mode);
        EXPECT_EQ(m.character(5, 1), 'y') << "mode " << int(mode);
        EXPECT_EQ(m.cursor(0).row, 4);
        EXPECT_EQ(m.cursor(0).column, 1);
    }
}

TEST_F(Teletype, ScrollsTheWholeScreenAtTheBottom)
{
    // Puts a to x at the start of the first 24 rows and leaves the bottom row for the cells stored
    // below.
    for (uint8_t row = 0; row < 24; ++row) {
        m.set_cursor(0, row, 0);
        platform::video_teletype(static_cast<uint8_t>('a' + row));
    }
    // The row that scrolls in takes the attribute of the cell the cursor stands on.
    platform::video_memory_store(colour_segment, 24 * 160, cell_of('y', blue_on_red));
    // This neighbour keeps the normal attribute, which shows that the new row takes its colour
    // from column 0, where the cursor stands after wrapping.
    platform::video_memory_store(colour_segment, 24 * 160 + 2, cell_of('.', 0x07));
    m.set_cursor(0, 24, 79);
    // Filling the last cell of the bottom row wraps the cursor and scrolls at once, so the mark is
    // found one row higher, in row 24.
    teletype("!");
    EXPECT_EQ(m.character(1, 1), 'b');
    EXPECT_EQ(m.character(23, 1), 'x');
    EXPECT_EQ(m.character(24, 1), 'y');
    EXPECT_EQ(m.character(24, 80), '!');
    EXPECT_EQ(m.character(24, 2), '.');
    EXPECT_EQ(m.row_text(25), std::string(80, ' '));
    EXPECT_EQ(m.attribute(25, 1), blue_on_red);
    EXPECT_EQ(m.attribute(25, 80), blue_on_red);
    EXPECT_EQ(m.cursor(0).row, 24);
    EXPECT_EQ(m.cursor(0).column, 0);

    // A line feed on the bottom row scrolls again and leaves the cursor on that row.
    teletype("\n");
    EXPECT_EQ(m.character(23, 1), 'y');
    EXPECT_EQ(m.cursor(0).row, 24);
}

TEST_F(Teletype, WritesOnTheActivePageAtItsCursor)
{
    m.set_active_page(2);
    m.set_cursor(2, 10, 20);
    // Page 0 gets a different cursor, which must stay put while the active page's cursor advances.
    m.set_cursor(0, 1, 1);
    teletype("P");
    EXPECT_EQ(m.character(11, 21), 'P');
    // Page 2 starts at 0x2000, row 10 adds 10 * 160 and column 20 adds 40. The mask removes the
    // attribute.
    EXPECT_EQ(platform::video_memory_load(colour_segment, 0x2000 + 10 * 160 + 40) & 0xFF, 'P');
    EXPECT_EQ(m.cursor(2).column, 21);
    EXPECT_EQ(m.cursor(0).column, 1);
}

}  // namespace
