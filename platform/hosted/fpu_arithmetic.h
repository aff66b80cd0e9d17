// The coprocessor's operations carried out with the build machine's own IEEE
// double arithmetic, for the back-ends that run as hosted programs (the
// simulated PC and the hosted PC of platform/hosted/). Same meaning and
// signatures as the fpu_* functions of platform/machine.h.
#pragma once

#include "platform/machine.h"

namespace hosted_fpu {

platform::FpuFromInt32 from_int32;
platform::FpuTwoOperands multiply;
platform::FpuTwoOperands add;
platform::FpuOneOperand floor;
platform::FpuStoreInt16 store_int16;
platform::FpuToSingle to_single;

}  // namespace hosted_fpu
