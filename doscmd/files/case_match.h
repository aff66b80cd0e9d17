// Finding an entry of a folder by its name in any case.
#pragma once

#include "doscmd/text/result.h"
#include "doscmd/text/text.h"
#include "doscmd/text/text_buffer.h"

#include <limits.h>

namespace doscmd {

using EntryName = TextBuffer<NAME_MAX>;

// The entry of folder ("" for the current one) whose name equals part but for
// case; of several, the one that sorts first, so that the choice does not
// depend on the folder's order. Empty when none matches, or when the folder
// cannot be opened.
Result<EntryName> matching_entry(const char* folder, Text part);

}  // namespace doscmd
