// The coprocessor of a hosted PC: the build machine's IEEE arithmetic.
#include "platform/hosted/fpu_arithmetic.h"
#include "platform/machine.h"

namespace platform {

bool fpu_present()
{
    return true;
}

// The hosted operations keep no state between them: there is nothing to
// reset and nothing to wait for.
void fpu_reset()
{
}

void fpu_wait()
{
}

DoubleBits fpu_from_int32(int32_t value)
{
    return hosted_fpu::from_int32(value);
}

FpuResult fpu_multiply(DoubleBits left, DoubleBits right)
{
    return hosted_fpu::multiply(left, right);
}

FpuResult fpu_add(DoubleBits left, DoubleBits right)
{
    return hosted_fpu::add(left, right);
}

FpuResult fpu_floor(DoubleBits value)
{
    return hosted_fpu::floor(value);
}

FpuInt16Result fpu_store_int16(DoubleBits value)
{
    return hosted_fpu::store_int16(value);
}

FpuSingleResult fpu_to_single(DoubleBits value)
{
    return hosted_fpu::to_single(value);
}

}  // namespace platform
