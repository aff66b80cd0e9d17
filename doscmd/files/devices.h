// The DOS device names, which mean devices in every folder.
#pragma once

#include "doscmd/files/kind.h"
#include "doscmd/text/text.h"

namespace doscmd {

// The device that the last part of a name means, in any case, with or
// without an extension and a closing ":" (NUL, nul.txt, Com1:), or
// Kind::missing for a name that is no device.
Kind device_kind(Text part);

}  // namespace doscmd
