// The draw for every tick count of a day and every variant count, through
// the floating-point steps of each unit, against the draw in integer terms:
// X = 1 + (((S >> 1) * N) >> 31), S the state after the generator's step.
#include "platform/hosted/fpu_arithmetic.h"
#include "random/float_emulation.h"
#include "random/float_unit.h"
#include "random/random.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

using platform::DoubleBits;

// The loop includes this value as well as 0. It is far below 2^31, so the cast to a signed integer
// keeps it unchanged.
constexpr uint32_t ticks_per_day = 1573040;
constexpr uint32_t generator_multiplier = 0x08088405;
// The bit pattern of 2^-31: the exponent field is 3E0h = 992, less the bias 1023 gives -31, and
// the fraction is zero.
constexpr DoubleBits two_to_minus_31 = 0x3E00000000000000;
constexpr int variant_counts[] = { 2, 3, 4 };

// The operations of each unit as the core's table holds them; the draw
// neither resets a unit nor waits for it.
struct Unit {
    const char* name;
    random_numbers::FloatOperations operations;
};

// GoogleTest finds this by argument lookup and prints the name instead of the bytes of the
// function pointers.
void PrintTo(const Unit& unit, std::ostream* out)
{
    *out << unit.name;
}

const Unit emulation { "emulation",
    { float_emulation::from_int32, float_emulation::multiply, float_emulation::add, float_emulation::floor,
        float_emulation::store_int16, float_emulation::to_single, nullptr, nullptr } };
const Unit hardware { "hardware",
    { hosted_fpu::from_int32, hosted_fpu::multiply, hosted_fpu::add, hosted_fpu::floor, hosted_fpu::store_int16,
        hosted_fpu::to_single, nullptr, nullptr } };

// The exact product of the tick count and seconds_per_tick rounded once to
// single precision, to nearest with ties to even, as a bit pattern.
uint32_t exact_seed(uint32_t ticks)
{
    constexpr int double_fraction_bits = 52;
    constexpr int single_fraction_bits = 23;
    constexpr int single_exponent_bias = 127;
    constexpr int double_exponent_bias = 1023;
    constexpr DoubleBits fraction_mask = (DoubleBits { 1 } << double_fraction_bits) - 1;
    const DoubleBits bits = random_numbers::seconds_per_tick.bits;
    // The stored fraction lacks the leading one of a normal number, which is added here. The
    // 53-bit value times a tick count can exceed 64 bits, hence the 128-bit type.
    const unsigned __int128 significand = (bits & fraction_mask) | (DoubleBits { 1 } << double_fraction_bits);
    const int scale = static_cast<int>(bits >> double_fraction_bits) - double_exponent_bias - double_fraction_bits;
    // Zero has no highest set bit, on which the steps below depend.
    if (ticks == 0) {
        return 0;
    }
    const unsigned __int128 product = significand * ticks;
    const uint64_t high = static_cast<uint64_t>(product >> 64);
    const int top = high != 0 ? 127 - std::countl_zero(high) : 63 - std::countl_zero(static_cast<uint64_t>(product));
    // Leaves 24 significant bits in kept. The product is at least 2^52, so the shift is at least
    // 29 and half is well defined.
    int shift = top - single_fraction_bits;
    unsigned __int128 kept = product >> shift;
    unsigned __int128 rest = product & ((static_cast<unsigned __int128>(1) << shift) - 1);
    unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept;
    }
    // Rounding up can carry into a 25th bit: FFFFFFh + 1 = 1000000h. Halving loses nothing then,
    // and the larger shift raises the exponent by one.
    if ((kept >> (single_fraction_bits + 1)) != 0) {
        kept >>= 1;
        ++shift;
    }
    // shift + scale is the power of two of the lowest kept bit; adding 23 gives that of the
    // leading one, which the next line masks off because the format does not store it.
    const uint32_t exponent = static_cast<uint32_t>(shift + scale + single_fraction_bits + single_exponent_bias);
    return (exponent << single_fraction_bits) | (static_cast<uint32_t>(kept) & ((1u << single_fraction_bits) - 1));
}

class EveryTick : public testing::TestWithParam<Unit> { };

INSTANTIATE_TEST_SUITE_P(Units, EveryTick, testing::Values(emulation, hardware),
    [](const testing::TestParamInfo<Unit>& info) { return info.param.name; });

TEST_P(EveryTick, DrawsTheVariantOfTheIntegerFormula)
{
    const random_numbers::FloatOperations& unit = GetParam().operations;
    DoubleBits counts[std::size(variant_counts)];
    for (std::size_t i = 0; i < std::size(variant_counts); ++i) {
        counts[i] = unit.from_int32(variant_counts[i]);
    }
    const DoubleBits one = unit.from_int32(1);

    for (uint32_t ticks = 0; ticks <= ticks_per_day; ++ticks) {
        DoubleBits clock
            = unit.multiply(unit.from_int32(static_cast<int32_t>(ticks)), random_numbers::seconds_per_tick.bits).value;
        // The unit rounds twice, to double in the product and to single here, while exact_seed
        // rounds once; the comparison shows that this makes no difference at any tick. The seed is
        // the bit pattern, not the number.
        uint32_t seed = unit.to_single(clock).bits;
        if (seed != exact_seed(ticks)) {
            // Ends the test at the first mismatch instead of reporting up to a million and a half
            // of them.
            FAIL() << "seed at tick " << ticks << ": " << std::hex << seed << " instead of " << exact_seed(ticks);
        }
        // Unsigned arithmetic wraps modulo 2^32, which is part of the generator's step. At tick 0
        // the seed is 0 and the state 1.
        uint32_t state = seed * generator_multiplier + 1;
        // Dropping the lowest bit keeps the number below 2^31, so it is never negative as a signed
        // integer and the scaled value lies in [0, 1). Its 31 bits fit a double exactly, as does
        // the product with a count of up to 4.
        DoubleBits value = unit.multiply(unit.from_int32(static_cast<int32_t>(state >> 1)), two_to_minus_31).value;
        for (std::size_t i = 0; i < std::size(variant_counts); ++i) {
            DoubleBits whole = unit.floor(unit.multiply(value, counts[i]).value).value;
            platform::FpuInt16Result variant = unit.store_int16(unit.add(whole, one).value);
            // Needs 64 bits before the shift. With state >> 1 = 60000000h and N = 3 the product is
            // 120000000h, which shifted by 31 gives 2, so variant 3; in floating point, 0.75 * 3 =
            // 2.25 has the floor 2.
            int expected = 1 + static_cast<int>((static_cast<uint64_t>(state >> 1) * variant_counts[i]) >> 31);
            if (variant.exceptions & platform::fpu_invalid || variant.value != expected) {
                FAIL() << "tick " << ticks << ", N = " << variant_counts[i] << ": " << variant.value << " instead of "
                       << expected;
            }
        }
    }
}

}  // namespace
