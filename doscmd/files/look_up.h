// What is at a host path, seen as DOS sees it.
#pragma once

#include "doscmd/files/kind.h"

#include <sys/stat.h>

namespace doscmd {

struct Found {
    Kind kind = Kind::missing;
    Entry entry = Entry::plain;
    // Of what the entry leads to, when it is a file or a folder: the one
    // look at it that every check of the same moment shares.
    struct stat status = {};
};

// The entry at path, and what it leads to when it is a symbolic link. A
// failure other than the absence of the entry is reported when it is a
// critical one, and the entry counts as missing.
Found look_up(const char* path);

}  // namespace doscmd
