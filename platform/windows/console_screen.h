// The hosted PC's screen shown in the Windows console through the console
// API: cells written a row or the whole screen per call into the console's
// visible window (whatever the size of its buffer), the cursor placed and
// shown or hidden there. The console's own cursor and colours are given back
// at the end, and on Ctrl-C or Ctrl-Break.
#pragma once

#include "platform/hosted/screen_model.h"
#include "platform/windows/console_cells.h"

#include <windows.h>

#include <cstdint>

namespace host {

class ConsoleScreen {
public:
    // The console behind output, as it stands now.
    ConsoleScreen(HANDLE output, const CONSOLE_SCREEN_BUFFER_INFO& buffer, Colouring colouring);

    // The cells from index first to last of page 0 have changed.
    void changed(int first, int last);
    // Writes the changed rows of page.
    void write_changes(const PageCells& page);
    void show_cursor(platform::CursorState cursor);
    // The end of the run: the changes written, the cursor at its place (or
    // at the start of the row below), the console's cursor and colours back.
    void finish(const PageCells& page, platform::CursorState cursor, LineEnd line_end);

private:
    void clear_window_once();
    COORD place_of(int row, int column) const;

    HANDLE output_;
    SMALL_RECT window_;
    SHORT buffer_width_;
    Colouring colouring_;
    int first_changed_ = screen_rows;
    int last_changed_ = -1;
    bool cleared_ = false;
};

// Keeps the console's cursor and colours as they are now, and gives them
// back when the process is ended by Ctrl-C or Ctrl-Break.
void keep_console_state(HANDLE output);
void give_back_console_state();

}  // namespace host
