// How a hosted system shows the PC's screen: the screen model
// (screen_model.h) calls its renderer at each change (the stored cells as
// runs, told before any other call), and the renderer reads the model's
// cells and cursor when it needs them. The terminal's renderer
// is in platform/posix/, the Windows console's in platform/windows/.
#pragma once

#include "platform/machine.h"

#include <cstdint>

namespace host {

class Screen;

// Where the end of the run leaves the cursor: at its place on the screen,
// or at the start of a fresh line below it (after an error report, so that
// the shell's prompt does not follow the report on its line).
enum class LineEnd { at_cursor, fresh_line };

class ScreenRenderer {
public:
    virtual ~ScreenRenderer() = default;

    // The cells of page 0 from index first to last were stored (a run of
    // stores next to each other, told at once).
    virtual void cells_stored(Screen& screen, int first, int last) = 0;
    virtual void cursor_placed(Screen& screen) = 0;
    virtual void cursor_shaped(Screen& screen) = 0;
    // Before the model writes a character at the system's cursor.
    virtual void before_teletype(Screen& screen) = 0;
    // Around a child program, which writes on the same screen.
    virtual void hand_over(Screen& screen) = 0;
    virtual void take_back(Screen& screen) = 0;
    // The end of the run: the screen shown, the cursor at its place (or on
    // a fresh line) and the system's own state given back.
    virtual void finish(Screen& screen, LineEnd line_end) = 0;
};

}  // namespace host
