// The PC text screen of every hosted back-end: BIOS mode 3, page 0, 80
// columns by 25 rows whatever the window's size. The screen keeps its own
// video memory and BIOS cursor, which the Windows back-end shows through the
// console (platform/windows/screen.h). On a terminal the cells the core has
// stored go out as ECMA-48 text (placement, colour, the glyph in UTF-8) when
// the cursor changes, before a child program starts and at the end: only
// those that differ from what the terminal was last sent.
//
// Output that is no terminal, a terminal smaller than the screen, and a
// terminal that says TERM=dumb get no escape sequence at all: the screen is
// written once at the end as plain lines of text.
#pragma once

#include "platform/hosted/output.h"
#include "platform/machine.h"

#include <array>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr uint16_t colour_text_segment = 0xB800;

using PageCells = std::array<uint16_t, screen_rows * screen_columns>;

enum class Presentation {
    colour,      // placement and colours
    monochrome,  // placement only (NO_COLOR)
    plain_text,  // no escape sequence; the screen as text at the end
};

// A terminal smaller than the screen (fewer than 80 columns or 25 rows)
// would cut the positioned rows off or scroll them into each other: it gets
// the screen as plain text at the end, as output that is no terminal does,
// but with the PC's glyphs as a terminal shows them.
enum class OutputKind { terminal, small_terminal, other };

// Where the end of the run leaves the terminal's cursor: at its place on the
// screen, or at the start of a fresh line below it (after an error report,
// so that the shell's prompt does not follow the report on its line).
enum class LineEnd { at_cursor, fresh_line };

Presentation choose_presentation(OutputKind output, const char* term, const char* no_color);

// The select graphic rendition sequence for a PC attribute.
std::string sgr_sequence(uint8_t attribute);

// Rows 1 to the last one holding a non-blank cell, each without its
// trailing blanks and ended by a line feed, in UTF-8.
std::string plain_text(const PageCells& cells);

class Screen {
public:
    Screen(Presentation presentation, OutputKind output, int fd);

    void store(uint16_t segment, uint16_t offset, uint16_t cell);
    uint16_t load(uint16_t segment, uint16_t offset) const;
    platform::CursorState cursor(uint8_t page) const;
    void place_cursor(uint8_t page, uint8_t row, uint8_t column);
    void set_cursor_shape(uint16_t shape);
    // A mode set: page 0 blank in 07h, the cursor home with the usual shape.
    void reset();
    // A character written at the system's cursor, before the console starts.
    void teletype(uint8_t character);

    // Around a child program: the terminal in its ordinary modes with the
    // output written, and afterwards nothing assumed about what it shows
    // from the cursor's row down, where the child writes.
    void hand_over();
    void take_back();

    // The end of the run: the terminal given back, the cursor at its place
    // (or on a fresh line) and shown; for plain output the screen as text,
    // each row ended by a line feed.
    void finish(LineEnd line_end = LineEnd::at_cursor);

    PageCells page_cells() const;

private:
    bool escapes() const { return presentation_ != Presentation::plain_text; }
    void hold_terminal();
    // The cells stored since the last time that differ from what the
    // terminal was sent.
    void send_changes();
    [[nodiscard]] uint16_t page_cell(int index) const;
    [[nodiscard]] bool shown_differently(int index) const;
    [[nodiscard]] bool blank_in(int first, int end, uint8_t attribute) const;
    // A cell that a child may have written over, with only blanks of its
    // attribute from it to the end of the screen or of its row, repainted by
    // erasing them all: returns the index after the last one erased (index
    // itself when there were none).
    [[nodiscard]] int erase_blank_rest(int index);
    void erase(int index, std::string_view erase_sequence, int end);
    void emit_cell(int index);
    void emit_cursor_place();
    void emit(std::string_view text);

    Presentation presentation_;
    OutputKind output_kind_;
    OutputBuffer out_;
    // B000:0000 to B000:FFFF, the text video memory of every adapter.
    std::vector<uint8_t> video_memory_;
    platform::CursorState cursor_ { 0, 0, 0x0607 };
    // The terminal's own state as the screen last left it: the cell written
    // last (the next one on the same row needs no placement) and the
    // attribute in force (-1: unknown).
    int last_row_ = -1;
    int last_column_ = -1;
    int attribute_in_force_ = -1;
    // What each cell of page 0 was last sent as: a cell, or not yet sent,
    // or unknown (a child may have written over it since).
    static constexpr int32_t never_sent = -2;
    static constexpr int32_t unknown = -1;
    std::vector<int32_t> sent_;
    // The cells stored since the changes were last sent, and their range.
    std::vector<uint8_t> changed_;
    int changed_first_ = screen_rows * screen_columns;
    int changed_last_ = -1;
    std::string scratch_;
};

// What the screen has done to the terminal, kept where a signal handler can read it.
struct TerminalState {
    // Escape sequences have been written: the terminal may need its modes back.
    volatile sig_atomic_t touched = 0;
    // The terminal is in the screen's modes (line wrapping off).
    volatile sig_atomic_t held = 0;
    volatile sig_atomic_t cursor_hidden = 0;
    // Set when something else has used the terminal in between (a stop with
    // Ctrl-Z): colours and the cursor's place are no longer known.
    volatile sig_atomic_t disturbed = 0;
    // Where the screen writes.
    volatile sig_atomic_t descriptor = 1;
};

extern TerminalState terminal_state;

// The process's screen, made by start_screen.
Screen& screen();
void start_screen(Presentation presentation, OutputKind output, int fd);

}  // namespace host
