// The files that COPY and TYPE read from.
#pragma once

#include "doscmd/files/descriptor.h"
#include "doscmd/files/names.h"
#include "doscmd/text/result.h"

namespace doscmd {

// NUL reads as an empty file, as on DOS; a device with nothing behind it,
// and a host file that is not a regular one, are refused.
Result<Descriptor> open_source(const HostName& source);

}  // namespace doscmd
