// DOS names on a case-sensitive file system: a name finds an existing file
// whatever the case of its letters; a name that finds nothing stays as written.
// As on DOS, the dots and blanks at the end of a name are not part of it, and
// the device names mean devices in every folder.
#pragma once

#include "doscmd/files/kind.h"
#include "doscmd/files/path.h"
#include "doscmd/text/result.h"
#include "doscmd/text/text.h"

namespace doscmd {

struct HostName {
    Path path;
    Kind kind = Kind::missing;
    Entry entry = Entry::plain;
};

// The host path for a DOS name; both "\" and "/" separate folders.
Result<HostName> find_name(Text dos_name);

}  // namespace doscmd
