#include "platform/hosted/fpu_arithmetic.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>

#if defined(__SSE2_MATH__)
#include <xmmintrin.h>
#endif

// The operands and results pass through volatile variables, so that the
// compiler neither folds an operation nor moves it out from between the
// clearing and the reading of the exception flags.

namespace hosted_fpu {

using platform::DoubleBits;
using platform::FpuInt16Result;
using platform::FpuResult;
using platform::FpuSingleResult;

namespace {

constexpr double int16_lowest = std::numeric_limits<int16_t>::min();
constexpr double int16_highest = std::numeric_limits<int16_t>::max();
constexpr int16_t integer_indefinite = std::numeric_limits<int16_t>::min();

double to_double(DoubleBits bits)
{
    return std::bit_cast<double>(bits);
}

DoubleBits to_bits(double value)
{
    return std::bit_cast<DoubleBits>(value);
}

// The integer nearest to x, ties to even, as the unit rounds by default and
// without the maths library: below 2^52 in magnitude, adding 2^52 leaves no
// bit for a fraction, and taking it away again gives the rounded magnitude;
// a larger value (or an infinity) is whole already. The sign stays, so -0.25
// gives -0.
double nearest_integer(double x)
{
    constexpr double no_fraction_left = 4503599627370496.0;  // 2^52
    const double magnitude = x < 0 ? -x : x;
    if (!(magnitude < no_fraction_left)) {
        return x;
    }
    volatile double shifted = magnitude + no_fraction_left;
    const double whole = shifted - no_fraction_left;
    return x < 0 ? -whole : whole;
}

#if defined(__SSE2_MATH__)

// The host's double arithmetic runs on SSE2, whose exception flags stand in
// MXCSR in the same bit positions as FpuException's (bit 1, the denormal
// operand flag, has no counterpart). Clearing them there is much quicker
// than clearing the whole floating-point environment.
constexpr uint32_t mxcsr_exception_flags = 0x3F;
constexpr uint8_t reported_flags = platform::fpu_invalid | platform::fpu_divide_by_zero | platform::fpu_overflow
    | platform::fpu_underflow | platform::fpu_inexact;

void clear_exceptions()
{
    _mm_setcsr(_mm_getcsr() & ~mxcsr_exception_flags);
}

uint8_t raised_exceptions()
{
    return static_cast<uint8_t>(_mm_getcsr() & reported_flags);
}

#else

void clear_exceptions()
{
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The host's raised exception flags as FpuException bits.
uint8_t raised_exceptions()
{
    int raised = std::fetestexcept(FE_ALL_EXCEPT);
    uint8_t exceptions = 0;
    if (raised & FE_INVALID) {
        exceptions |= platform::fpu_invalid;
    }
    if (raised & FE_DIVBYZERO) {
        exceptions |= platform::fpu_divide_by_zero;
    }
    if (raised & FE_OVERFLOW) {
        exceptions |= platform::fpu_overflow;
    }
    if (raised & FE_UNDERFLOW) {
        exceptions |= platform::fpu_underflow;
    }
    if (raised & FE_INEXACT) {
        exceptions |= platform::fpu_inexact;
    }
    return exceptions;
}

#endif

}  // namespace

DoubleBits from_int32(int32_t value)
{
    return to_bits(static_cast<double>(value));
}

FpuResult multiply(DoubleBits left, DoubleBits right)
{
    volatile double a = to_double(left);
    volatile double b = to_double(right);
    clear_exceptions();
    volatile double product = a * b;
    uint8_t exceptions = raised_exceptions();
    return FpuResult { to_bits(product), exceptions };
}

FpuResult add(DoubleBits left, DoubleBits right)
{
    volatile double a = to_double(left);
    volatile double b = to_double(right);
    clear_exceptions();
    volatile double sum = a + b;
    uint8_t exceptions = raised_exceptions();
    return FpuResult { to_bits(sum), exceptions };
}

// Rounding toward minus infinity reports an inexact result as the
// coprocessor's FRNDINT does, whether or not the library's floor does.
FpuResult floor(DoubleBits value)
{
    volatile double x = to_double(value);
    clear_exceptions();
    volatile double whole = std::floor(x);
    uint8_t exceptions = raised_exceptions() & platform::fpu_invalid;
    if (!std::isnan(x) && whole != x) {
        exceptions |= platform::fpu_inexact;
    }
    return FpuResult { to_bits(whole), exceptions };
}

// Rounds in the host's current rounding mode, to nearest with ties to even
// by default; a NaN or a rounded value outside the 16-bit range is an
// invalid operation, as for the coprocessor's FISTP.
FpuInt16Result store_int16(DoubleBits value)
{
    volatile double x = to_double(value);
    if (std::isnan(x)) {
        return FpuInt16Result { integer_indefinite, platform::fpu_invalid };
    }
    volatile double rounded = nearest_integer(x);
    if (rounded < int16_lowest || rounded > int16_highest) {
        return FpuInt16Result { integer_indefinite, platform::fpu_invalid };
    }
    uint8_t exceptions = rounded != x ? platform::fpu_inexact : 0;
    return FpuInt16Result { static_cast<int16_t>(rounded), exceptions };
}

FpuSingleResult to_single(DoubleBits value)
{
    volatile double x = to_double(value);
    clear_exceptions();
    volatile float single = static_cast<float>(x);
    uint8_t exceptions = raised_exceptions();
    return FpuSingleResult { std::bit_cast<uint32_t>(static_cast<float>(single)), exceptions };
}

}  // namespace hosted_fpu
