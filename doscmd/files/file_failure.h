// The DOS messages of failed file operations.
#pragma once

#include "doscmd/files/critical.h"
#include "doscmd/text/result.h"

namespace doscmd {

// The failure of an operation that ended with error_number.
Failure file_failure(int error_number, Access access);

// Reports the failure that errno holds, where it is a critical one, and
// returns its DOS message.
Failure failed(Access access);

}  // namespace doscmd
