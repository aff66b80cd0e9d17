// The text console on the simulated PC: colours, places, the writing and
// scrolling rules, the cursor, snow avoidance and the adapters.
#include "base/process_upcalls.h"
#include "console/console.h"
#include "tests/support/sim_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::given;
using console::omitted;
using test_support::row_span;
using test_support::run_statements;
using test_support::trimmed_row;

constexpr uint16_t colour_shape = 0x0607;
constexpr uint16_t monochrome_shape = 0x0B0C;

// The Text is built from the string's pointer and length without a copy here, so the string has to
// live as long as the Text is used. A temporary argument lasts to the end of the full expression,
// which is enough for a nested write_text call.
base::Text as_text(const std::string& bytes)
{
    return base::Text { bytes.data(), static_cast<uint16_t>(bytes.size()) };
}

std::string repeated(char character, size_t count)
{
    return std::string(count, character);
}

TEST(ScreenWidth, FollowsTheVideoModeFoundAtStart)
{
    struct Case {
        uint8_t mode;
        int16_t width;
    };
    for (Case c : { Case { 0, 40 }, Case { 1, 40 }, Case { 2, 80 }, Case { 3, 80 }, Case { 7, 80 } }) {
        sim::Machine pc;
        if (c.mode == 7) {
            pc.adapter = sim::Adapter::mda;
        }
        pc.set_video_mode(c.mode);
        int16_t width = 0;
        run_statements(pc, [&] { width = console::screen_width(); });
        EXPECT_EQ(width, c.width) << "mode " << int(c.mode);
    }
}

TEST(SetColour, CombinesForegroundAndBackgroundIntoTheAttribute)
{
    struct Case {
        int16_t foreground;
        int16_t background;
        uint8_t attribute;
    };
    // Bits 0 to 3 of the foreground stay in place, its bit 4 (blink) goes to bit 7, and the low
    // three bits of the background go to bits 4 to 6. So 31 on 0 is 80h + 0Fh = 8Fh, and 7 on 9 is
    // 10h + 07h = 17h, because 9 loses its bit 3.
    const Case cases[] = {
        { 10, 0, 0x0A },
        { 2, 0, 0x02 },
        { 31, 0, 0x8F },
        { 7, 9, 0x17 },
        { 16, 15, 0xF0 },
        { 0, 8, 0x00 },
    };
    for (Case c : cases) {
        sim::Machine pc;
        uint8_t attribute = 0;
        run_statements(pc, [&] {
            console::set_colour(given(14), given(3));  // whatever was in use before
            console::set_colour(given(c.foreground), given(c.background));
            attribute = console::current_attribute();
        });
        EXPECT_EQ(attribute, c.attribute) << c.foreground << "," << c.background;
    }
}

TEST(SetColour, EachPartLeftOutKeepsItsBits)
{
    sim::Machine pc;
    uint8_t after_foreground = 0;
    uint8_t after_background = 0;
    run_statements(pc, [&] {
        console::set_colour(given(20), given(5));  // 0D4h: blinking red on magenta
        // The blink bit belongs to the foreground, so 3 clears it: D4h becomes 53h, with the
        // background 5 kept. The background 2 then replaces only the 5, which gives 23h.
        console::set_colour(given(3));
        after_foreground = console::current_attribute();
        console::set_colour(omitted, given(2));
        after_background = console::current_attribute();
    });
    EXPECT_EQ(after_foreground, 0x53);
    EXPECT_EQ(after_background, 0x23);
}

TEST(SetColour, BorderGoesToTheBios)
{
    sim::Machine pc;
    run_statements(pc, [] { console::set_colour(omitted, omitted, given(9)); });
    EXPECT_EQ(pc.border, 9);
}

