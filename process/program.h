// The frame of the utility's run: its first and last statements, and the
// error report that ends a run early (declared in base/process_upcalls.h,
// defined here).
#pragma once

#include <stdint.h>

namespace process {

// The start-up's part: a new process has run no statement and is not ending.
void program_frame_start();

// The utility's first statement: resets the state of the run. Nothing is
// written on the screen.
void program_start();

// The utility's last statement: gives the screen and the vectors back and
// ends the process with return code 0.
[[noreturn]] void program_end();

// Where the process ends without reaching program_end (DOS ended it on a
// Ctrl-C met in a DOS call): gives the screen and the vectors back if the
// handler set is still installed; while it is lent to a child, or once it
// has been given back, no vector of the set is left pointing into freed
// memory (vectors_mend).
void program_abandoned();

// A whole number as the report shows it: a sign character (a blank for zero
// and positive numbers, "-" for negative ones), the decimal digits, a blank.
constexpr uint16_t number_text_capacity = 13;
struct NumberText {
    char bytes[number_text_capacity];
    uint16_t length;
};
NumberText number_text(int32_t number);

}  // namespace process
