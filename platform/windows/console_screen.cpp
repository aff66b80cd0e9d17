#include "platform/windows/console_screen.h"

namespace host {
namespace {

constexpr uint16_t cursor_hidden_bit = 0x2000;
constexpr WCHAR blank = L' ';
constexpr WORD light_grey_on_black = 0x07;

SHORT clamped(int value, SHORT low, SHORT high)
{
    return static_cast<SHORT>(value < low ? low : (value > high ? high : value));
}

}  // namespace

ConsoleScreen::ConsoleScreen(HANDLE output, const CONSOLE_SCREEN_BUFFER_INFO& buffer, Colouring colouring)
    : output_(output)
    , window_(buffer.srWindow)
    , buffer_width_(buffer.dwSize.X)
    , colouring_(colouring)
{
}

void ConsoleScreen::changed(int first, int last)
{
    const int first_row = first / screen_columns;
    const int last_row = last / screen_columns;
    first_changed_ = first_row < first_changed_ ? first_row : first_changed_;
    last_changed_ = last_row > last_changed_ ? last_row : last_changed_;
}

// One call for the rows from the first changed to the last: the whole screen
// after a mode set, a single row after a line of text.
void ConsoleScreen::write_changes(const PageCells& page)
{
    clear_window_once();
    if (last_changed_ < first_changed_) {
        return;
    }
    CHAR_INFO cells[screen_rows * screen_columns];
    console_cells(page, first_changed_, last_changed_, colouring_, cells);
    const int rows = last_changed_ - first_changed_ + 1;
    SMALL_RECT region { window_.Left, static_cast<SHORT>(window_.Top + first_changed_),
        static_cast<SHORT>(window_.Left + screen_columns - 1), static_cast<SHORT>(window_.Top + last_changed_) };
    WriteConsoleOutputW(output_, cells, COORD { screen_columns, static_cast<SHORT>(rows) }, COORD { 0, 0 }, &region);
    first_changed_ = screen_rows;
    last_changed_ = -1;
}

void ConsoleScreen::show_cursor(platform::CursorState cursor)
{
    clear_window_once();
    SetConsoleCursorPosition(output_, place_of(cursor.row, cursor.column));
    CONSOLE_CURSOR_INFO info {};
    if (GetConsoleCursorInfo(output_, &info)) {
        info.bVisible = (cursor.shape & cursor_hidden_bit) == 0;
        SetConsoleCursorInfo(output_, &info);
    }
}

void ConsoleScreen::finish(const PageCells& page, platform::CursorState cursor, LineEnd line_end)
{
    write_changes(page);
    int row = cursor.row;
    int column = cursor.column;
    if (line_end == LineEnd::fresh_line && column != 0) {
        ++row;
        column = 0;
    }
    SetConsoleCursorPosition(output_, place_of(row, column));
    give_back_console_state();
}

// The screen's 80 by 25 cells cover only the top left corner of a larger
// window: the whole window is cleared first, as the terminal is. A window as
// wide as the buffer is one run of cells; a narrower one is cleared row by row.
void ConsoleScreen::clear_window_once()
{
    if (cleared_) {
        return;
    }
    cleared_ = true;
    const DWORD width = static_cast<DWORD>(window_.Right - window_.Left + 1);
    const DWORD height = static_cast<DWORD>(window_.Bottom - window_.Top + 1);
    const bool whole_rows = window_.Left == 0 && static_cast<SHORT>(width) == buffer_width_;
    const DWORD run = whole_rows ? width * height : width;
    for (SHORT row = window_.Top; row <= window_.Bottom; row = whole_rows ? window_.Bottom + 1 : row + 1) {
        DWORD written = 0;
        FillConsoleOutputCharacterW(output_, blank, run, COORD { window_.Left, row }, &written);
        FillConsoleOutputAttribute(output_, light_grey_on_black, run, COORD { window_.Left, row }, &written);
    }
}

COORD ConsoleScreen::place_of(int row, int column) const
{
    return COORD { clamped(window_.Left + column, window_.Left, window_.Right),
        clamped(window_.Top + row, window_.Top, window_.Bottom) };
}

}  // namespace host
