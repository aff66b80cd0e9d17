// The screen on a terminal: what goes out for cells, the cursor and the end
// of the run, in each presentation.
#include "platform/posix/terminal_screen.h"
#include "tests/host/output_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

using host::OutputKind;
using host::Presentation;

constexpr uint16_t video = host::colour_text_segment;

// A cell takes two bytes and a row 80 cells, so row 2, column 5 is 2 * (2 * 80 + 5) = 330. Rows
// and columns count from 0 here, but from 1 in the escape sequences expected below.
uint16_t offset_of(int row, int column)
{
    return static_cast<uint16_t>(2 * (row * 80 + column));
}

// The control sequences "ESC [ parameters final" in text with this final byte.
int count_sequences(const std::string& text, char final)
{
    int count = 0;
    for (std::size_t at = text.find("\x1b["); at != std::string::npos; at = text.find("\x1b[", at + 1)) {
        // Skipping the parameter characters leaves end on the final byte: 'l' for "\x1b[?25l", 'm'
        // for "\x1b[0;92;40m". A sequence cut off by the end of the text is not counted.
        const std::size_t end = text.find_first_not_of("0123456789;?", at + 2);
        if (end != std::string::npos && text[end] == final) {
            ++count;
        }
    }
    return count;
}

class ScreenTest : public testing::Test {
protected:
    // terminal_state outlives each Screen, and some tests end without finish(), so its flags are
    // cleared before every test.
    void SetUp() override
    {
        host::terminal_state.touched = 0;
        host::terminal_state.held = 0;
        host::terminal_state.cursor_hidden = 0;
        host::terminal_state.disturbed = 0;
    }

    host::Screen make(Presentation presentation, OutputKind kind = OutputKind::terminal)
    {
        return host::terminal_screen(presentation, kind, output.fd());
    }

    // take() also empties the capture, so each check sees only what was written since the one
    // before.
    OutputCapture output;
};

TEST_F(ScreenTest, CellsAreBufferedAndPlacedOnlyWhenTheyDoNotFollowOn)
{
    host::Screen screen = make(Presentation::colour);
    screen.store(video, offset_of(0, 0), 0x0700 | 'A');
    screen.store(video, offset_of(0, 1), 0x0700 | 'B');
    // The high byte is the attribute, the low byte the character: 0x0A is bright green on black
    // (92;40), and 0xC4 goes out as the UTF-8 line glyph E2 94 80.
    screen.store(video, offset_of(0, 2), 0x0A00 | 0xC4);
    screen.store(video, offset_of(2, 5), 0x0A00 | 'D');
    // Bit 7 of the attribute blinks, which adds the 5 to 97;40. 'F' has the same attribute, so it
    // needs a new place but no new colour.
    screen.store(video, offset_of(2, 6), 0x8F00 | 'E');
    screen.store(video, offset_of(3, 0), 0x8F00 | 'F');
    EXPECT_EQ(output.take(), "");

    screen.place_cursor(0, 4, 0);
    EXPECT_EQ(output.take(),
        "\x1b[2J\x1b[?7l"
        "\x1b[1;1H\x1b[0;37;40mAB\x1b[0;92;40m\xE2\x94\x80"
        "\x1b[3;6HD\x1b[0;97;40;5mE"
        "\x1b[4;1HF"
        "\x1b[5;1H");
    // A cell at the cursor's place follows on from the placement.
    screen.store(video, offset_of(4, 0), 0x8F00 | 'G');
    screen.place_cursor(0, 0, 0);
    EXPECT_EQ(output.take(), "G\x1b[1;1H");
}

TEST_F(ScreenTest, ClearingPlacesOncePerRowAndColoursOnce)
{
    host::Screen screen = make(Presentation::colour);
    // These stores equal what an untouched cell already holds, yet all 2000 must go out. Automatic
    // wrap is off, so each row needs its own placement.
    for (int index = 0; index < 25 * 80; ++index) {
        screen.store(video, static_cast<uint16_t>(2 * index), 0x0720);
    }
    screen.finish();
    const std::string out = output.take();
    // One placement for each row, and one by finish() for the cursor.
    EXPECT_EQ(count_sequences(out, 'H'), 25 + 1);
    EXPECT_EQ(count_sequences(out, 'm'), 1 + 1);  // one colour, and the reset at the end
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 2000);
    // The whole terminal is cleared once, first; its scrollback is kept.
    EXPECT_TRUE(out.starts_with("\x1b[2J")) << out.substr(0, 20);
    EXPECT_EQ(count_sequences(out, 'J'), 1);
    EXPECT_EQ(out.find("\x1b[3J"), std::string::npos);
}

