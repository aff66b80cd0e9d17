// The numeric coprocessor, driven with x87 instructions on 64-bit memory
// operands. Its exceptions stay masked: each operation reads the flags it
// raised (FNSTSW) and clears them (FNCLEX), so a failure is known when the
// operation returns and the coprocessor never signals one.
#include "platform/machine.h"

namespace platform {

namespace {

// Every exception masked, precision control at 53 bits, so that each
// result is rounded once, as an IEEE double; rounding to nearest.
constexpr uint16_t control_double_nearest = 0x027F;
constexpr uint16_t control_rounding = 0x0C00;
constexpr uint16_t control_rounding_down = 0x0400;

// The exception flags of the status word stand where FpuException has its
// bits; the denormal-operand flag, bit 1, is not reported.
constexpr uint16_t status_reported = fpu_invalid | fpu_divide_by_zero | fpu_overflow | fpu_underflow | fpu_inexact;

// What the probe finds when a coprocessor has answered FNINIT.
constexpr uint16_t probe_pattern = 0x5A5A;
constexpr uint16_t control_probe_mask = 0x103F;
constexpr uint16_t control_after_init = 0x003F;

uint8_t take_exceptions()
{
    uint16_t status;
    asm volatile("fnstsw %0\n\tfnclex" : "=a"(status));
    return static_cast<uint8_t>(status & status_reported);
}

}  // namespace

// FNINIT and FNSTSW without a wait: with no coprocessor nothing answers, and
// the pattern stays; a coprocessor clears the status word and leaves its
// initial control word.
bool fpu_present()
{
    uint16_t status = probe_pattern;
    asm volatile("fninit\n\tfnstsw %0" : "+m"(status));
    if ((status & 0x00FF) != 0) {
        return false;
    }
    uint16_t control = 0;
    asm volatile("fnstcw %0" : "+m"(control));
    return (control & control_probe_mask) == control_after_init;
}

void fpu_reset()
{
    asm volatile("fninit\n\tfldcw %0" : : "m"(control_double_nearest));
}

void fpu_wait()
{
    asm volatile("fwait");
}

DoubleBits fpu_from_int32(int32_t value)
{
    DoubleBits result;
    asm volatile("fildl %1\n\tfstpl %0" : "=m"(result) : "m"(value));
    return result;
}

FpuResult fpu_multiply(DoubleBits left, DoubleBits right)
{
    FpuResult product;
    asm volatile("fldl %1\n\tfmull %2\n\tfstpl %0" : "=m"(product.value) : "m"(left), "m"(right));
    product.exceptions = take_exceptions();
    return product;
}

FpuResult fpu_add(DoubleBits left, DoubleBits right)
{
    FpuResult sum;
    asm volatile("fldl %1\n\tfaddl %2\n\tfstpl %0" : "=m"(sum.value) : "m"(left), "m"(right));
    sum.exceptions = take_exceptions();
    return sum;
}

// FRNDINT with rounding toward minus infinity; the control word is put
// back as it was.
FpuResult fpu_floor(DoubleBits value)
{
    uint16_t before;
    asm volatile("fnstcw %0" : "=m"(before));
    uint16_t down = static_cast<uint16_t>((before & ~control_rounding) | control_rounding_down);
    FpuResult whole;
    asm volatile("fldcw %2\n\tfldl %3\n\tfrndint\n\tfstpl %0\n\tfldcw %1"
                 : "=m"(whole.value)
                 : "m"(before), "m"(down), "m"(value));
    whole.exceptions = take_exceptions();
    return whole;
}

// FISTP word rounds to nearest; a value outside the 16-bit range raises
// the invalid-operation flag.
FpuInt16Result fpu_store_int16(DoubleBits value)
{
    int16_t stored;
    asm volatile("fldl %1\n\tfistps %0" : "=m"(stored) : "m"(value));
    return FpuInt16Result { stored, take_exceptions() };
}

FpuSingleResult fpu_to_single(DoubleBits value)
{
    uint32_t single;
    asm volatile("fldl %1\n\tfstps %0" : "=m"(single) : "m"(value));
    return FpuSingleResult { single, take_exceptions() };
}

}  // namespace platform
