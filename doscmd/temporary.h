// The file that COPY writes beside its destination before it puts it in the
// destination's place; an ending signal removes it (see signals.h).
#pragma once

#include "doscmd/descriptor.h"
#include "doscmd/path.h"
#include "doscmd/result.h"
#include "doscmd/text.h"

namespace doscmd {

struct Temporary {
    Path path;
    Descriptor file;
};

// A new file in folder that nobody else has opened, with its path recorded
// for the ending signals first.
Result<Temporary> create_temporary(Text folder);

// Puts the filled temporary file at destination_path, or removes it when
// filling or renaming failed; either way no ending signal has it to remove after.
Result<Done> settle(const Temporary& temporary, const Result<Done>& filled, const char* destination_path);

}  // namespace doscmd
