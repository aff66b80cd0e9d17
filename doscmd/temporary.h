// The file that COPY writes before it puts it in the destination's place.
//
// Where the file system allows it, the file has no name while it is
// written: a doscmd killed outright (SIGKILL) leaves nothing behind, and the
// file gets a name only once it is whole and on the disk. Elsewhere it is a
// named file beside the destination, which an ending signal removes (see
// signals.h) and which a later COPY into that folder removes when its
// process has gone (see leftovers.h).
#pragma once

#include "doscmd/descriptor.h"
#include "doscmd/path.h"
#include "doscmd/result.h"
#include "doscmd/text.h"

namespace doscmd {

enum class Naming {
    unnamed,  // named only when whole
    named,    // named beside the destination from the start
};

struct Temporary {
    Naming naming;
    // The named file; for an unnamed one, the name it takes for the moment
    // of a rename over an existing destination.
    Path path;
    Descriptor file;
};

// A new file for folder's destination that nobody else has opened, after
// the leftovers of killed doscmds in folder are removed. A named file's path
// is recorded for the ending signals first.
Result<Temporary> create_temporary(Text folder);

// Puts the filled temporary file, flushed to the disk and still open, at
// destination_path, or removes it when filling or naming failed; either way
// no ending signal has it to remove after.
Result<Done> settle(Temporary& temporary, const Result<Done>& filled, const char* destination_path);

}  // namespace doscmd
