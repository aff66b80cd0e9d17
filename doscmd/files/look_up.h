// What is at a host path, seen as DOS sees it.
#pragma once

#include "doscmd/files/kind.h"

namespace doscmd {

struct Found {
    Kind kind;
    Entry entry;
};

// The entry at path, and what it leads to when it is a symbolic link. A
// failure other than the absence of the entry is reported when it is a
// critical one, and the entry counts as missing.
Found look_up(const char* path);

}  // namespace doscmd
