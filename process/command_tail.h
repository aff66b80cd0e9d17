// The command tail and the comparison of texts.
#pragma once

#include "process/text.h"

#include <stdint.h>

namespace process {

// The text behind the program's name on the command line, read afresh from
// the PSP on every call: leading blanks skipped (a tab ends the skipping),
// nothing else changed. It lives in a buffer of the service's own that the
// next call reuses.
Text command_tail();

enum class Comparison : int8_t { less = -1, equal = 0, greater = 1 };

// Byte by byte as unsigned values; when all compared bytes are equal, the
// shorter text is less. Case and blanks count.
Comparison compare_strings(Text left, Text right);

}  // namespace process
