// The hosted PC's screen on a POSIX terminal: each change of the screen
// model (platform/hosted/screen_model.h) goes out as ECMA-48 text
// (placement, colour, the glyph in UTF-8) when the cursor changes, before a
// child program starts and at the end: only the cells that differ from what
// the terminal was last sent. Output that is no terminal, a terminal smaller
// than the screen, and a terminal that says TERM=dumb get no escape
// sequence at all: the model writes the screen once at the end as plain
// lines of text.
#pragma once

#include "platform/hosted/screen_model.h"

#include <csignal>
#include <cstdint>
#include <string>

namespace host {

enum class Presentation {
    colour,      // placement and colours
    monochrome,  // placement only (NO_COLOR)
    plain_text,  // no escape sequence; the screen as text at the end
};

Presentation choose_presentation(OutputKind output, const char* term, const char* no_color);

// The select graphic rendition sequence for a PC attribute.
std::string sgr_sequence(uint8_t attribute);

// The screen on fd, shown in the presentation's way.
Screen terminal_screen(Presentation presentation, OutputKind output, int fd);
// The process's screen, made so.
void start_screen(Presentation presentation, OutputKind output, int fd);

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

}  // namespace host
