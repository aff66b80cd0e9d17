#include "platform/hosted/screen_model.h"

#include "platform/hosted/cp437.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace host {

TerminalState terminal_state;

namespace {

constexpr uint32_t video_memory_base = 0xB0000;
constexpr uint32_t video_memory_size = 0x10000;
constexpr uint32_t page_zero_base = 0xB8000;
constexpr uint16_t blank_cell = 0x0720;
constexpr uint16_t usual_cursor_shape = 0x0607;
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
constexpr int page_cell_count = screen_rows * screen_columns;

std::unique_ptr<Screen> process_screen;

// The PC numbers its colours blue = 1, green = 2, red = 4; ECMA-48 numbers
// them red = 1, green = 2, blue = 4.
int terminal_colour(int pc_colour)
{
    return (pc_colour & 0x02) | ((pc_colour & 0x01) << 2) | ((pc_colour & 0x04) >> 2);
}

bool blank(uint8_t character)
{
    return character == ' ' || character == 0;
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

std::string plain_text(const PageCells& cells)
{
    std::string text;
    std::size_t written_up_to = 0;  // the text's length after the last non-blank row
    for (int row = 0; row < screen_rows; ++row) {
        int end = screen_columns;
        while (end > 0 && blank(cells[row * screen_columns + end - 1] & 0xFF)) {
            --end;
        }
        for (int column = 0; column < end; ++column) {
            append_cp437(text, cells[row * screen_columns + column] & 0xFF);
        }
        text += '\n';
        if (end > 0) {
            written_up_to = text.size();
        }
    }
    text.resize(written_up_to);
    return text;
}

Screen::Screen(Presentation presentation, OutputKind output, int fd)
    : presentation_(presentation)
    , output_kind_(output)
    , out_(fd)
    , sent_(page_cell_count, never_sent)
    , changed_(page_cell_count, 0)
{
    terminal_state.descriptor = fd;
    // Blank cells, put in a whole row of 80 at a time.
    constexpr std::size_t row_bytes = 2 * 80;
    uint8_t blank_row[row_bytes];
    for (std::size_t i = 0; i < row_bytes; i += 2) {
        blank_row[i] = blank_cell & 0xFF;
        blank_row[i + 1] = blank_cell >> 8;
    }
    video_memory_.reserve(video_memory_size);
    while (video_memory_.size() + row_bytes <= video_memory_size) {
        video_memory_.insert(video_memory_.end(), blank_row, blank_row + row_bytes);
    }
    video_memory_.insert(video_memory_.end(), blank_row, blank_row + (video_memory_size - video_memory_.size()));
}

void Screen::store(uint16_t segment, uint16_t offset, uint16_t cell)
{
    const uint32_t linear = static_cast<uint32_t>(segment) * 16 + offset;
    if (linear < video_memory_base || linear + 1 >= video_memory_base + video_memory_size) {
        return;
    }
    video_memory_[linear - video_memory_base] = cell & 0xFF;
    video_memory_[linear + 1 - video_memory_base] = cell >> 8;
    if (!escapes() || linear + 1 < page_zero_base) {
        return;
    }
    // An odd address changes two cells.
    const uint32_t first = (linear - page_zero_base) / 2;
    const uint32_t last = (linear + 1 - page_zero_base) / 2;
    for (uint32_t index = first; index <= last && index < page_cell_count; ++index) {
        changed_[index] = 1;
        changed_first_ = std::min(changed_first_, static_cast<int>(index));
        changed_last_ = std::max(changed_last_, static_cast<int>(index));
    }
}

uint16_t Screen::load(uint16_t segment, uint16_t offset) const
{
    const uint32_t linear = static_cast<uint32_t>(segment) * 16 + offset;
    if (linear < video_memory_base || linear + 1 >= video_memory_base + video_memory_size) {
        return 0xFFFF;  // no memory answers there
    }
    return static_cast<uint16_t>(
        video_memory_[linear - video_memory_base] | video_memory_[linear + 1 - video_memory_base] << 8);
}

platform::CursorState Screen::cursor(uint8_t page) const
{
    if (page == 0) {
        return cursor_;
    }
    return platform::CursorState { 0, 0, cursor_.shape };
}

void Screen::place_cursor(uint8_t page, uint8_t row, uint8_t column)
{
    if (page != 0) {
        return;
    }
    cursor_.row = row;
    cursor_.column = column;
    if (!escapes()) {
        return;
    }
    send_changes();
    hold_terminal();
    emit_cursor_place();
    out_.flush();
}

void Screen::set_cursor_shape(uint16_t shape)
{
    cursor_.shape = shape;
    if (!escapes()) {
        return;
    }
    send_changes();
    hold_terminal();
    const bool hidden = (shape & cursor_hidden_bit) != 0;
    emit(hidden ? cursor_off : cursor_on);
    terminal_state.cursor_hidden = hidden ? 1 : 0;
    out_.flush();
}

void Screen::reset()
{
    for (uint32_t i = page_zero_base - video_memory_base; i < video_memory_size; i += 2) {
        video_memory_[i] = blank_cell & 0xFF;
        video_memory_[i + 1] = blank_cell >> 8;
    }
    cursor_ = platform::CursorState { 0, 0, usual_cursor_shape };
    if (!escapes()) {
        return;
    }
    std::fill(changed_.begin(), changed_.end(), 1);
    changed_first_ = 0;
    changed_last_ = page_cell_count - 1;
    send_changes();
    emit_cursor_place();
    set_cursor_shape(usual_cursor_shape);
}

void Screen::teletype(uint8_t character)
{
    // The teletype service acts on bell, backspace, line feed and carriage
    // return; everything else is a glyph.
    const bool control = character == 0x07 || character == 0x08 || character == 0x0A || character == 0x0D;
    if (escapes()) {
        send_changes();
    }
    scratch_.clear();
    if (output_kind_ != OutputKind::other && !control) {
        append_cp437(scratch_, character);
    } else {
        scratch_ += static_cast<char>(character);
    }
    out_.put(scratch_);
}

void Screen::hand_over()
{
    if (escapes()) {
        send_changes();
    }
    if (escapes() && terminal_state.touched) {
        if (presentation_ == Presentation::colour) {
            emit(colours_off);
        }
        emit(wrapping_on);
        terminal_state.held = 0;
        attribute_in_force_ = -1;
    }
    out_.flush();
}

void Screen::take_back()
{
    // The child may have moved the cursor and changed colours, and written
    // from the cursor's row on.
    last_row_ = -1;
    attribute_in_force_ = -1;
    for (int index = cursor_.row * screen_columns; index < page_cell_count; ++index) {
        if (sent_[index] != never_sent) {
            sent_[index] = unknown;
        }
    }
}

void Screen::finish(LineEnd line_end)
{
    if (!escapes()) {
        out_.flush();
        out_.put(plain_text(page_cells()));
        out_.flush();
        return;
    }
    send_changes();
    if (terminal_state.touched) {
        if (presentation_ == Presentation::colour) {
            emit(colours_off);
        }
        emit(wrapping_on);
        emit_cursor_place();
        emit(cursor_on);
        if (line_end == LineEnd::fresh_line && cursor_.column != 0) {
            emit(new_line);
        }
        terminal_state.held = 0;
        terminal_state.cursor_hidden = 0;
    }
    out_.flush();
}

PageCells Screen::page_cells() const
{
    PageCells cells;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const std::size_t at = page_zero_base - video_memory_base + 2 * index;
        cells[index] = static_cast<uint16_t>(video_memory_[at] | video_memory_[at + 1] << 8);
    }
    return cells;
}

void Screen::hold_terminal()
{
    // The video memory starts blank. The first escape sequence clears the
    // whole terminal to match it, however large the window: the screen's
    // 80 by 25 cells cover only its top left corner.
    if (!terminal_state.touched) {
        emit(clear_whole_terminal);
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
        emit(wrapping_off);
        terminal_state.held = 1;
    }
}

void Screen::send_changes()
{
    for (int index = changed_first_; index <= changed_last_; ++index) {
        if (!changed_[index] || !shown_differently(index)) {
            continue;
        }
        if (const int erased_up_to = erase_blank_rest(index); erased_up_to > index) {
            index = erased_up_to - 1;
            continue;
        }
        emit_cell(index);
    }
    std::fill(changed_.begin() + std::min(changed_first_, page_cell_count), changed_.end(), 0);
    changed_first_ = page_cell_count;
    changed_last_ = -1;
}

uint16_t Screen::page_cell(int index) const
{
    const std::size_t at = page_zero_base - video_memory_base + 2 * static_cast<std::size_t>(index);
    return static_cast<uint16_t>(video_memory_[at] | video_memory_[at + 1] << 8);
}

bool Screen::shown_differently(int index) const
{
    const int32_t sent = sent_[index];
    if (sent < 0) {
        return true;
    }
    const uint16_t cell = page_cell(index);
    // Without colours only the character shows.
    return presentation_ == Presentation::colour ? sent != cell : (sent & 0xFF) != (cell & 0xFF);
}

bool Screen::blank_in(int first, int end, uint8_t attribute) const
{
    for (int index = first; index < end; ++index) {
        const uint16_t cell = page_cell(index);
        if (!blank(cell & 0xFF) || (presentation_ == Presentation::colour && (cell >> 8) != attribute)) {
            return false;
        }
    }
    return true;
}

int Screen::erase_blank_rest(int index)
{
    // Only what a child may have written over: the first paint sets every
    // cell itself, whatever colours the terminal erases in.
    if (sent_[index] != unknown || !blank(page_cell(index) & 0xFF)) {
        return index;
    }
    const uint8_t attribute = page_cell(index) >> 8;
    if (blank_in(index, page_cell_count, attribute)) {
        erase(index, erase_below, page_cell_count);
        return page_cell_count;
    }
    const int row_end = (index / screen_columns + 1) * screen_columns;
    if (blank_in(index, row_end, attribute)) {
        erase(index, erase_rest_of_line, row_end);
        return row_end;
    }
    return index;
}

void Screen::erase(int index, std::string_view erase_sequence, int end)
{
    hold_terminal();
    const int row = index / screen_columns;
    const int column = index % screen_columns;
    const uint8_t attribute = page_cell(index) >> 8;
    scratch_.clear();
    if (row != last_row_ || column != last_column_ + 1) {
        append_placement(scratch_, row, column);
    }
    if (presentation_ == Presentation::colour && attribute != attribute_in_force_) {
        scratch_ += sgr_sequence(attribute);
        attribute_in_force_ = attribute;
    }
    scratch_ += erase_sequence;
    out_.put(scratch_);
    // The cursor stays where the erasure began.
    last_row_ = row;
    last_column_ = column - 1;
    for (int erased = index; erased < end; ++erased) {
        sent_[erased] = page_cell(erased);
    }
}

void Screen::emit_cell(int index)
{
    hold_terminal();
    const int row = index / screen_columns;
    const int column = index % screen_columns;
    const std::size_t at = page_zero_base - video_memory_base + 2 * static_cast<std::size_t>(index);
    const uint8_t character = video_memory_[at];
    const uint8_t attribute = video_memory_[at + 1];
    scratch_.clear();
    if (row != last_row_ || column != last_column_ + 1) {
        append_placement(scratch_, row, column);
    }
    if (presentation_ == Presentation::colour && attribute != attribute_in_force_) {
        scratch_ += sgr_sequence(attribute);
        attribute_in_force_ = attribute;
    }
    append_cp437(scratch_, character);
    last_row_ = row;
    last_column_ = column;
    sent_[index] = page_cell(index);
    out_.put(scratch_);
}

void Screen::emit_cursor_place()
{
    scratch_.clear();
    append_placement(scratch_, cursor_.row, cursor_.column);
    out_.put(scratch_);
    // A cell written at the cursor's place needs no placement of its own.
    last_row_ = cursor_.row;
    last_column_ = cursor_.column - 1;
}

void Screen::emit(std::string_view text)
{
    out_.put(text);
}

Screen& screen()
{
    return *process_screen;
}

void start_screen(Presentation presentation, OutputKind output, int fd)
{
    process_screen = std::make_unique<Screen>(presentation, output, fd);
}

}  // namespace host
