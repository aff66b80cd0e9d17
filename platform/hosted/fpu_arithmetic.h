// The coprocessor's operations carried out with the build machine's own IEEE
// double arithmetic, for the back-ends that run as hosted programs (the
// simulated PC and the hosted PC of platform/hosted/). Same meaning as the
// fpu_* functions of platform/machine.h.
#pragma once

#include "platform/machine.h"

namespace hosted_fpu {

platform::DoubleBits from_int32(int32_t value);
platform::FpuResult multiply(platform::DoubleBits left, platform::DoubleBits right);
platform::FpuResult add(platform::DoubleBits left, platform::DoubleBits right);
platform::FpuResult floor(platform::DoubleBits value);
platform::FpuInt16Result store_int16(platform::DoubleBits value);
platform::FpuSingleResult to_single(platform::DoubleBits value);

}  // namespace hosted_fpu
