// The frame of a hosted process, written once for every hosted system: a
// child program runs with the screen handed to it and taken back after it
// (platform::dos_execute), and the end of the process finishes the screen,
// after an error report with the cursor on a fresh line and a sentence on
// standard error that says what failed (platform::dos_terminate and
// dos_terminate_plain). Each hosted back-end defines, in its dos.cpp, what
// needs the system.
#pragma once

#include <cstdint>

namespace host {

// Starts the program at path with the command text of the argument block
// and waits until it has ended: 0 once it has run (however it ended), or
// DOS's error code for a refused start.
uint16_t run_program(const char* path, const uint8_t* argument_block);

// The interpreter that the sentence names when COMSPEC is not set.
extern const char* const usual_interpreter;

}  // namespace host
