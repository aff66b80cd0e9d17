// DOS's codes (contracts/dos_errors.h) under the hosted back-ends' own
// namespace, by which they answer the core's calls.
#pragma once

#include "contracts/dos_errors.h"

namespace host {

using platform::CriticalErrorCode;
using platform::DosError;
using enum platform::CriticalErrorCode;
using enum platform::DosError;

}  // namespace host
