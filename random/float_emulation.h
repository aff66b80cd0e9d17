// The coprocessor's operations that the draw needs, carried out in integer
// arithmetic for a PC that has no coprocessor. Each operation gives exactly
// the IEEE double (or single) result of the coprocessor, rounded to nearest
// with ties to even, and reports the IEEE exceptions it raised, with the
// meaning and signatures of the fpu_* functions of platform/machine.h.
//
// The code is written for 16-bit code: every operation goes through one
// rounding and packing step, and 64-bit values are only added, compared,
// masked and shifted by a constant or one bit at a time (multiplication too
// is shift and add), which the processor does in a few instructions, so that
// the DOS build is small and needs no helper library.
#pragma once

#include "platform/machine.h"

namespace float_emulation {

platform::FpuFromInt32 from_int32;
platform::FpuTwoOperands multiply;
platform::FpuTwoOperands add;
platform::FpuOneOperand floor;
platform::FpuStoreInt16 store_int16;
platform::FpuToSingle to_single;

}  // namespace float_emulation
