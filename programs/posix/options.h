// The POSIX program's answers to the help and version words of
// programs/hosted/options.h.
#pragma once

#include "programs/hosted/options.h"

namespace programs {

// What the arguments ask for (the program's name, argv[0], not among them).
Request request_of(int argc, char** argv);

// Writes the help or the version to standard output, or the refusal of an
// option to standard error. The exit status.
int answer(Request request, int argc, char** argv);

}  // namespace programs
