// The buffers that hold a command line, and the longest line they take.
#pragma once

#include "doscmd/text/text.h"
#include "doscmd/text/text_buffer.h"

#include <stddef.h>

namespace doscmd {

// Room for thousands of nested IFs on one line.
inline constexpr size_t line_capacity = 256 * 1024;
inline constexpr Text line_too_long = "Line too long";

using LineText = TextBuffer<line_capacity>;

}  // namespace doscmd
