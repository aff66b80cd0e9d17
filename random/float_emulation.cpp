#include "random/float_emulation.h"

namespace float_emulation {

using platform::DoubleBits;
using platform::FpuInt16Result;
using platform::FpuResult;
using platform::FpuSingleResult;

namespace {

// The layout of an IEEE double.
constexpr uint8_t double_fraction_bits = 52;
constexpr uint8_t double_exponent_bits = 11;
constexpr int16_t double_exponent_bias = 1023;
constexpr int16_t double_exponent_all_ones = 0x7FF;
constexpr uint8_t double_sign_position = double_fraction_bits + double_exponent_bits;
constexpr DoubleBits double_sign_bit = DoubleBits { 1 } << double_sign_position;
constexpr DoubleBits double_quiet_bit = DoubleBits { 1 } << (double_fraction_bits - 1);

// The coprocessor's "real indefinite": the quiet NaN that an invalid
// operation delivers when it has no NaN operand to pass on.
constexpr DoubleBits default_nan = 0xFFF8000000000000;

// The layout of an IEEE single.
constexpr uint8_t single_fraction_bits = 23;
constexpr uint8_t single_exponent_bits = 8;
constexpr int16_t single_exponent_all_ones = 0xFF;
constexpr uint32_t single_fraction_mask = (uint32_t { 1 } << single_fraction_bits) - 1;
constexpr int16_t single_exponent_bias = 127;
// A NaN keeps the top bits of its payload when it becomes a single.
constexpr uint8_t nan_payload_shift = double_fraction_bits - single_fraction_bits;

// The 16-bit integer range, which reaches one further below zero, and the
// coprocessor's "integer indefinite", which stands in the destination of a
// failed store.
constexpr uint64_t int16_positive_limit = 32767;
constexpr int16_t integer_indefinite = -32768;

// A number taken apart keeps its significand with the leading one at bit 63
// and the biased exponent that goes with it, so that its value is
// significand * 2^(exponent - bias - 63): a normal double keeps its own
// exponent, a subnormal one goes below 1.
constexpr uint8_t significand_top = 63;
constexpr DoubleBits significand_leading_one = DoubleBits { 1 } << significand_top;
// The exponent of a whole number held in the significand as it stands.
constexpr int16_t whole_number_exponent = double_exponent_bias + significand_top;

// A significand shifted right to a rounding point keeps the two bits below
// that point: the first bit shifted out, and one that is set when any later
// bit was.
constexpr uint8_t guard_bits = 2;
constexpr uint8_t guard_mask = 3;

// A format as the rounding step packs it.
struct Format {
    uint8_t fraction_bits;
    uint8_t exponent_bits;
    int16_t exponent_all_ones;
};

constexpr Format double_format { double_fraction_bits, double_exponent_bits, double_exponent_all_ones };
constexpr Format single_format { single_fraction_bits, single_exponent_bits, single_exponent_all_ones };

enum class Kind : uint8_t { finite, infinite, quiet_nan, signaling_nan };

// An infinity or a NaN is taken apart with an exponent far above that of
// every finite value: arithmetic on an infinity overflows in the rounding
// step, which delivers an infinity of the right sign, and both lie beyond
// every whole number a store can hold. The sum or product of two infinities
// stays well inside the exponent's range.
constexpr int16_t infinity_exponent = 0x4000;

struct Number {
    uint64_t significand;  // 0 for a zero
    int16_t exponent;
    uint8_t sign;  // 1 for a negative number
    Kind kind;
};

// The operands of the operation in progress, taken apart; the first also
// holds the result until it is rounded. Each operation fills them afresh,
// and nothing stays in them from one operation to the next.
constinit Number first {};
constinit Number second {};

[[gnu::noinline]] uint64_t shifted_left(uint64_t value, uint8_t count)
{
    for (; count != 0; --count) {
        value <<= 1;
    }
    return value;
}

// Shifts right and keeps bit 0 set once any bit shifted out was one, so that
// rounding still sees that the value lay above the truncated one. Shifts
// made one after the other gather the same bit as one shift by their sum. A
// count below one shifts nothing.
[[gnu::noinline]] uint64_t shift_right_jamming(uint64_t value, int16_t count)
{
    for (; count > 0; --count) {
        if ((static_cast<uint8_t>(value) & 1) != 0) {
            value |= 2;
        }
        value >>= 1;
    }
    return value;
}

bool is_inexact(uint64_t guarded)
{
    return (static_cast<uint8_t>(guarded) & guard_mask) != 0;
}

// A guarded significand rounded to nearest, ties to even: the guard bits and
// the lowest kept bit together carry into the units when they reach four.
[[gnu::noinline]] uint64_t round_guarded(uint64_t guarded)
{
    uint8_t increment = static_cast<uint8_t>(1 + ((static_cast<uint8_t>(guarded) >> guard_bits) & 1));
    return (guarded + increment) >> guard_bits;
}

uint8_t exception_if(bool raised, platform::FpuException exception)
{
    return raised ? static_cast<uint8_t>(exception) : uint8_t { 0 };
}

void normalize(Number& number)
{
    if (number.significand == 0) {
        return;
    }
    while ((number.significand & significand_leading_one) == 0) {
        number.significand <<= 1;
        --number.exponent;
    }
}

bool is_nan(const Number& number)
{
    return number.kind >= Kind::quiet_nan;
}

void unpack(DoubleBits value, Number& number)
{
    constexpr uint64_t quiet_bit = significand_leading_one >> 1;
    number.sign = static_cast<uint8_t>(value >> double_sign_position);
    int16_t exponent = static_cast<int16_t>(value >> double_fraction_bits) & double_exponent_all_ones;
    number.significand = value << double_exponent_bits;
    number.kind = Kind::finite;
    if (exponent == 0) {
        // A subnormal: no leading one, and the exponent of the smallest
        // normal.
        exponent = 1;
    } else {
        number.significand |= significand_leading_one;
    }
    if (exponent == double_exponent_all_ones) {
        exponent = infinity_exponent;
        if ((number.significand & ~significand_leading_one) != 0) {
            number.kind = (number.significand & quiet_bit) != 0 ? Kind::quiet_nan : Kind::signaling_nan;
        } else {
            number.kind = Kind::infinite;
        }
    }
    number.exponent = exponent;
    normalize(number);
}

// Rounds to nearest, ties to even, and packs. The exponent field is added
// onto the rounded significand, whose leading one then completes it, so that
// a carry out of rounding moves the exponent up by itself. A result below
// the smallest normal once rounded to the full precision is tiny, as the x86
// units detect it after rounding: it is rounded again from the same bits to
// the precision of a subnormal, which may still round up to the smallest
// normal.
FpuResult round_and_pack(Format format)
{
    Number& number = first;
    const int16_t exponent_all_ones = format.exponent_all_ones;
    uint64_t magnitude = 0;
    uint8_t exceptions = 0;
    if (number.significand != 0) {
        normalize(number);
        if (number.exponent > exponent_all_ones) {
            // Far beyond the largest finite value; an exponent field of all
            // ones already gives infinity below.
            number.exponent = exponent_all_ones;
        }
        uint64_t guarded = shift_right_jamming(number.significand, significand_top - format.fraction_bits - guard_bits);
        magnitude
            = shifted_left(static_cast<uint64_t>(number.exponent - 1), format.fraction_bits) + round_guarded(guarded);
        uint8_t tiny = 0;
        if (number.exponent < 1
            && static_cast<int64_t>(magnitude) < static_cast<int64_t>(shifted_left(1, format.fraction_bits))) {
            guarded = shift_right_jamming(guarded, static_cast<int16_t>(1 - number.exponent));
            magnitude = round_guarded(guarded);
            tiny = platform::fpu_underflow;
        }
        if (is_inexact(guarded)) {
            exceptions = platform::fpu_inexact | tiny;
        }
        uint64_t infinity = shifted_left(static_cast<uint64_t>(exponent_all_ones), format.fraction_bits);
        if (magnitude >= infinity) {
            magnitude = infinity;
            exceptions = platform::fpu_overflow | platform::fpu_inexact;
        }
    }
    uint64_t sign = shifted_left(number.sign, format.fraction_bits + format.exponent_bits);
    return FpuResult { sign | magnitude, exceptions };
}

// An operation with a NaN operand passes the first NaN on, made quiet; a
// signaling NaN among the operands is an invalid operation.
FpuResult propagate_nan(DoubleBits left, DoubleBits right)
{
    const Number& a = first;
    const Number& b = second;
    bool signaling = a.kind == Kind::signaling_nan || b.kind == Kind::signaling_nan;
    DoubleBits chosen = is_nan(a) ? left : right;
    return FpuResult { chosen | double_quiet_bit, exception_if(signaling, platform::fpu_invalid) };
}

// The top 64 bits of the product of a significand below 2^63 and any other,
// with bit 0 set when any of the lower 64 was one: shift and add, one bit of
// the multiplier at a time, the bits that leave the sum at its bottom
// gathered as they go.
uint64_t multiply_high_jamming(uint64_t multiplicand, uint64_t multiplier)
{
    uint64_t high = 0;
    bool lost = false;
    for (uint8_t step = 0; step <= significand_top; ++step) {
        if ((static_cast<uint8_t>(multiplier) & 1) != 0) {
            high += multiplicand;
        }
        if ((static_cast<uint8_t>(high) & 1) != 0) {
            lost = true;
        }
        high >>= 1;
        multiplier >>= 1;
    }
    if (lost) {
        high |= 1;
    }
    return high;
}

enum class Operation : uint8_t { multiply, add };

// Both operations take their operands apart alike and pass a NaN operand on
// alike. An infinite operand gives an exact infinity, unless nothing is
// left of the magnitude: infinity times zero, or infinities of opposite
// signs added, are invalid operations.
FpuResult arithmetic(DoubleBits left, DoubleBits right, Operation operation)
{
    if (operation == Operation::add && (right & ~double_sign_bit) > (left & ~double_sign_bit)) {
        // The larger magnitude comes first; a zero is never the larger
        // unless both are zeros. Of two NaNs, the one passed on is then the
        // one with the larger payload, as the coprocessor chooses.
        DoubleBits larger = right;
        right = left;
        left = larger;
    }
    Number& a = first;
    Number& b = second;
    unpack(left, a);
    unpack(right, b);
    if (is_nan(a) || is_nan(b)) {
        return propagate_nan(left, right);
    }
    if (operation == Operation::multiply) {
        // The multiplicand is halved so that the running sum never carries
        // out; the product of two significands of 2^63 or more then has its
        // top half at 2^61 or more, and the exponent allows for both factors
        // of two.
        a.sign ^= b.sign;
        a.exponent = static_cast<int16_t>(a.exponent + b.exponent - double_exponent_bias + 2);
        a.significand = multiply_high_jamming(a.significand >> 1, b.significand);
    } else {
        // Both significands are halved, leaving bit 63 for the carry of a
        // sum.
        uint64_t addend = shift_right_jamming(b.significand >> 1, static_cast<int16_t>(a.exponent - b.exponent));
        if (a.sign != b.sign) {
            addend = 0 - addend;
        }
        a.significand = (a.significand >> 1) + addend;
        if (a.significand == 0) {
            // Two zeros keep their common sign; exact cancellation gives +0
            // when rounding to nearest.
            a.sign &= b.sign;
        }
        ++a.exponent;
    }
    FpuResult rounded = round_and_pack(double_format);
    if (a.kind == Kind::infinite || b.kind == Kind::infinite) {
        if ((rounded.value << 1) == 0) {
            return FpuResult { default_nan, platform::fpu_invalid };
        }
        rounded.exceptions = 0;
    }
    return rounded;
}

// The significand shifted so that its units stand above the guard bits.
[[gnu::noinline]] uint64_t guarded_whole()
{
    const Number& number = first;
    return shift_right_jamming(
        number.significand, static_cast<int16_t>(whole_number_exponent - number.exponent - guard_bits));
}

}  // namespace

DoubleBits from_int32(int32_t value)
{
    // Exact: the rounding step only packs it.
    uint8_t sign = value < 0 ? 1 : 0;
    uint32_t size = sign != 0 ? 0 - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    first.significand = size;
    first.exponent = whole_number_exponent;
    first.sign = sign;
    return round_and_pack(double_format).value;
}

FpuResult multiply(DoubleBits left, DoubleBits right)
{
    return arithmetic(left, right, Operation::multiply);
}

FpuResult add(DoubleBits left, DoubleBits right)
{
    return arithmetic(left, right, Operation::add);
}

FpuResult floor(DoubleBits value)
{
    Number& number = first;
    unpack(value, number);
    // No second operand: a NaN that an earlier operation left there must not count.
    second.kind = Kind::finite;
    if (is_nan(number)) {
        return propagate_nan(value, value);
    }
    // Toward minus infinity: a negative value with a fraction goes to the
    // next whole number of larger magnitude. A value with no bits below the
    // units, infinities included, is not shifted but for the guard bits, and
    // keeps its exponent with them; packed again, it is exact.
    uint64_t guarded = guarded_whole();
    number.significand = (guarded + (number.sign != 0 ? guard_mask : 0)) >> guard_bits;
    number.exponent = static_cast<int16_t>(number.exponent + guard_bits);
    if (number.exponent < whole_number_exponent) {
        number.exponent = whole_number_exponent;
    }
    FpuResult whole = round_and_pack(double_format);
    whole.exceptions = exception_if(is_inexact(guarded), platform::fpu_inexact);
    return whole;
}

FpuInt16Result store_int16(DoubleBits value)
{
    constexpr FpuInt16Result out_of_range { integer_indefinite, platform::fpu_invalid };
    Number& number = first;
    unpack(value, number);
    // An infinity and a NaN have their exponent far above the units, and
    // come out as whole numbers far beyond the range, as every double of at
    // least 2^16 in magnitude does.
    uint64_t guarded = guarded_whole();
    uint64_t whole = round_guarded(guarded);
    if (whole > int16_positive_limit + number.sign) {
        return out_of_range;
    }
    uint16_t size = static_cast<uint16_t>(whole);
    int16_t stored = static_cast<int16_t>(number.sign != 0 ? 0 - size : size);
    return FpuInt16Result { stored, exception_if(is_inexact(guarded), platform::fpu_inexact) };
}

// An infinity or a NaN comes out of the rounding step as an infinity of its
// sign: the infinity is exact, and the NaN is made quiet and keeps the top
// bits of its payload.
FpuSingleResult to_single(DoubleBits value)
{
    Number& number = first;
    unpack(value, number);
    // No second operand: a NaN that an earlier operation left there must not count.
    second.kind = Kind::finite;
    number.exponent = static_cast<int16_t>(number.exponent - double_exponent_bias + single_exponent_bias);
    FpuResult packed = round_and_pack(single_format);
    FpuSingleResult single { static_cast<uint32_t>(packed.value), packed.exceptions };
    if (number.kind == Kind::infinite) {
        single.exceptions = 0;
    }
    if (is_nan(number)) {
        FpuResult quiet = propagate_nan(value, value);
        single.bits |= static_cast<uint32_t>(quiet.value >> nan_payload_shift) & single_fraction_mask;
        single.exceptions = quiet.exceptions;
    }
    return single;
}

}  // namespace float_emulation
