// Moving bytes between files through one buffer of a fixed size; each
// failure reported where it is a critical one and given its DOS message.
#pragma once

#include "doscmd/descriptor.h"
#include "doscmd/result.h"
#include "doscmd/text.h"

namespace doscmd {

// The next bytes of file, nothing at its end. They stay in the buffer until
// the next read.
Result<Text> read_chunk(const Descriptor& file);

Result<Done> write_all(int descriptor, Text bytes);

// Writes the rest of source to destination.
Result<Done> copy_all(const Descriptor& source, int destination);

// Flushes a written file to the disk.
Result<Done> flush_to_disk(const Descriptor& file);

}  // namespace doscmd
