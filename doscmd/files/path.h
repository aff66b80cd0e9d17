// Host paths in buffers of the longest size the system takes.
#pragma once

#include "doscmd/text/text.h"
#include "doscmd/text/text_buffer.h"

#include <limits.h>

namespace doscmd {

// A path too long for the buffer keeps its first PATH_MAX bytes: a length
// that the system refuses with ENAMETOOLONG, as it would the whole path.
using Path = TextBuffer<PATH_MAX>;

Path path_of(Text text);
Path joined(Text left, Text right);

}  // namespace doscmd
