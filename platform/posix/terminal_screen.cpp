#include "platform/posix/terminal_screen.h"

#include "platform/hosted/cp437.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace host {

TerminalState terminal_state;

namespace {

constexpr uint16_t cursor_hidden_bit = 0x2000;

constexpr char colours_off[] = "\x1b[0m";
constexpr char wrapping_off[] = "\x1b[?7l";
constexpr char wrapping_on[] = "\x1b[?7h";
constexpr char cursor_off[] = "\x1b[?25l";
constexpr char cursor_on[] = "\x1b[?25h";
constexpr char new_line[] = "\r\n";
// Erase in display, all of it (ED 2); ED 3 would wipe the scrollback too.
constexpr char clear_whole_terminal[] = "\x1b[2J";
// Erase from the cursor to the end of the display (ED 0) and of the line
// (EL 0), in the colours in force.
constexpr char erase_below[] = "\x1b[J";
constexpr char erase_rest_of_line[] = "\x1b[K";

// The PC numbers its colours blue = 1, green = 2, red = 4; ECMA-48 numbers
// them red = 1, green = 2, blue = 4.
int terminal_colour(int pc_colour)
{
    return (pc_colour & 0x02) | ((pc_colour & 0x01) << 2) | ((pc_colour & 0x04) >> 2);
}

// Cursor placement (CUP), 1-based, kept on the 80 by 25 screen.
void append_placement(std::string& out, int row, int column)
{
    row = row < 0 ? 0 : (row >= screen_rows ? screen_rows - 1 : row);
    column = column < 0 ? 0 : (column >= screen_columns ? screen_columns - 1 : column);
    out += "\x1b[";
    out += std::to_string(row + 1);
    out += ';';
    out += std::to_string(column + 1);
    out += 'H';
}

// The model's changes as ECMA-48 text, collected in the model's output
// buffer, which is written when the cursor changes, before a child program
// starts and at the end.
class TerminalRenderer final : public ScreenRenderer {
public:
    explicit TerminalRenderer(Presentation presentation)
        : presentation_(presentation)
        , sent_(page_cell_count, never_sent)
        , changed_(page_cell_count, 0)
    {
    }

    void cells_stored(Screen& model, int first, int last) override;
    void cursor_placed(Screen& model) override;
    void cursor_shaped(Screen& model) override;
    void before_teletype(Screen& model) override { send_changes(model); }
    void hand_over(Screen& model) override;
    void take_back(Screen& model) override;
    void finish(Screen& model, LineEnd line_end) override;

private:
    void hold_terminal(Screen& model);
    // The cells stored since the last time that differ from what the
    // terminal was sent.
    void send_changes(Screen& model);
    [[nodiscard]] bool shown_differently(const Screen& model, int index) const;
    [[nodiscard]] bool blank_in(const Screen& model, int first, int end, uint8_t attribute) const;
    // A cell that a child may have written over, with only blanks of its
    // attribute from it to the end of the screen or of its row, repainted by
    // erasing them all: returns the index after the last one erased (index
    // itself when there were none).
    [[nodiscard]] int erase_blank_rest(Screen& model, int index);
    void erase(Screen& model, int index, std::string_view erase_sequence, int end);
    // Sends the cell at index and those after it on its row that are to be
    // sent and need no placement, colours or erasure of their own: returns
    // the index after the last one sent.
    [[nodiscard]] int emit_run(Screen& model, int index);
    [[nodiscard]] bool follows_in_run(const Screen& model, int index, uint8_t attribute) const;
    // Begins the text for the cell at index: its placement unless it follows
    // on from the last, and its colours unless they are in force.
    void start_at(Screen& model, int index);
    void emit_cursor_place(Screen& model);