TEST_F(ScreenTest, CursorShapeHidesAndShowsAtOnce)
{
    host::Screen screen = make(Presentation::colour);
    // Bit 0x2000 of the shape hides the cursor; 0x0607 is the same shape without it. Being the
    // first output, this also clears the screen and turns wrap off.
    screen.set_cursor_shape(0x2607);
    EXPECT_EQ(output.take(), "\x1b[2J\x1b[?7l\x1b[?25l");
    EXPECT_EQ(host::terminal_state.cursor_hidden, 1);
    EXPECT_EQ(screen.cursor(0).shape, 0x2607);
    screen.set_cursor_shape(0x0607);
    EXPECT_EQ(output.take(), "\x1b[?25h");
    EXPECT_EQ(host::terminal_state.cursor_hidden, 0);
}

TEST_F(ScreenTest, FinishLeavesTheCursorShownAtItsPlace)
{
    host::Screen screen = make(Presentation::colour);
    screen.set_cursor_shape(0x2607);
    screen.store(video, offset_of(0, 0), 0x0A00 | 'K');
    screen.place_cursor(0, 4, 0);
    output.take();
    screen.finish();
    EXPECT_EQ(output.take(), "\x1b[0m\x1b[?7h\x1b[5;1H\x1b[?25h");
    EXPECT_EQ(host::terminal_state.held, 0);
}

TEST_F(ScreenTest, ChildGetsTheTerminalInItsOrdinaryModes)
{
    host::Screen screen = make(Presentation::colour);
    screen.store(video, offset_of(0, 0), 0x0A00 | 'a');
    screen.place_cursor(0, 0, 1);
    output.take();
    screen.hand_over();
    EXPECT_EQ(output.take(), "\x1b[0m\x1b[?7h");
    screen.take_back();
    // The child may have moved the terminal's cursor and changed colours:
    // the next cell is placed and coloured afresh.
    screen.store(video, offset_of(0, 1), 0x0A00 | 'b');
    screen.finish();
    EXPECT_TRUE(output.take().starts_with("\x1b[?7l\x1b[1;2H\x1b[0;92;40mb"));
}

// The terminal is sent only cells that differ from what it was last sent.
// After a child program, the rows from the cursor's row down may hold what
// the child wrote: the model's cells are sent there again, its blank rests
// of a row or of the screen as one erasure each; the rows above stay.
TEST_F(ScreenTest, SendsOnlyChangedCellsAndAfterAChildRepaintsFromTheCursorRowDown)
{
    host::Screen screen = make(Presentation::colour);
    const auto store_page = [&] {
        for (int index = 0; index < 25 * 80; ++index) {
            const bool title = index < 2;
            const bool mark = index == 3 * 80 + 5;
            screen.store(video, static_cast<uint16_t>(2 * index), title ? 0x0A00 | 'T' : mark ? 0x0A00 | 'x' : 0x0720);
        }
    };
    store_page();
    screen.place_cursor(0, 2, 0);
    output.take();
    store_page();
    screen.place_cursor(0, 2, 0);
    EXPECT_EQ(output.take(), "\x1b[3;1H") << "nothing changed";

    screen.hand_over();
    screen.take_back();
    output.take();
    store_page();
    screen.place_cursor(0, 2, 0);
    EXPECT_EQ(output.take(),
        "\x1b[?7l\x1b[3;1H\x1b[0;37;40m\x1b[K"
        "\x1b[4;1H     \x1b[0;92;40mx\x1b[0;37;40m\x1b[J"
        "\x1b[3;1H");
}

TEST_F(ScreenTest, NoColorKeepsPlacementWithoutColours)
{
    host::Screen screen = make(Presentation::monochrome);
    screen.set_cursor_shape(0x2607);
    screen.store(video, offset_of(1, 0), 0x8A00 | 'x');
    screen.store(video, offset_of(1, 1), 0x0200 | 'y');
    screen.hand_over();
    screen.take_back();
    screen.finish();
    const std::string out = output.take();
    // hand_over() writes the pending cells and turns wrap on, but leaves the cursor hidden. No
    // cell follows take_back(), so wrap is not turned off again before finish() turns it on once
    // more.
    EXPECT_EQ(out, "\x1b[2J\x1b[?7l\x1b[?25l\x1b[2;1Hxy\x1b[?7h\x1b[?7h\x1b[1;1H\x1b[?25h");
    EXPECT_EQ(out.find('m'), std::string::npos);
}

TEST_F(ScreenTest, PlainTextWritesNoEscapeAndTheScreenAtTheEnd)
{
    host::Screen screen = make(Presentation::plain_text, OutputKind::other);
    screen.set_cursor_shape(0x2607);
    for (int index = 0; index < 25 * 80; ++index) {
        screen.store(video, static_cast<uint16_t>(2 * index), 0x0720);
    }
    screen.store(video, offset_of(0, 30), 0x0A00 | 'R');
    screen.store(video, offset_of(1, 0), 0x0200 | 0xCD);
    screen.place_cursor(0, 4, 0);
    screen.hand_over();
    screen.take_back();
    EXPECT_EQ(output.take(), "");
    screen.finish();
    // Blanks after the last character of a row are dropped, as are the empty rows below, even
    // though the cursor stands on row 4.
    EXPECT_EQ(output.take(), std::string(30, ' ') + "R\n\xE2\x95\x90\n");
}

