// DOS names on a case-sensitive file system: a name finds an existing file
// whatever the case of its letters; a name that finds nothing stays as written.
// As on DOS, the dots and blanks at the end of a name are not part of it, and
// the device names mean devices in every folder.
#pragma once

#include "doscmd/files/kind.h"
#include "doscmd/files/look_up.h"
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

// The path comes last, so that what is read of a short one lies together.
struct HostName {
    Kind kind = Kind::missing;
    Entry entry = Entry::plain;
    struct stat status = {};  // as in Found, of a file or a folder
    Path path;
};

// Finds the host path for a DOS name, built in found's own buffer; both "\"
// and "/" separate folders. found holds what the name stood for then, from
// one look-up of each part.
Result<Done> find_name(Text dos_name, HostName& found);

}  // namespace doscmd