TEST(SetColour, OutOfRangeRaisesErrorFive)
{
    struct Case {
        console::Argument foreground;
        console::Argument background;
        console::Argument border;
    };
    // Each case goes one step past one limit: 31 or 0 for the foreground, 15 or 0 for the
    // background, 15 for the border. The other parts are valid or omitted, so they cannot be the
    // cause.
    const Case cases[] = {
        { given(32), given(0), omitted },
        { given(-1), omitted, omitted },
        { given(2), given(16), omitted },
        { given(2), given(-1), omitted },
        { given(2), given(0), given(16) },
    };
    for (const Case& c : cases) {
        sim::Machine pc;
        run_statements(pc, [&] {
            console::clear_screen();
            // The report names the call site set last, so this number shows which statement
            // failed. The clear has left the print position on row 1 and the report starts a new
            // line, hence row 2.
            process::at_call_site(7);
            console::set_colour(c.foreground, c.background, c.border);
            console::write_text(base::text("not reached"));
        });
        EXPECT_EQ(trimmed_row(pc, 2), "Error 5  at pgm-ctr: 7");
        EXPECT_EQ(pc.attribute(2, 1), 0x07) << "the report is light grey on black";
    }
}

TEST(SetCursor, AcceptsThePlacesOfTheScreenAndRefusesTheRest)
{
    struct Case {
        int16_t row;
        int16_t column;
        bool accepted;
    };
    const Case cases[] = {
        { 25, 1, true },
        { 1, 80, true },
        { 1, 1, true },
        { 26, 1, false },
        { 0, 1, false },
        { 1, 0, false },
        { 1, 81, false },
        { -1, 5, false },
    };
    for (Case c : cases) {
        sim::Machine pc;
        console::Position after {};
        run_statements(pc, [&] {
            console::clear_screen();
            console::set_cursor(given(3), given(4));
            process::at_call_site(9);
            console::set_cursor(given(c.row), given(c.column));
            // A refused call raises its error before this line, so the position is compared for
            // the accepted places only; the others are judged by the row of the report.
            after = console::print_position();
        });
        if (c.accepted) {
            EXPECT_EQ(after.row, c.row);
            EXPECT_EQ(after.column, c.column);
        } else {
            // The report's new line starts from the place of before: row 3 then row 4.
            EXPECT_EQ(trimmed_row(pc, 4), "Error 5  at pgm-ctr: 9") << c.row << "," << c.column;
        }
    }
}

TEST(SetCursor, ALeftOutArgumentKeepsItsValue)
{
    sim::Machine pc;
    console::Position after_row {};
    console::Position after_column {};
    run_statements(pc, [&] {
        console::set_cursor(given(5), given(6));
        // The position goes from 5, 6 to 7, 6 and then to 7, 8; as all the values differ, a part
        // that was reset or mixed up would show.
        console::set_cursor(given(7), omitted);
        after_row = console::print_position();
        console::set_cursor(omitted, given(8));
        after_column = console::print_position();
    });
    EXPECT_EQ(after_row.row, 7);
    EXPECT_EQ(after_row.column, 6);
    EXPECT_EQ(after_column.row, 7);
    EXPECT_EQ(after_column.column, 8);
}

TEST(SetCursor, ColumnFortyOneFailsOnAFortyColumnScreen)
{
    sim::Machine pc;
    pc.set_video_mode(1);
    run_statements(pc, [] {
        console::clear_screen();
        console::set_cursor(given(1), given(40));
        // Set only after column 40 has been accepted, so that the 3 in the report ties the error
        // to column 41. The limit follows the width of mode 1; in 80 columns the same call is
        // valid.
        process::at_call_site(3);
        console::set_cursor(given(1), given(41));
    });
    EXPECT_EQ(trimmed_row(pc, 2), "Error 5  at pgm-ctr: 3");
}

struct WriteCase {
    const char* name;
    int16_t row;
    int16_t column;
    size_t length;
    bool end_line_after;
    console::Position expected;
    // The given row when the text fits between the column and the row's end, otherwise the next
    // row, where the text starts in column 1.
    int16_t first_row_written;
};

class WriteText : public ::testing::TestWithParam<WriteCase> { };

