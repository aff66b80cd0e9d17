// The command tail: the text behind the program's name on the command line.
#pragma once

#include "base/text.h"

#include <stdint.h>

namespace process {

// The text behind the program's name on the command line, read afresh from
// the PSP on every call: leading blanks skipped (a tab ends the skipping),
// nothing else changed. It lives in a buffer of the service's own that the
// next call reuses.
base::Text command_tail();

}  // namespace process
