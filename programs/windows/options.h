// The Windows program's answers to the help and version words of
// programs/hosted/options.h.
#pragma once

#include "programs/hosted/options.h"

#include <string>
#include <vector>

namespace programs {

// What the arguments ask for (platform/windows/command_line.h). A word with
// a character beyond ASCII is none of the help and version words; it is
// refused when it starts with - or /.
Request request_of(const std::vector<std::wstring>& arguments);

// Writes the help or the version to standard output, or the refusal of an
// option to standard error. The exit status.
int answer(Request request, const std::vector<std::wstring>& arguments);

}  // namespace programs