TEST_P(WriteText, PlacesTheTextAndThePrintPosition)
{
    const WriteCase& c = GetParam();
    sim::Machine pc;
    std::string text = repeated('x', c.length);
    console::Position after {};
    run_statements(pc, [&] {
        console::clear_screen();
        console::set_cursor(given(c.row), given(c.column));
        console::write_text(as_text(text));
        if (c.end_line_after) {
            console::end_line();
        }
        after = console::print_position();
    });
    EXPECT_EQ(after.row, c.expected.row);
    EXPECT_EQ(after.column, c.expected.column);
    int16_t first_column = c.first_row_written == c.row ? c.column : 1;
    EXPECT_EQ(pc.character(c.first_row_written, first_column), 'x');
    // For a text moved to the next row, the cell at the cursor must still hold the blank from
    // clear_screen.
    if (c.first_row_written != c.row) {
        EXPECT_EQ(pc.character(c.row, c.column), ' ') << "nothing stays on the row it did not fit";
    }
}

// A text that fits exactly wraps the position at once: 80 characters from 2, 1 give 3, 1, and a
// line end after them gives 4, 1, leaving row 3 blank. With 81 the text starts on row 3, fills it
// and puts one character on row 4, so the position is 4, 2. In the last column one character fits,
// but two start on row 6.
INSTANTIATE_TEST_SUITE_P(Rules, WriteText,
    ::testing::Values(WriteCase { "rule_line", 2, 1, 79, false, { 2, 80 }, 2 },
        WriteCase { "rule_line_ended", 2, 1, 79, true, { 3, 1 }, 2 },
        WriteCase { "full_row_wraps_after_last_cell", 2, 1, 80, false, { 3, 1 }, 2 },
        WriteCase { "full_row_then_end_line", 2, 1, 80, true, { 4, 1 }, 2 },
        WriteCase { "longer_than_row_starts_on_fresh_line", 2, 1, 81, false, { 4, 2 }, 3 },
        WriteCase { "one_character_at_last_column", 5, 80, 1, false, { 6, 1 }, 5 },
        WriteCase { "two_characters_at_last_column", 5, 80, 2, false, { 6, 3 }, 6 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteText, AnEmptyTextChangesNothing)
{
    sim::Machine pc;
    console::Position after {};
    size_t stores_before = 0;
    size_t stores_after = 0;
    run_statements(pc, [&] {
        // In the last column a single cell written, or a needless wrap, would already move the
        // position to another row.
        console::set_cursor(given(4), given(80));
        stores_before = pc.video_stores.size();
        console::write_text(base::Text { nullptr, 0 });
        stores_after = pc.video_stores.size();
        after = console::print_position();
    });
    EXPECT_EQ(stores_after, stores_before);
    EXPECT_EQ(after.row, 4);
    EXPECT_EQ(after.column, 80);
}

TEST(WriteText, ContinuingOnTheNextRowSkipsTheFitTest)
{
    sim::Machine pc;
    console::Position after {};
    run_statements(pc, [&] {
        console::clear_screen();
        console::set_cursor(given(3), given(75));
        // Columns 75 to 80 take six of the ten characters and row 4 the other four, which leaves
        // the position at 4, 5. Under the normal rule the text would not fit and would start whole
        // on row 4.
        console::write_text(base::text("0123456789"), console::Overflow::continue_on_next_row);
        after = console::print_position();
    });
    EXPECT_EQ(row_span(pc, 3, 75, 80), "012345");
    EXPECT_EQ(row_span(pc, 4, 1, 4), "6789");
    EXPECT_EQ(after.row, 4);
    EXPECT_EQ(after.column, 5);
}

TEST(WriteText, StoresEachByteWithTheCurrentAttribute)
{
    sim::Machine pc;
    run_statements(pc, [] {
        console::clear_screen();
        console::set_colour(given(10), given(0));
        console::set_cursor(given(1), given(27));
        // The bytes 01h and DBh must reach the screen as characters, neither acted on nor
        // translated.
        console::write_text(base::text("K\x01\xDB"));
    });
    EXPECT_EQ(pc.cell(1, 27), 0x0A00 | 'K');
    EXPECT_EQ(pc.cell(1, 28), 0x0A01);
    EXPECT_EQ(pc.cell(1, 29), 0x0ADB);
    EXPECT_EQ(pc.cell(1, 30), 0x0720);
}

TEST(Scroll, ALineEndedOnRow24MovesRowsUpAndNeverTouchesRow25)
{
    // Both rows have to give the same result: rows 1 to 24 move up by one and the position ends at
    // 24, 1, so row 25 is outside the scrolling area even when the line ends on it.
    for (int16_t last_row : { 24, 25 }) {
        sim::Machine pc;
        console::Position after {};
        run_statements(pc, [&] {
            console::clear_screen();
            for (int16_t row = 1; row <= 25; ++row) {
                console::set_cursor(given(row), given(1));
                std::string label = "row " + std::to_string(row);
                console::write_text(as_text(label));
            }
            // Changed after the labels are written, so that the new blank row can be told from the
            // old ones: 1 on 4 gives 41h. Column 10 below makes the return to column 1 visible.
            console::set_colour(given(1), given(4));
            console::set_cursor(given(last_row), given(10));
            console::end_line();
            after = console::print_position();
        });
        EXPECT_EQ(trimmed_row(pc, 1), "row 2") << "row 1 scrolled off";
        EXPECT_EQ(trimmed_row(pc, 23), "row 24");
        EXPECT_EQ(trimmed_row(pc, 24), "");
        EXPECT_EQ(pc.attribute(24, 1), 0x41) << "the new row is blank in the current attribute";
        EXPECT_EQ(pc.attribute(24, 80), 0x41);
        EXPECT_EQ(trimmed_row(pc, 25), "row 25");
        EXPECT_EQ(after.row, 24);
        EXPECT_EQ(after.column, 1);
    }
}

TEST(ClearScreen, BlanksAllRowsInTheCurrentAttributeAndGoesHome)
{
    sim::Machine pc;
    // The simulated machine takes page, row and column counted from 0 and the console counts from
    // 1, so 10, 5 is read back as 11, 6.
    pc.set_cursor(0, 10, 5);
    console::Position at_start {};
    console::Position after {};
    run_statements(pc, [&] {
        at_start = console::print_position();
        console::set_colour(given(15), given(1));
        console::clear_screen();
        after = console::print_position();
    });
    EXPECT_EQ(at_start.row, 11) << "the console starts where the system's cursor stood";
    EXPECT_EQ(at_start.column, 6);
    // Row 25 is included because the clear covers it although scrolling does not. The cell 1F20h
    // is a blank (20h) in attribute 1Fh, 15 on 1.
    for (int row : { 1, 13, 25 }) {
        EXPECT_EQ(pc.cell(row, 1), 0x1F20);
        EXPECT_EQ(pc.cell(row, 80), 0x1F20);
    }
    EXPECT_EQ(after.row, 1);
    EXPECT_EQ(after.column, 1);
}

TEST(ClearScreen, WritesThePageActiveAtStart)
{
    sim::Machine pc;
    pc.set_active_page(1);
    run_statements(pc, [] {
        console::clear_screen();
        console::write_text(base::text("p"));
    });
    ASSERT_FALSE(pc.video_stores.empty());
    // The text is written last, so the last store is its cell. Text pages of 80 columns lie 1000h
    // bytes apart, which makes the offset the first cell of page 1.
    EXPECT_EQ(pc.video_stores.back().segment, 0xB800);
    EXPECT_EQ(pc.video_stores.back().offset, 0x1000);
    EXPECT_EQ(pc.character(1, 1), 'p');
}

TEST(MonochromeMode, WritesIntoTheMonochromeSegment)
{
    sim::Machine pc;
    pc.adapter = sim::Adapter::mda;
    pc.set_video_mode(7);
    run_statements(pc, [] { console::write_text(base::text("m")); });
    ASSERT_FALSE(pc.video_stores.empty());
    EXPECT_EQ(pc.video_stores.back().segment, 0xB000);
}

TEST(Cursor, HiddenDuringTheRunAndGivenBackAtThePrintPosition)
{
    sim::Machine pc;
    // Neither of the two standard shapes, so the one found at the end must be the saved shape and
    // not a default.
    pc.set_cursor_shape(0x0D0E);
    bool visible_during_run = true;
    run_statements(pc, [&] {
        visible_during_run = pc.cursor_visible();
        console::clear_screen();
        console::set_cursor(given(4), given(1));
        console::write_text(base::text("done"));
        console::end_line();
    });
    EXPECT_FALSE(visible_during_run);
    EXPECT_TRUE(pc.cursor_visible());
    EXPECT_EQ(pc.cursor_shape, 0x0D0E);
    // The line end after row 4 puts the print position at 5, 1, which is 4, 0 in the machine's
    // count from 0.
    EXPECT_EQ(pc.cursor(0).row, 4);
    EXPECT_EQ(pc.cursor(0).column, 0);
}

TEST(Cursor, StartShapeIsCorrected)
{
    struct Case {
        uint8_t mode;
        uint16_t found;
        uint16_t given_back;
    };
    // 0067h is replaced by the standard shape of the mode, and in mode 7 so is the colour shape
    // 0607h. The mode's own shape passes unchanged. Bit 5 of the high byte hides the cursor, so
    // 2607h is kept as it is.
    const Case cases[] = {
        { 3, 0x0067, colour_shape }, { 3, colour_shape, colour_shape }, { 7, colour_shape, monochrome_shape },
        { 7, 0x0067, monochrome_shape }, { 7, 0x0B0C, monochrome_shape },
        { 3, 0x2607, 0x2607 },  // a hidden cursor is given back hidden
    };
    for (Case c : cases) {
        sim::Machine pc;
        if (c.mode == 7) {
            pc.adapter = sim::Adapter::mda;
        }
        pc.set_video_mode(c.mode);
        pc.set_cursor_shape(c.found);
        uint16_t kept = 0;
        run_statements(pc, [&] { kept = console::start_cursor_shape(); });
        EXPECT_EQ(kept, c.given_back) << std::hex << c.found;
        EXPECT_EQ(pc.cursor_shape, c.given_back);
    }
}

TEST(HandOver, TheChildSeesTheCursorAtThePrintPositionAndTheConsoleKeepsItsPlace)
{
    sim::Machine pc;
    pc.set_environment({ "COMSPEC=C:\\COMMAND.COM" });
    platform::CursorState seen_by_child {};
    bool visible_for_child = false;
    // Runs in place of the child when dos_execute is called. It notes the cursor it was given and
    // then moves it, as a program that writes would, to prove that the console does not take its
    // position from there.
    pc.child_hook = [&](sim::Child&) {
        seen_by_child = pc.cursor(0);
        visible_for_child = pc.cursor_visible();
        pc.set_cursor(0, 20, 30);
        return uint16_t { 0 };
    };
    bool visible_after = true;
    run_statements(pc, [&] {
        console::clear_screen();
        console::set_cursor(given(3), given(5));
        // The hand-over has to come before the child starts, since it places and shows the
        // machine's cursor, and the take-back after it, since it hides the cursor again.
        console::console_hand_over();
        // An empty DOS command tail: a length byte of 0, then the carriage return that ends it.
        platform::dos_execute("C:\\COMMAND.COM", reinterpret_cast<const uint8_t*>("\0\r"));
        console::console_take_back();
        visible_after = pc.cursor_visible();
        console::write_text(base::text("here"));
    });
    EXPECT_EQ(seen_by_child.row, 2);
    EXPECT_EQ(seen_by_child.column, 4);
    EXPECT_TRUE(visible_for_child);
    EXPECT_FALSE(visible_after);
    EXPECT_EQ(row_span(pc, 3, 5, 8), "here");
}

// Every cell of the page, character and attribute, row after row.
std::vector<uint16_t> page_of(const sim::Machine& pc, int16_t width)
{
    std::vector<uint16_t> cells;
    for (int row = 1; row <= console::screen_rows; ++row) {
        for (int column = 1; column <= width; ++column) {
            // Packed as in video memory, with the attribute in the high byte, so that one
            // comparison covers both.
            cells.push_back(static_cast<uint16_t>(pc.character(row, column) | pc.attribute(row, column) << 8));
        }
    }
    return cells;
}

// A child that writes 30 lines scrolls the utility's rows away and leaves
// its own text at and after the cursor, and above it. The take-back gives
// every cell back as the console had stored it: the rows above the print
// position, and the utility's cells after it (a wrapped rule's rest), on a
// plain CGA through the snow-avoiding writer.
TEST(TakeBack, GivesEveryCellBackAsTheConsoleStoredIt)
{
    struct Case {
        const char* name;
        sim::Adapter adapter;
        uint8_t mode;
    };
    for (Case c :
        { Case { "80 columns on a plain CGA", sim::Adapter::cga, 3 }, Case { "40 columns", sim::Adapter::vga, 1 } }) {
        sim::Machine pc;
        pc.adapter = c.adapter;
        pc.set_video_mode(c.mode);
        pc.set_environment({ "COMSPEC=C:\\COMMAND.COM" });
        pc.child_hook = [&](sim::Child&) {
            for (int line = 1; line <= 30; ++line) {
                for (char character : "the interpreter's line " + std::to_string(line) + "\r\n") {
                    platform::video_teletype(static_cast<uint8_t>(character));
                }
            }
            return uint16_t { 0 };
        };
        std::vector<uint16_t> handed_over;
        std::vector<uint16_t> taken_back;
        size_t stores_before_take_back = 0;
        // Falls to false at the first store outside the retrace. It would stay true if nothing
        // were stored, so the number of stores is checked as well.
        bool every_store_waited = true;
        run_statements(pc, [&] {
            int16_t width = console::screen_width();
            console::clear_screen();
            console::set_colour(given(10), given(0));
            console::write_text(base::text("title"));
            console::end_line();
            // Ten characters longer than a row, so the rule starts on row 3 and its last ten cells
            // are on row 4.
            console::write_text(as_text(repeated('=', static_cast<size_t>(width) + 10)));
            // Back to a place above the rule, so that its cells lie after the print position, and
            // then to another colour, so that a repaint in the current attribute (1Eh) would
            // differ from the stored 0Ah.
            console::set_cursor(given(2), given(3));
            console::set_colour(given(14), given(1));
            handed_over = page_of(pc, width);
            console::console_hand_over();
            platform::dos_execute("C:\\COMMAND.COM", reinterpret_cast<const uint8_t*>("\0\r"));
            stores_before_take_back = pc.video_stores.size();
            console::console_take_back();
            taken_back = page_of(pc, width);
            for (size_t i = stores_before_take_back; i < pc.video_stores.size(); ++i) {
                every_store_waited = every_store_waited && pc.video_stores[i].during_retrace;
            }
        });
        EXPECT_EQ(taken_back, handed_over) << c.name;
        EXPECT_GT(pc.video_stores.size(), stores_before_take_back) << c.name;
        // On the CGA all the take-back's stores must wait; on the VGA this check is met when one
        // of them did not.
        EXPECT_EQ(every_store_waited, c.adapter == sim::Adapter::cga) << c.name;
        EXPECT_EQ(pc.attribute(3, 11), 0x0A) << c.name << ": the rule's rest after the print position";
    }
}

TEST(Palette, LoadedAtStartAndFinishOnEgaAndVgaOnly)
{
    struct Case {
        sim::Adapter adapter;
        uint8_t mode;
        int loads;
    };
    const Case cases[] = {
        { sim::Adapter::vga, 3, 2 },
        { sim::Adapter::ega, 3, 2 },
        { sim::Adapter::cga, 3, 0 },
        { sim::Adapter::mcga, 3, 0 },
        { sim::Adapter::mda, 7, 0 },
    };
    for (Case c : cases) {
        sim::Machine pc;
        pc.adapter = c.adapter;
        pc.set_video_mode(c.mode);
        // Nothing is run, so the two loads expected on EGA and VGA come from the start and the
        // finish alone.
        run_statements(pc, [] {});
        EXPECT_EQ(pc.palette_loads, c.loads) << int(c.adapter);
        if (c.loads > 0) {
            EXPECT_EQ(pc.palette_registers[6], 0x14) << "brown";
            EXPECT_EQ(pc.palette_registers[15], 0x3F) << "white";
        }
    }
}

TEST(Finish, LeavesTheVideoModeAlone)
{
    sim::Machine pc;
    run_statements(pc, [] { console::clear_screen(); });
    EXPECT_EQ(pc.mode_sets, 0);
}

struct SnowCase {
    const char* name;
    sim::Adapter adapter;
    uint8_t mode;
    const char* setting;  // CGASNOWCHK, or nullptr for none
    bool avoided;
};

class SnowAvoidance : public ::testing::TestWithParam<SnowCase> { };

TEST_P(SnowAvoidance, DecidesWhetherEveryStoreWaitsForTheRetrace)
{
    const SnowCase& c = GetParam();
    sim::Machine pc;
    pc.adapter = c.adapter;
    pc.set_video_mode(c.mode);
    // A null setting leaves the variable out of the environment, while an empty string puts it
    // there with no value; the two are separate cases.
    if (c.setting) {
        pc.set_environment({ std::string("CGASNOWCHK=") + c.setting });
    }
    run_statements(pc, [] {
        console::clear_screen();
        console::set_cursor(given(24), given(1));
        console::write_text(base::text("scrolls"));
        console::end_line();
    });
    // 1,000 cells are a whole 40-column page, the smallest one tested. The test ends here on
    // failure, because without stores the comparison below would hold for nothing.
    ASSERT_GT(pc.video_stores.size(), 25u * 40u) << "the clear and the scroll went through the writer";
    size_t waited = 0;
    for (const sim::VideoStore& store : pc.video_stores) {
        waited += store.during_retrace ? 1 : 0;
    }
    EXPECT_EQ(waited, c.avoided ? pc.video_stores.size() : 0u);
    EXPECT_TRUE(pc.interrupts_enabled) << "every store enables interrupts again";
}

// A value of y or TRUE turns the waiting on, and F turns it off. NO and an empty value decide
// nothing, so the adapter does: on for the plain CGA, off for the VGA. In 40 columns there is no
// waiting, even with Y.
INSTANTIATE_TEST_SUITE_P(Settings, SnowAvoidance,
    ::testing::Values(SnowCase { "plain_cga", sim::Adapter::cga, 3, nullptr, true },
        SnowCase { "plain_cga_mode_2", sim::Adapter::cga, 2, nullptr, true },
        SnowCase { "plain_cga_40_columns_has_no_snow", sim::Adapter::cga, 1, nullptr, false },
        SnowCase { "vga", sim::Adapter::vga, 3, nullptr, false },
        SnowCase { "ega", sim::Adapter::ega, 3, nullptr, false },
        SnowCase { "mcga", sim::Adapter::mcga, 3, nullptr, false },
        SnowCase { "y_on_vga", sim::Adapter::vga, 3, "y", true },
        SnowCase { "true_on_ega", sim::Adapter::ega, 3, "TRUE", true },
        SnowCase { "f_on_cga", sim::Adapter::cga, 3, "F", false },
        SnowCase { "no_leaves_it_to_the_adapter", sim::Adapter::cga, 3, "NO", true },
        SnowCase { "no_on_vga", sim::Adapter::vga, 3, "NO", false },
        SnowCase { "empty_value", sim::Adapter::cga, 3, "", true },
        SnowCase { "y_in_40_columns_has_no_effect", sim::Adapter::vga, 1, "Y", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SnowAvoidance, NameMustMatchExactly)
{
    sim::Machine pc;
    pc.adapter = sim::Adapter::vga;
    // The first entry differs only in case, the second has the right name as its beginning. On a
    // VGA the waiting is off by default, so a wrong match of either would switch it on.
    pc.set_environment({ "cgasnowchk=Y", "CGASNOWCHKX=Y" });
    bool on = true;
    run_statements(pc, [&] { on = console::snow_avoidance(); });
    EXPECT_FALSE(on);
}

}  // namespace