    Presentation presentation_;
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
    int changed_first_ = page_cell_count;
    int changed_last_ = -1;
    std::string scratch_;
};

void TerminalRenderer::cells_stored(Screen&, int first, int last)
{
    std::fill(changed_.begin() + first, changed_.begin() + last + 1, 1);
    changed_first_ = std::min(changed_first_, first);
    changed_last_ = std::max(changed_last_, last);
}

void TerminalRenderer::cursor_placed(Screen& model)
{
    send_changes(model);
    hold_terminal(model);
    emit_cursor_place(model);
    model.output().flush();
}

void TerminalRenderer::cursor_shaped(Screen& model)
{
    send_changes(model);
    hold_terminal(model);
    const bool hidden = (model.cursor(0).shape & cursor_hidden_bit) != 0;
    model.output().put(hidden ? cursor_off : cursor_on);
    terminal_state.cursor_hidden = hidden ? 1 : 0;
    model.output().flush();
}

void TerminalRenderer::hand_over(Screen& model)
{
    send_changes(model);
    if (terminal_state.touched) {
        if (presentation_ == Presentation::colour) {
            model.output().put(colours_off);
        }
        model.output().put(wrapping_on);
        terminal_state.held = 0;
        attribute_in_force_ = -1;
    }
}

void TerminalRenderer::take_back(Screen& model)
{
    // The child may have moved the cursor and changed colours, and written
    // from the cursor's row on.
    last_row_ = -1;
    attribute_in_force_ = -1;
    for (int index = model.cursor(0).row * screen_columns; index < page_cell_count; ++index) {
        sent_[index] = sent_[index] == never_sent ? never_sent : unknown;
    }
}

void TerminalRenderer::finish(Screen& model, LineEnd line_end)
{
    send_changes(model);
    if (terminal_state.touched) {
        if (presentation_ == Presentation::colour) {
            model.output().put(colours_off);
        }
        model.output().put(wrapping_on);
        emit_cursor_place(model);
        model.output().put(cursor_on);
        if (line_end == LineEnd::fresh_line && model.cursor(0).column != 0) {
            model.output().put(new_line);
        }
        terminal_state.held = 0;
        terminal_state.cursor_hidden = 0;
    }
    model.output().flush();
}

void TerminalRenderer::send_changes(Screen& model)
{
    if (changed_last_ < changed_first_) {
        return;
    }
    for (int index = changed_first_; index <= changed_last_;) {
        if (!changed_[index] || !shown_differently(model, index)) {
            ++index;
        } else if (const int erased_up_to = erase_blank_rest(model, index); erased_up_to > index) {
            index = erased_up_to;
        } else {
            index = emit_run(model, index);
        }
    }
    std::fill(changed_.begin() + changed_first_, changed_.begin() + changed_last_ + 1, 0);
    changed_first_ = page_cell_count;
    changed_last_ = -1;
}

bool TerminalRenderer::shown_differently(const Screen& model, int index) const
{
    const int32_t sent = sent_[index];
    if (sent < 0) {
        return true;
    }
    const uint16_t cell = model.page_cell(index);
    // Without colours only the character shows.
    return presentation_ == Presentation::colour ? sent != cell : (sent & 0xFF) != (cell & 0xFF);
}

bool TerminalRenderer::blank_in(const Screen& model, int first, int end, uint8_t attribute) const
{
    for (int index = first; index < end; ++index) {
        const uint16_t cell = model.page_cell(index);
        if (!blank_character(cell & 0xFF) || (presentation_ == Presentation::colour && (cell >> 8) != attribute)) {
            return false;
        }
    }
    return true;
}

int TerminalRenderer::erase_blank_rest(Screen& model, int index)
{
    // Only what a child may have written over: the first paint sets every
    // cell itself, whatever colours the terminal erases in.
    if (sent_[index] != unknown || !blank_character(model.page_cell(index) & 0xFF)) {
        return index;
    }
    const uint8_t attribute = model.page_cell(index) >> 8;
    if (blank_in(model, index, page_cell_count, attribute)) {
        erase(model, index, erase_below, page_cell_count);
        return page_cell_count;
    }
    const int row_end = (index / screen_columns + 1) * screen_columns;
    if (blank_in(model, index, row_end, attribute)) {
        erase(model, index, erase_rest_of_line, row_end);
        return row_end;
    }
    return index;
}

void TerminalRenderer::erase(Screen& model, int index, std::string_view erase_sequence, int end)
{
    start_at(model, index);
    scratch_ += erase_sequence;
    model.output().put(scratch_);
    // The cursor stays where the erasure began.
    last_column_ = index % screen_columns - 1;
    for (int erased = index; erased < end; ++erased) {
        sent_[erased] = model.page_cell(erased);
    }
}

void TerminalRenderer::start_at(Screen& model, int index)
{
    hold_terminal(model);
    const int row = index / screen_columns;
    const int column = index % screen_columns;
    const uint8_t attribute = model.page_cell(index) >> 8;
    scratch_.clear();
    if (row != last_row_ || column != last_column_ + 1) {
        append_placement(scratch_, row, column);
    }
    if (presentation_ == Presentation::colour && attribute != attribute_in_force_) {
        scratch_ += sgr_sequence(attribute);
        attribute_in_force_ = attribute;
    }
    last_row_ = row;
    last_column_ = column;
}

void TerminalRenderer::hold_terminal(Screen& model)
{
    // The video memory starts blank. The first escape sequence clears the
    // whole terminal to match it, however large the window: the screen's
    // 80 by 25 cells cover only its top left corner.
    if (!terminal_state.touched) {
        model.output().put(clear_whole_terminal);
    }
    terminal_state.touched = 1;
    if (terminal_state.disturbed) {
        terminal_state.disturbed = 0;
        last_row_ = -1;
        attribute_in_force_ = -1;
    }
    if (!terminal_state.held) {
        // Without line wrapping, a window narrower than 80 columns cuts the
        // rows off instead of scrolling the screen away.
        model.output().put(wrapping_off);
        terminal_state.held = 1;
    }
}

int TerminalRenderer::emit_run(Screen& model, int index)
{
    start_at(model, index);
    model.output().put(scratch_);
    const uint8_t attribute = model.page_cell(index) >> 8;
    const int end = std::min((index / screen_columns + 1) * screen_columns, changed_last_ + 1);
    char glyphs[screen_columns * longest_cp437_utf8];
    std::size_t size = 0;
    int at = index;
    do {
        const uint16_t cell = model.page_cell(at);
        size = put_cp437_utf8(glyphs, size, cell & 0xFF);
        sent_[at] = cell;
        ++at;
    } while (at < end && follows_in_run(model, at, attribute));
    model.output().put(std::string_view(glyphs, size));
    last_column_ = (at - 1) % screen_columns;
    return at;
}

bool TerminalRenderer::follows_in_run(const Screen& model, int index, uint8_t attribute) const
{
    if (!changed_[index] || !shown_differently(model, index) || terminal_state.disturbed) {
        return false;
    }
    const uint16_t cell = model.page_cell(index);
    // A blank a child may have written over is the start of an erasure.
    if (sent_[index] == unknown && blank_character(cell & 0xFF)) {
        return false;
    }
    return presentation_ != Presentation::colour || (cell >> 8) == attribute;
}

void TerminalRenderer::emit_cursor_place(Screen& model)
{
    const platform::CursorState cursor = model.cursor(0);
    scratch_.clear();
    append_placement(scratch_, cursor.row, cursor.column);
    model.output().put(scratch_);
    // A cell written at the cursor's place needs no placement of its own.
    last_row_ = cursor.row;
    last_column_ = cursor.column - 1;
}

}  // namespace

