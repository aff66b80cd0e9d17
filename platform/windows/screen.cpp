/*
 * Picks the screen once at start: a console gets a model whose renderer draws through
 * ConsoleScreen, anything else a model without a renderer that ends its lines with CR LF. Stored
 * cells are only marked as changed. A cursor change or a hand-over writes the marked cells out,
 * and finish passes on the page and cursor as they stand.
 */
#include "platform/windows/screen.h"

#include "platform/hosted/screen_model.h"
#include "platform/windows/console_screen.h"

#include <windows.h>

#include <memory>

namespace host::windows_screen {
namespace {

constexpr int standard_output_descriptor = 1;

// The model's changes, marked for the console to show at its next write.
class ConsoleRenderer final : public ScreenRenderer {
public:
    ConsoleRenderer(HANDLE output, const CONSOLE_SCREEN_BUFFER_INFO& buffer, Colouring colouring)
        : console_(output, buffer, colouring)
    {
    }

    void cells_stored(Screen&, int first, int last) override { console_.changed(first, last); }
    void cursor_placed(Screen& model) override { show_cursor(model); }
    void cursor_shaped(Screen& model) override { show_cursor(model); }
    void before_teletype(Screen&) override { }
    void hand_over(Screen& model) override { console_.write_changes(model.page_cells()); }
    void take_back(Screen&) override { }
    void finish(Screen& model, LineEnd line_end) override
    {
        console_.finish(model.page_cells(), model.cursor(0), line_end);
    }

private:
    void show_cursor(const Screen& model)
    {
        // The cells go out first, so that the cursor is placed among text already up to date.
        console_.write_changes(model.page_cells());
        console_.show_cursor(model.cursor(0));
    }

    ConsoleScreen console_;
};

}  // namespace

void start(const char* no_color)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    CONSOLE_SCREEN_BUFFER_INFO buffer {};
    // GetConsoleMode fails on a file or pipe, and the buffer, which the renderer needs, is then
    // not asked for.
    const bool is_console = GetConsoleMode(output, &mode) && GetConsoleScreenBufferInfo(output, &buffer);
    if (!is_console) {
        // Redirected, the transcript is Windows text, as the help is.
        start_screen(std::make_unique<Screen>(OutputKind::other, standard_output_descriptor, nullptr, "\r\n"));
        return;
    }
    // Null is tested before the first character is read. Only emptiness counts, so "0" also gives
    // monochrome.
    const Colouring colouring = no_color != nullptr && no_color[0] != '\0' ? Colouring::monochrome : Colouring::colour;
    keep_console_state(output);
    start_screen(std::make_unique<Screen>(OutputKind::terminal, standard_output_descriptor,
        std::make_unique<ConsoleRenderer>(output, buffer, colouring)));
}

}  // namespace host::windows_screen