TEST_F(ScreenTest, TeletypeWritesGlyphsToTerminalsAndBytesElsewhere)
{
    {
        host::Screen screen = make(Presentation::colour);
        for (const char c : std::string("DOS\x01\r\n\x07")) {
            // The cast keeps bytes such as 0x82 from turning negative where char is signed.
            screen.teletype(static_cast<uint8_t>(c));
        }
        screen.finish();
        // The console never started: no escape sequence goes out.
        EXPECT_EQ(output.take(), "DOS\xE2\x98\xBA\r\n\x07");
    }
    {
        host::Screen screen = make(Presentation::plain_text, OutputKind::other);
        for (const char c : std::string("DOS\x01\x82")) {
            screen.teletype(static_cast<uint8_t>(c));
        }
        screen.finish();
        // Off a terminal the bytes pass unchanged, and with no cell stored finish() adds no screen
        // text.
        EXPECT_EQ(output.take(), "DOS\x01\x82");
    }
}

TEST_F(ScreenTest, OnlyPageZeroOfVideoMemoryIsShown)
{
    host::Screen screen = make(Presentation::colour);
    EXPECT_EQ(screen.load(video, offset_of(24, 79)), 0x0720);
    // Page 0 takes 25 * 80 * 2 = 4000 bytes, so offset 0x1000 (4096) lies past it.
    screen.store(video, 0x1000, 0x1E00 | 'p');   // page 1
    screen.store(0xB000, 0x0000, 0x0700 | 'm');  // the monochrome segment
    screen.finish();
    EXPECT_EQ(output.take(), "");
    EXPECT_EQ(screen.load(video, 0x1000), 0x1E00 | 'p');
    EXPECT_EQ(screen.load(0xB000, 0x0000), 0x0700 | 'm');
    // The store at offset 0 of the other segment must not show up here.
    EXPECT_EQ(screen.load(video, 0), 0x0720);
}

// The model tells its renderer of the stored cells in runs: whichever way
// they were stored, the renderer learns of each stored cell of page 0, and of
// no other, before it is asked anything else.
class RecordingRenderer final : public host::ScreenRenderer {
public:
    // The cells told as stored when each other call came.
    using Calls = std::vector<std::set<int>>;

    explicit RecordingRenderer(Calls& calls)
        : calls_(calls)
    {
    }

    void cells_stored(host::Screen&, int first, int last) override
    {
        for (int index = first; index <= last; ++index) {
            stored_.insert(index);
        }
    }
    void cursor_placed(host::Screen&) override { calls_.push_back(stored_); }
    void cursor_shaped(host::Screen&) override { calls_.push_back(stored_); }
    void before_teletype(host::Screen&) override { calls_.push_back(stored_); }
    void hand_over(host::Screen&) override { calls_.push_back(stored_); }
    void take_back(host::Screen&) override { calls_.push_back(stored_); }
    void finish(host::Screen&, host::LineEnd) override { calls_.push_back(stored_); }

private:
    Calls& calls_;
    std::set<int> stored_;
};

TEST_F(ScreenTest, ModelTellsItsRendererOfEachStoredCellOfPageZeroAndKeepsOddStoresBytewise)
{
    RecordingRenderer::Calls calls;
    host::Screen screen(OutputKind::terminal, output.fd(), std::make_unique<RecordingRenderer>(calls));
    const struct {
        uint16_t segment;
        uint16_t offset;
    } stores[] = {
        { video, 12 },       // cells 6 and 7, in order
        { video, 14 },       // (the run so far: 6 to 7)
        { video, 6 },        // cell 3, apart from the run
        { video, 9 },        // an odd offset: cells 4 and 5
        { 0xB7FF, 0x0F },    // the byte below page 0 and the first of cell 0
        { video, 0xF9F },    // the last byte of page 0 and the one after it
        { video, 0x1000 },   // page 1
        { 0xB000, 0 },       // the monochrome segment
        { 0xB000, 0xFFFF },  // the last byte of video memory: no cell fits there
        { video, 14 },       // cell 7 again
    };
    for (const auto& store : stores) {
        screen.store(store.segment, store.offset, 0x1234);
    }
    screen.place_cursor(0, 1, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::set<int> { 0, 3, 4, 5, 6, 7, 1999 }));

    // Each store writes its low byte first, at the offset given.
    EXPECT_EQ(screen.load(video, 6), 0x1234);
    EXPECT_EQ(screen.load(video, 8), 0x3420);
    EXPECT_EQ(screen.load(video, 9), 0x1234);
    EXPECT_EQ(screen.load(video, 10), 0x0712);
    EXPECT_EQ(screen.load(video, 0), 0x0712);
    EXPECT_EQ(screen.load(0xB7FF, 0x0F), 0x1234);
    EXPECT_EQ(screen.load(video, 0xF9E), 0x3420);
    EXPECT_EQ(screen.load(video, 0xFA0), 0x0712);
    EXPECT_EQ(screen.load(video, 0x1000), 0x1234);
    EXPECT_EQ(screen.load(0xB000, 0xFFFE), 0x0720);
    EXPECT_EQ(screen.load(0xB000, 0xFFFF), 0xFFFF);
    EXPECT_EQ(screen.page_cell(1999), 0x3420);
    EXPECT_EQ(screen.page_cells()[4], 0x3420);
}

