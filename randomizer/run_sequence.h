// The utility itself, the top layer of the core: its statements, from
// program_start to program_end, with the screen's layout and the draw. It
// builds on the process frame (process/), the console, the random numbers
// and base/; nothing of the core includes it, and only a program's entry
// point starts it.
//
// The utility's statements, from program_start to program_end.
#pragma once

namespace randomizer {

void run_sequence();

}  // namespace randomizer
