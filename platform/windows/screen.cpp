#include "platform/windows/screen.h"

#include "platform/hosted/screen_updates.h"
#include "platform/windows/console_screen.h"

#include <windows.h>

#include <memory>

namespace host::windows_screen {
namespace {

constexpr int standard_output_descriptor = 1;
constexpr uint32_t page_zero_base = 0xB8000;
constexpr uint32_t page_zero_end = page_zero_base + 2 * screen_rows * screen_columns;

std::unique_ptr<ConsoleScreen> console;

void show_cursor()
{
    if (console) {
        console->write_changes(screen().page_cells());
        console->show_cursor(screen().cursor(0));
    }
}

}  // namespace

void start(const char* no_color)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    CONSOLE_SCREEN_BUFFER_INFO buffer {};
    const bool is_console = GetConsoleMode(output, &mode) && GetConsoleScreenBufferInfo(output, &buffer);
    start_screen(
        Presentation::plain_text, is_console ? OutputKind::terminal : OutputKind::other, standard_output_descriptor);
    if (!is_console) {
        return;
    }
    const Colouring colouring = no_color != nullptr && no_color[0] != '\0' ? Colouring::monochrome : Colouring::colour;
    keep_console_state(output);
    console = std::make_unique<ConsoleScreen>(output, buffer, colouring);
}

void hand_over()
{
    if (console) {
        console->write_changes(screen().page_cells());
    }
    screen().hand_over();
}

void finish(LineEnd line_end)
{
    if (!console) {
        // Redirected, the transcript is Windows text, as the help is.
        screen().finish(line_end, "\r\n");
        return;
    }
    console->finish(screen().page_cells(), screen().cursor(0), line_end);
}

}  // namespace host::windows_screen

// The screen model's changes, marked for the console to show at its next
// write.
namespace host::screen_updates {

// An odd address changes two cells.
void store(uint16_t segment, uint16_t offset, uint16_t cell)
{
    host::screen().store(segment, offset, cell);
    const uint32_t linear = static_cast<uint32_t>(segment) * 16 + offset;
    if (windows_screen::console && linear + 1 >= windows_screen::page_zero_base
        && linear < windows_screen::page_zero_end) {
        const uint32_t first
            = linear < windows_screen::page_zero_base ? 0 : (linear - windows_screen::page_zero_base) / 2;
        const uint32_t last = (linear + 1 - windows_screen::page_zero_base) / 2;
        const uint32_t last_cell = screen_rows * screen_columns - 1;
        windows_screen::console->changed(
            static_cast<int>(first), static_cast<int>(last < last_cell ? last : last_cell));
    }
}

void reset()
{
    host::screen().reset();
    if (windows_screen::console) {
        windows_screen::console->changed(0, screen_rows * screen_columns - 1);
    }
    windows_screen::show_cursor();
}

void place_cursor(uint8_t page, uint8_t row, uint8_t column)
{
    host::screen().place_cursor(page, row, column);
    if (page == 0) {
        windows_screen::show_cursor();
    }
}

void set_cursor_shape(uint16_t shape)
{
    host::screen().set_cursor_shape(shape);
    windows_screen::show_cursor();
}

}  // namespace host::screen_updates