TEST_F(ScreenTest, ModelTellsItsRendererOfTheStoredCellsBeforeEachOtherCall)
{
    const std::pair<const char*, void (*)(host::Screen&)> actions[] = {
        { "place_cursor", [](host::Screen& screen) { screen.place_cursor(0, 1, 0); } },
        { "set_cursor_shape", [](host::Screen& screen) { screen.set_cursor_shape(0x2607); } },
        { "teletype", [](host::Screen& screen) { screen.teletype('x'); } },
        { "hand_over", [](host::Screen& screen) { screen.hand_over(); } },
        { "take_back", [](host::Screen& screen) { screen.take_back(); } },
        { "finish", [](host::Screen& screen) { screen.finish(); } },
    };
    for (const auto& [name, action] : actions) {
        RecordingRenderer::Calls calls;
        host::Screen screen(OutputKind::terminal, output.fd(), std::make_unique<RecordingRenderer>(calls));
        screen.store(video, offset_of(1, 2), 0x0741);
        action(screen);
        ASSERT_FALSE(calls.empty()) << name;
        EXPECT_EQ(calls[0], (std::set<int> { 82 })) << name;
    }
}

// A run of cells stored at once leaves video memory as the same stores one
// by one would, and the renderer learns of the same cells: inside page 0 (in
// one block of memory), across its end, at an odd offset, in a block first
// stored into, and at the end of video memory. A mode set after it leaves
// all of page 0 to the end of video memory blank.
TEST_F(ScreenTest, CellsStoredAtOnceMatchTheSameStoresOneByOne)
{
    const struct {
        uint16_t segment;
        uint16_t offset;
        uint16_t count;
    } runs[] = {
        { video, 160, 80 },     // row 2
        { video, 0xF00, 100 },  // over the end of page 0 into the rest of its block
        { video, 7, 3 },        // an odd offset
        { video, 0x3FFE, 4 },   // page 3, across a block's end
        { 0xB000, 0xFFFC, 3 },  // the end of video memory, the last cell cut off
        { 0xB7FF, 0x0E, 2 },    // below page 0 and its first cell
    };
    std::vector<uint16_t> cells(100);
    for (std::size_t index = 0; index < cells.size(); ++index) {
        cells[index] = static_cast<uint16_t>(0x1E41 + index);
    }
    for (const auto& run : runs) {
        RecordingRenderer::Calls at_once_calls;
        RecordingRenderer::Calls one_by_one_calls;
        host::Screen at_once(OutputKind::terminal, output.fd(), std::make_unique<RecordingRenderer>(at_once_calls));
        host::Screen one_by_one(
            OutputKind::terminal, output.fd(), std::make_unique<RecordingRenderer>(one_by_one_calls));
        at_once.store_cells(run.segment, run.offset, cells.data(), run.count);
        for (uint16_t index = 0; index < run.count; ++index) {
            one_by_one.store(run.segment, static_cast<uint16_t>(run.offset + 2 * index), cells[index]);
        }
        at_once.place_cursor(0, 1, 0);
        one_by_one.place_cursor(0, 1, 0);
        EXPECT_EQ(at_once_calls, one_by_one_calls) << run.segment << ":" << run.offset;
        for (uint32_t offset = 0; offset < 0xFFFF; ++offset) {
            ASSERT_EQ(at_once.load(0xB000, static_cast<uint16_t>(offset)),
                one_by_one.load(0xB000, static_cast<uint16_t>(offset)))
                << "B000:" << offset << " after the run at " << run.segment << ":" << run.offset;
        }
        at_once.reset();
        for (uint32_t offset = 0x8000; offset < 0xFFFF; offset += 2) {
            ASSERT_EQ(at_once.load(0xB000, static_cast<uint16_t>(offset)), 0x0720) << "B000:" << offset;
        }
    }
}

}  // namespace
