// The names of the current folder that the program which started doscmd
// found, while it held the folder's lock, to stand there in no other
// spelling than as written (contracts/critical_channel.h): such a name,
// when it is missing, is taken as written without listing the folder.
#pragma once

#include "doscmd/text/text.h"

namespace doscmd {

// Takes the names from the value of DOSCMD_ONE_SPELLING (null when unset).
void take_names_in_one_spelling(const char* names);

// Whether part, a name of the current folder, is one of them as written.
[[nodiscard]] bool known_in_one_spelling(Text part);

}  // namespace doscmd
