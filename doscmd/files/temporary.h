// The file that COPY writes before it puts it in the destination's place.
//
// Where the file system allows it, the file has no name while it is
// written: a doscmd killed outright (SIGKILL) leaves nothing behind, and the
// file gets a name only once it is whole and on the disk. Elsewhere it is a
// named file beside the destination, which an ending signal removes (see
// signals.h) and which a later COPY onto that destination removes when its
// writer has gone (see leftovers.h).
#pragma once

#include "doscmd/files/descriptor.h"
#include "doscmd/files/names.h"
#include "doscmd/text/result.h"
#include "doscmd/text/text.h"

#include <sys/types.h>

namespace doscmd {

enum class Naming {
    unnamed,  // named only when whole
    named,    // named beside the destination from the start
};

struct Temporary {
    Naming naming = Naming::unnamed;
    Descriptor file;
    mode_t permissions = 0;  // those it was made with, before the umask
    // The named file; for an unnamed one, nothing until it takes a temporary
    // name for the moment of a rename over an existing destination. While
    // the file is made, it holds the paths that the making looks at, so that
    // no other large buffer is needed.
    Path path;
};

// Makes temporary a new file for destination_path that nobody else has
// opened, with the given permissions less the umask, after the leftovers of
// killed doscmds at the destination's temporary names are removed. A named
// file's path is recorded for the ending signals first.
Result<Done> create_temporary(Text destination_path, mode_t permissions, Temporary& temporary);

// Puts the filled temporary file, flushed to the disk and still open, at
// destination_path, or removes it when filling or naming failed; either way
// no ending signal has it to remove after.
Result<Done> settle(Temporary& temporary, const Result<Done>& filled, const char* destination_path);

}  // namespace doscmd
