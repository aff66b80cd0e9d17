// DOS names on a case-sensitive file system: a name finds an existing file
// whatever the case of its letters; a name that finds nothing stays as written.
// As on DOS, the dots and blanks at the end of a name are not part of it, and
// the device names mean devices in every folder.
#pragma once

#include "doscmd/files/kind.h"
#include "doscmd/text/result.h"
#include "doscmd/text/text.h"
#include "doscmd/text/text_buffer.h"

#include <limits.h>

namespace doscmd {

// A path too long for the buffer keeps its first PATH_MAX bytes: a length
// that the system refuses with ENAMETOOLONG, as it would the whole path.
using Path = TextBuffer<PATH_MAX>;

inline Path path_of(Text text)
{
    Path path;
    path.append(text);
    return path;
}

inline Path joined(Text left, Text right)
{
    Path path = path_of(left);
    path.append(right);
    return path;
}

struct HostName {
    Path path;
    Kind kind = Kind::missing;
    Entry entry = Entry::plain;
};

// The host path for a DOS name; both "\" and "/" separate folders.
Result<HostName> find_name(Text dos_name);

}  // namespace doscmd
