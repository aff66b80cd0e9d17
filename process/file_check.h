// Whether a name in the current folder stands for nothing, a file or a
// folder, asked of DOS without opening anything.
#pragma once

#include "base/text.h"

#include <stdint.h>

namespace process {

enum class FileKind : uint8_t { missing, file, folder };

// The kind of what name (at most 127 bytes) names. DOS's "file not found"
// and "path not found" mean missing; any other refusal raises its error, a
// critical error met meanwhile the error for it, and a longer name error 5.
FileKind file_kind(base::Text name);

}  // namespace process
