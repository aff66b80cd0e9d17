// What the screen's output is on a POSIX system: a terminal that holds the
// 80 by 25 screen, a smaller one, or no terminal.
#pragma once

#include "platform/posix/terminal_screen.h"

namespace host {

// A terminal whose window has fewer than 80 columns or 25 rows is a small
// terminal; one that does not tell its size is taken as large enough.
OutputKind output_kind(int fd);

}  // namespace host
