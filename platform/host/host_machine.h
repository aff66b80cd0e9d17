// Setting up the POSIX host as the machine the core runs on.
#pragma once

#include <stdint.h>

namespace host {

// The number of the error report written, 0 while there is none.
extern uint16_t reported_error;

// Takes the game folder's lock, builds the PSP's command tail from the
// arguments, the environment block from envp (with COMSPEC naming the
// doscmd beside the program when envp has none), and the screen on standard
// output, and installs the signal handlers. Called once, before the core
// starts.
void start_machine(int argc, char** argv, char** envp);

}  // namespace host
