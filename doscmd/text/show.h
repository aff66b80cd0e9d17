// What doscmd shows: DOS messages and the output of its commands on standard
// output, the usage on standard error. A failure to show is not reported.
#pragma once

#include "doscmd/text/text.h"

namespace doscmd {

void show(Text text);
void show_line(Text text);
void show_error(Text text);

}  // namespace doscmd
