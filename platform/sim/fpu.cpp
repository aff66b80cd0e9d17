// The numeric coprocessor of the simulated PC. Its arithmetic is the build
// machine's own (platform/hosted/fpu_arithmetic.h); the simulated PC counts the
// operations and fails the test when a program uses a coprocessor that the
// machine does not have.
#include "platform/hosted/fpu_arithmetic.h"
#include "platform/machine.h"
#include "platform/sim/sim_pc.h"

#include <gtest/gtest.h>

namespace sim {

namespace {

void count_operation(const char* name)
{
    Machine& m = machine();
    ++m.fpu_operations;
    if (!m.coprocessor) {
        ADD_FAILURE() << "coprocessor operation " << name << " on a PC without a coprocessor";
    }
}

}  // namespace

}  // namespace sim

namespace platform {

bool fpu_present()
{
    return sim::machine().coprocessor;
}

void fpu_reset()
{
    ++sim::machine().fpu_resets;
}

void fpu_wait()
{
    ++sim::machine().fpu_waits;
}

DoubleBits fpu_from_int32(int32_t value)
{
    sim::count_operation("from_int32");
    return hosted_fpu::from_int32(value);
}

FpuResult fpu_multiply(DoubleBits left, DoubleBits right)
{
    sim::count_operation("multiply");
    return hosted_fpu::multiply(left, right);
}

FpuResult fpu_add(DoubleBits left, DoubleBits right)
{
    sim::count_operation("add");
    return hosted_fpu::add(left, right);
}

FpuResult fpu_floor(DoubleBits value)
{
    sim::count_operation("floor");
    return hosted_fpu::floor(value);
}

FpuInt16Result fpu_store_int16(DoubleBits value)
{
    sim::count_operation("store_int16");
    return hosted_fpu::store_int16(value);
}

FpuSingleResult fpu_to_single(DoubleBits value)
{
    sim::count_operation("to_single");
    return hosted_fpu::to_single(value);
}

}  // namespace platform
