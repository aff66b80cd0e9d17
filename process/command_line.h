// Running a command line through the system's command interpreter, the
// program that COMSPEC names.
#pragma once

#include "base/text.h"

namespace process {

// Hands the text (its first 255 bytes) to the interpreter after "/C", lends
// it the memory above the program and the interrupt vectors, and returns when
// it has ended. Raises error 5 without COMSPEC, the error for DOS's code when
// the start is refused, and the error for a critical error met meanwhile.
void run_command_line(base::Text command);

}  // namespace process
