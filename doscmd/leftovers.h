// The names of COPY's named temporary files, and the removal of those that a
// doscmd killed outright (SIGKILL, which no handler sees) left behind.
#pragma once

#include "doscmd/text.h"

namespace doscmd {

// A named temporary file is PREFIX, the number of the process that made it,
// a hyphen, its serial in that process, and SUFFIX: .doscmd-4711-1.tmp.
inline constexpr Text temporary_prefix = ".doscmd-";
inline constexpr Text temporary_suffix = ".tmp";

// Removes from folder (empty for the current one) each regular file of
// exactly that name pattern that belongs to this user and whose process is
// gone. Nothing else is touched: another name, another user's file, one of
// a process that still runs (or whose number has been taken again) stays.
// A failure to list or remove is no failure of the command.
void remove_leftover_temporaries(const char* folder);

}  // namespace doscmd
