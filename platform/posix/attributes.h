// DOS's get-attributes call on a POSIX system: how a failed look-up is told.
#pragma once

#include "platform/machine.h"

#include <string>

namespace host {

// The DOS error code for a look-up in folder (host spelling, "" for the
// current one) that failed with errno error: 2 no such file in an existing
// folder, 3 no such path, 5 access denied. Any other errno is a failure of
// the device: it is delivered as critical error 12 (general failure), as
// INT 24h would be, and the call fails with error 1Fh.
platform::AttributesResult attributes_failure(int error, const std::string& folder);

}  // namespace host
