#include "random/float_emulation.h"

namespace float_emulation {

using platform::DoubleBits;
using platform::FpuInt16Result;
using platform::FpuResult;
using platform::FpuSingleResult;

namespace {

// The layout of an IEEE double.
constexpr int double_fraction_bits = 52;
constexpr int double_sign_position = 63;
constexpr DoubleBits double_sign_bit = DoubleBits { 1 } << double_sign_position;
constexpr DoubleBits double_implicit_bit = DoubleBits { 1 } << double_fraction_bits;
constexpr DoubleBits double_fraction_mask = double_implicit_bit - 1;
constexpr DoubleBits double_quiet_bit = DoubleBits { 1 } << (double_fraction_bits - 1);
constexpr int32_t double_exponent_bias = 1023;
constexpr int32_t double_exponent_all_ones = 0x7FF;
constexpr DoubleBits double_infinity = 0x7FF0000000000000;
constexpr DoubleBits double_minus_one = 0xBFF0000000000000;

// The coprocessor's "real indefinite": the quiet NaN that an invalid
// operation delivers when it has no NaN operand to pass on.
constexpr DoubleBits default_nan = 0xFFF8000000000000;

// The layout of an IEEE single.
constexpr int single_fraction_bits = 23;
constexpr int single_sign_position = 31;
constexpr int32_t single_exponent_bias = 127;
constexpr int32_t single_exponent_all_ones = 0xFF;
constexpr uint32_t single_infinity = 0x7F800000;
constexpr uint32_t single_quiet_nan = 0x7FC00000;
// A NaN keeps the top bits of its payload when it becomes a single.
constexpr int nan_payload_shift = double_fraction_bits - single_fraction_bits;

// The 16-bit integer range and the coprocessor's "integer indefinite", which
// stands in the destination of a failed store.
constexpr uint64_t int16_positive_limit = 32767;
constexpr uint64_t int16_negative_limit = 32768;
constexpr int16_t integer_indefinite = -32768;
// Every double of at least 2^16 in magnitude lies outside the 16-bit range.
constexpr int int16_magnitude_bits = 16;

// Rounding works on a significand whose leading one stands at this bit, so
// that the bits below the kept ones decide the rounding.
constexpr int working_leading_bit = 62;
constexpr uint64_t working_leading_one = uint64_t { 1 } << working_leading_bit;
constexpr uint64_t working_carry_limit = uint64_t { 1 } << (working_leading_bit + 1);

constexpr int word_bits = 64;
// The leading zeros of a 64-bit word whose leading one stands at a bit.
constexpr int zeros_above(int bit)
{
    return word_bits - 1 - bit;
}

struct Format {
    int fraction_bits;
    int sign_position;
    int32_t exponent_all_ones;
};

constexpr Format double_format { double_fraction_bits, double_sign_position, double_exponent_all_ones };
constexpr Format single_format { single_fraction_bits, single_sign_position, single_exponent_all_ones };

struct Packed {
    uint64_t bits;
    uint8_t exceptions;
};

// A finite, non-zero double taken apart: its significand has the leading one
// at double_fraction_bits also for a subnormal, whose exponent then goes
// below 1.
struct Unpacked {
    bool negative;
    int32_t exponent;  // biased
    uint64_t significand;
};

bool is_negative(DoubleBits value)
{
    return (value & double_sign_bit) != 0;
}

int32_t exponent_field(DoubleBits value)
{
    return static_cast<int32_t>((value >> double_fraction_bits) & double_exponent_all_ones);
}

DoubleBits fraction_field(DoubleBits value)
{
    return value & double_fraction_mask;
}

DoubleBits magnitude(DoubleBits value)
{
    return value & ~double_sign_bit;
}

bool is_zero(DoubleBits value)
{
    return magnitude(value) == 0;
}

bool is_infinity(DoubleBits value)
{
    return magnitude(value) == double_infinity;
}

bool is_nan(DoubleBits value)
{
    return magnitude(value) > double_infinity;
}

bool is_signaling_nan(DoubleBits value)
{
    return is_nan(value) && (value & double_quiet_bit) == 0;
}

uint8_t exception_if(bool raised, platform::FpuException exception)
{
    return raised ? static_cast<uint8_t>(exception) : uint8_t { 0 };
}

DoubleBits sign_of(bool negative)
{
    return negative ? double_sign_bit : 0;
}

int leading_zeros(uint64_t value)
{
    if (value == 0) {
        return word_bits;
    }
    int count = 0;
    for (int width = word_bits / 2; width > 0; width /= 2) {
        if ((value >> (word_bits - width)) == 0) {
            count += width;
            value <<= width;
        }
    }
    return count;
}

// Shifts right and keeps a one in bit 0 when any bit shifted out was one, so
// that rounding still sees that the value lay above the truncated one.
uint64_t shift_right_jamming(uint64_t value, uint32_t count)
{
    if (count == 0) {
        return value;
    }
    if (count >= word_bits - 1) {
        return value != 0 ? 1 : 0;
    }
    uint64_t lost = value & ((uint64_t { 1 } << count) - 1);
    return (value >> count) | (lost != 0 ? 1 : 0);
}

struct Wide {
    uint64_t high;
    uint64_t low;
};

// The full 128-bit product, from four 32-bit partial products.
Wide multiply_wide(uint64_t left, uint64_t right)
{
    constexpr int half_bits = 32;
    constexpr uint64_t half_mask = 0xFFFFFFFF;
    uint64_t left_low = left & half_mask;
    uint64_t left_high = left >> half_bits;
    uint64_t right_low = right & half_mask;
    uint64_t right_high = right >> half_bits;

    uint64_t low_low = left_low * right_low;
    uint64_t low_high = left_low * right_high;
    uint64_t high_low = left_high * right_low;
    uint64_t high_high = left_high * right_high;

    uint64_t middle = (low_low >> half_bits) + (low_high & half_mask) + (high_low & half_mask);
    Wide product;
    product.low = (middle << half_bits) | (low_low & half_mask);
    product.high = high_high + (low_high >> half_bits) + (high_low >> half_bits) + (middle >> half_bits);
    return product;
}

Unpacked unpack(DoubleBits value)
{
    Unpacked number;
    number.negative = is_negative(value);
    number.exponent = exponent_field(value);
    number.significand = fraction_field(value);
    if (number.exponent == 0) {
        int shift = leading_zeros(number.significand) - zeros_above(double_fraction_bits);
        number.significand <<= shift;
        number.exponent = 1 - shift;
    } else {
        number.significand |= double_implicit_bit;
    }
    return number;
}

// Rounds to nearest, ties to even, and packs. The significand has its leading
// one at working_leading_bit; the exponent is the biased exponent of the
// result less one, so that the leading one, added into the exponent field,
// completes it (and a carry out of rounding moves the exponent up by itself).
// Tininess is detected after rounding, as the x86 units do.
Packed round_and_pack(bool negative, int32_t exponent, uint64_t significand, Format format)
{
    const int round_shift = working_leading_bit - format.fraction_bits;
    const uint64_t round_mask = (uint64_t { 1 } << round_shift) - 1;
    const uint64_t round_half = uint64_t { 1 } << (round_shift - 1);
    // The largest finite biased exponent is one below all ones; less one as
    // this function takes it.
    const int32_t largest_exponent = format.exponent_all_ones - 2;
    const uint64_t sign = negative ? uint64_t { 1 } << format.sign_position : 0;
    uint8_t exceptions = 0;

    if (exponent < 0) {
        bool tiny = exponent < -1 || significand + round_half < working_carry_limit;
        significand = shift_right_jamming(significand, static_cast<uint32_t>(-exponent));
        exponent = 0;
        if (tiny && (significand & round_mask) != 0) {
            exceptions |= platform::fpu_underflow;
        }
    } else if (exponent > largest_exponent
        || (exponent == largest_exponent && significand + round_half >= working_carry_limit)) {
        uint64_t infinity = static_cast<uint64_t>(format.exponent_all_ones) << format.fraction_bits;
        return Packed { sign | infinity, static_cast<uint8_t>(platform::fpu_overflow | platform::fpu_inexact) };
    }

    uint64_t round_bits = significand & round_mask;
    if (round_bits != 0) {
        exceptions |= platform::fpu_inexact;
    }
    significand = (significand + round_half) >> round_shift;
    if (round_bits == round_half) {
        significand &= ~uint64_t { 1 };
    }
    if (significand == 0) {
        exponent = 0;
    }
    uint64_t bits = sign + (static_cast<uint64_t>(exponent) << format.fraction_bits) + significand;
    return Packed { bits, exceptions };
}

FpuResult to_result(Packed packed)
{
    return FpuResult { packed.bits, packed.exceptions };
}

// An operation with a NaN operand passes the first NaN on, made quiet; a
// signaling NaN among the operands is an invalid operation.
FpuResult propagate_nan(DoubleBits left, DoubleBits right)
{
    uint8_t exceptions = exception_if(is_signaling_nan(left) || is_signaling_nan(right), platform::fpu_invalid);
    DoubleBits chosen = is_nan(left) ? left : right;
    return FpuResult { chosen | double_quiet_bit, exceptions };
}

FpuResult invalid_operation()
{
    return FpuResult { default_nan, platform::fpu_invalid };
}

}  // namespace

DoubleBits from_int32(int32_t value)
{
    if (value == 0) {
        return 0;
    }
    bool negative = value < 0;
    uint64_t size
        = negative ? uint64_t { 0 } - static_cast<uint64_t>(static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
    int shift = leading_zeros(size) - zeros_above(double_fraction_bits);
    size <<= shift;
    uint64_t exponent = static_cast<uint64_t>(double_exponent_bias + double_fraction_bits - shift);
    return sign_of(negative) | (exponent << double_fraction_bits) | (size & double_fraction_mask);
}

FpuResult multiply(DoubleBits left, DoubleBits right)
{
    bool negative = is_negative(left) != is_negative(right);
    if (is_nan(left) || is_nan(right)) {
        return propagate_nan(left, right);
    }
    if (is_infinity(left) || is_infinity(right)) {
        if (is_zero(left) || is_zero(right)) {
            return invalid_operation();
        }
        return FpuResult { sign_of(negative) | double_infinity, 0 };
    }
    if (is_zero(left) || is_zero(right)) {
        return FpuResult { sign_of(negative), 0 };
    }

    // The operands' significands are placed so that the high half of their
    // product has its leading one at bit 61 or 62.
    constexpr int left_placement = working_leading_bit - double_fraction_bits;
    constexpr int right_placement = left_placement + 1;
    Unpacked a = unpack(left);
    Unpacked b = unpack(right);
    int32_t exponent = a.exponent + b.exponent - double_exponent_bias;
    Wide product = multiply_wide(a.significand << left_placement, b.significand << right_placement);
    uint64_t significand = product.high | (product.low != 0 ? 1 : 0);
    if (significand < working_leading_one) {
        significand <<= 1;
        --exponent;
    }
    return to_result(round_and_pack(negative, exponent, significand, double_format));
}

FpuResult add(DoubleBits left, DoubleBits right)
{
    if (is_nan(left) || is_nan(right)) {
        return propagate_nan(left, right);
    }
    if (is_infinity(left)) {
        if (is_infinity(right) && is_negative(left) != is_negative(right)) {
            return invalid_operation();
        }
        return FpuResult { left, 0 };
    }
    if (is_infinity(right)) {
        return FpuResult { right, 0 };
    }
    if (is_zero(left) && is_zero(right)) {
        return FpuResult { sign_of(is_negative(left) && is_negative(right)), 0 };
    }
    if (is_zero(left)) {
        return FpuResult { right, 0 };
    }
    if (is_zero(right)) {
        return FpuResult { left, 0 };
    }

    Unpacked larger = unpack(left);
    Unpacked smaller = unpack(right);
    if (smaller.exponent > larger.exponent
        || (smaller.exponent == larger.exponent && smaller.significand > larger.significand)) {
        Unpacked swapped = larger;
        larger = smaller;
        smaller = swapped;
    }

    // Both significands get their leading one at bit 61, leaving bit 62 for
    // the carry of a sum.
    constexpr int placement = working_leading_bit - 1 - double_fraction_bits;
    uint64_t large = larger.significand << placement;
    uint64_t small = shift_right_jamming(
        smaller.significand << placement, static_cast<uint32_t>(larger.exponent - smaller.exponent));
    uint64_t total = larger.negative == smaller.negative ? large + small : large - small;
    if (total == 0) {
        // Exact cancellation gives +0 when rounding to nearest.
        return FpuResult { 0, 0 };
    }
    int shift = leading_zeros(total) - zeros_above(working_leading_bit);
    return to_result(round_and_pack(larger.negative, larger.exponent - shift, total << shift, double_format));
}

FpuResult floor(DoubleBits value)
{
    if (is_nan(value)) {
        return FpuResult { value | double_quiet_bit, exception_if(is_signaling_nan(value), platform::fpu_invalid) };
    }
    int32_t exponent = exponent_field(value);
    if (exponent >= double_exponent_bias + double_fraction_bits) {
        // Already a whole number, infinities included.
        return FpuResult { value, 0 };
    }
    if (exponent < double_exponent_bias) {
        // Below 1 in magnitude: 0 for a positive value, -1 for a negative one.
        if (is_zero(value)) {
            return FpuResult { value, 0 };
        }
        return FpuResult { is_negative(value) ? double_minus_one : 0, platform::fpu_inexact };
    }
    DoubleBits fraction_mask = double_fraction_mask >> (exponent - double_exponent_bias);
    if ((value & fraction_mask) == 0) {
        return FpuResult { value, 0 };
    }
    if (is_negative(value)) {
        // Moves the magnitude up to the next whole number; a carry out of
        // the fraction moves the exponent up as it should.
        value += fraction_mask;
    }
    return FpuResult { value & ~fraction_mask, platform::fpu_inexact };
}

FpuInt16Result store_int16(DoubleBits value)
{
    constexpr FpuInt16Result out_of_range { integer_indefinite, platform::fpu_invalid };
    int32_t exponent = exponent_field(value);
    if (is_nan(value) || exponent >= double_exponent_bias + int16_magnitude_bits) {
        return out_of_range;
    }
    if (exponent < double_exponent_bias - 1) {
        // Below one half in magnitude: rounds to 0.
        return FpuInt16Result { 0, exception_if(!is_zero(value), platform::fpu_inexact) };
    }

    uint64_t significand = fraction_field(value) | double_implicit_bit;
    int shift = double_exponent_bias + double_fraction_bits - exponent;
    uint64_t whole = significand >> shift;
    uint64_t rest = significand & ((uint64_t { 1 } << shift) - 1);
    uint64_t half = uint64_t { 1 } << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) {
        ++whole;
    }

    bool negative = is_negative(value);
    if (whole > (negative ? int16_negative_limit : int16_positive_limit)) {
        return out_of_range;
    }
    int32_t signed_whole = negative ? -static_cast<int32_t>(whole) : static_cast<int32_t>(whole);
    return FpuInt16Result { static_cast<int16_t>(signed_whole), exception_if(rest != 0, platform::fpu_inexact) };
}

FpuSingleResult to_single(DoubleBits value)
{
    bool negative = is_negative(value);
    uint32_t sign = negative ? uint32_t { 1 } << single_sign_position : 0;
    if (is_nan(value)) {
        uint32_t payload = static_cast<uint32_t>(fraction_field(value) >> nan_payload_shift);
        return FpuSingleResult { sign | single_quiet_nan | payload,
            exception_if(is_signaling_nan(value), platform::fpu_invalid) };
    }
    if (is_infinity(value)) {
        return FpuSingleResult { sign | single_infinity, 0 };
    }
    if (is_zero(value)) {
        return FpuSingleResult { sign, 0 };
    }

    Unpacked number = unpack(value);
    // Rebiased for the single, less one as round_and_pack takes it.
    int32_t exponent = number.exponent - double_exponent_bias + single_exponent_bias - 1;
    uint64_t significand = number.significand << (working_leading_bit - double_fraction_bits);
    Packed packed = round_and_pack(negative, exponent, significand, single_format);
    return FpuSingleResult { static_cast<uint32_t>(packed.bits), packed.exceptions };
}

}  // namespace float_emulation
