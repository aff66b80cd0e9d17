// Messages on standard output, as DOS's commands show them.
#pragma once

#include <string_view>

namespace doscmd {

// Writes to standard output; a failure to show a message is not reported.
void show(std::string_view text);
void show_line(std::string_view text);

}  // namespace doscmd
