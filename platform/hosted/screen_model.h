// The PC text screen of every hosted back-end: BIOS mode 3, page 0, 80
// columns by 25 rows whatever the window's size. The screen keeps its own
// video memory and BIOS cursor; a renderer of the back-end's
// (screen_renderer.h) shows them on a terminal or in a console as they
// change.
//
// Without a renderer (output that is no terminal or console, a terminal
// smaller than the screen or one that says TERM=dumb) no escape sequence is
// written: the screen goes out once at the end as plain lines of text.
#pragma once

#include "platform/hosted/output.h"
#include "platform/hosted/screen_renderer.h"
#include "platform/machine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr int page_cell_count = screen_rows * screen_columns;
constexpr uint16_t colour_text_segment = 0xB800;

using PageCells = std::array<uint16_t, page_cell_count>;

// A terminal smaller than the screen (fewer than 80 columns or 25 rows)
// would cut the positioned rows off or scroll them into each other: it gets
// the screen as plain text at the end, as output that is no terminal does,
// but with the PC's glyphs as a terminal shows them.
enum class OutputKind { terminal, small_terminal, other };

// Rows 1 to the last one holding a non-blank cell, each without its
// trailing blanks and ended by row_end (a line feed, or CR LF on Windows), in
// UTF-8.
std::string plain_text(const PageCells& cells, std::string_view row_end = "\n");

// A blank as the screen shows it: a space, or the character 0.
bool blank_character(uint8_t character);

class Screen {
public:
    // A renderer of nullptr: the screen as plain text at the end, each row
    // ended by plain_row_end.
    Screen(OutputKind output, int fd, std::unique_ptr<ScreenRenderer> renderer,
        std::string_view plain_row_end = "\n");

    void store(uint16_t segment, uint16_t offset, uint16_t cell);
    uint16_t load(uint16_t segment, uint16_t offset) const;
    platform::CursorState cursor(uint8_t page) const;
    void place_cursor(uint8_t page, uint8_t row, uint8_t column);
    void set_cursor_shape(uint16_t shape);
    // A mode set: page 0 blank in 07h, the cursor home with the usual shape.
    void reset();
    // A character written at the system's cursor, before the console starts.
    void teletype(uint8_t character);

    // Around a child program: what the run has shown, written.
    void hand_over();
    void take_back();

    // The end of the run: the screen shown and the cursor at its place (or
    // on a fresh line); for plain output the screen as text, each row ended
    // by a line feed.
    void finish(LineEnd line_end = LineEnd::at_cursor);

    PageCells page_cells() const;
    // One cell of page 0, by its index from the top left.
    uint16_t page_cell(int index) const;
    // Where the screen writes; a renderer's text goes through it too.
    OutputBuffer& output() { return out_; }

private:
    OutputKind output_kind_;
    std::string_view plain_row_end_;
    OutputBuffer out_;
    std::unique_ptr<ScreenRenderer> renderer_;
    // B000:0000 to B000:FFFF, the text video memory of every adapter.
    std::vector<uint8_t> video_memory_;
    platform::CursorState cursor_ { 0, 0, 0x0607 };
    std::string scratch_;
};

// The process's screen, made by the back-end's start-up.
Screen& screen();
void start_screen(std::unique_ptr<Screen> screen);

}  // namespace host
