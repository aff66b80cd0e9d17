// The floating-point unit in use, as a table of its operations: the
// coprocessor reached through the platform's fpu_* functions, or the
// emulation. The start-up chooses it once (choose_float_unit).
#pragma once

#include "platform/machine.h"

namespace random_numbers {

struct FloatOperations {
    platform::DoubleBits (*from_int32)(int32_t value);
    platform::FpuResult (*multiply)(platform::DoubleBits left, platform::DoubleBits right);
    platform::FpuResult (*add)(platform::DoubleBits left, platform::DoubleBits right);
    platform::FpuResult (*floor)(platform::DoubleBits value);
    platform::FpuInt16Result (*store_int16)(platform::DoubleBits value);
    platform::FpuSingleResult (*to_single)(platform::DoubleBits value);
    void (*reset)();
    // Until the unit has finished the operations it was given.
    void (*wait)();
};

const FloatOperations& float_operations();

}  // namespace random_numbers
