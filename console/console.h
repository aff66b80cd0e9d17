// The text console: a model of the PC text screen, a print position and a
// current attribute, carried straight into video memory. Rows and columns
// are counted from 1 at the top left.
#pragma once

#include "base/text.h"

#include <stdint.h>

namespace console {

constexpr int16_t screen_rows = 25;

// An argument that a call may leave out.
struct Argument {
    bool given;
    int16_t value;
};

constexpr Argument omitted { false, 0 };
constexpr Argument given(int16_t value)
{
    return Argument { true, value };
}

// What the machine survey finds out for the console: the display adapter and
// whether cell stores must wait for the horizontal retrace.
void console_survey();

void console_start();
void clear_screen();
void set_colour(Argument foreground, Argument background = omitted, Argument border = omitted);
void set_cursor(Argument row, Argument column);

// How a text that does not fit in the rest of the row is placed.
enum class Overflow : uint8_t {
    start_on_fresh_line,   // the console's own rule
    continue_on_next_row,  // the error report's pieces
};

void write_text(base::Text text, Overflow overflow = Overflow::start_on_fresh_line);
void end_line();

void console_hand_over();
void console_take_back();
void console_finish();

// The console's state, for the process frame and for tests.
struct Position {
    int16_t row;
    int16_t column;
};

Position print_position();
uint8_t current_attribute();
void set_attribute(uint8_t attribute);
int16_t screen_width();
bool snow_avoidance();
uint16_t start_cursor_shape();

}  // namespace console