Presentation choose_presentation(OutputKind output, const char* term, const char* no_color)
{
    if (output != OutputKind::terminal) {
        return Presentation::plain_text;
    }
    if (term != nullptr && std::strcmp(term, "dumb") == 0) {
        return Presentation::plain_text;
    }
    if (no_color != nullptr && no_color[0] != '\0') {
        return Presentation::monochrome;
    }
    return Presentation::colour;
}

std::string sgr_sequence(uint8_t attribute)
{
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    std::string out = "\x1b[0;";
    out += std::to_string((foreground < 8 ? 30 : 90) + terminal_colour(foreground & 0x07));
    out += ';';
    out += std::to_string(40 + terminal_colour(background));
    if (attribute & 0x80) {
        out += ";5";
    }
    out += 'm';
    return out;
}

Screen terminal_screen(Presentation presentation, OutputKind output, int fd)
{
    terminal_state.descriptor = fd;
    if (presentation == Presentation::plain_text) {
        return Screen(output, fd, nullptr);
    }
    return Screen(output, fd, std::make_unique<TerminalRenderer>(presentation));
}

void start_screen(Presentation presentation, OutputKind output, int fd)
{
    start_screen(std::make_unique<Screen>(terminal_screen(presentation, output, fd)));
}

}  // namespace host
