// The floating-point unit in use, as a table of its operations: the
// coprocessor reached through the platform's fpu_* functions, or the
// emulation. The start-up chooses it once (choose_float_unit).
#pragma once

#include "platform/machine.h"

namespace random_numbers {

struct FloatOperations {
    platform::FpuFromInt32* from_int32;
    platform::FpuTwoOperands* multiply;
    platform::FpuTwoOperands* add;
    platform::FpuOneOperand* floor;
    platform::FpuStoreInt16* store_int16;
    platform::FpuToSingle* to_single;
    void (*reset)();
    // Until the unit has finished the operations it was given.
    void (*wait)();
};

const FloatOperations& float_operations();

}  // namespace random_numbers
