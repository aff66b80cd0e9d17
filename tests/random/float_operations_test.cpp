// The emulation's operations against the host's own IEEE arithmetic (which
// the coprocessor back-ends use), on chosen edge cases and on many random
// operands.
#include "platform/hosted/fpu_arithmetic.h"
#include "random/float_emulation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using platform::DoubleBits;

DoubleBits bits_of(double value)
{
    return std::bit_cast<DoubleBits>(value);
}

double value_of(DoubleBits bits)
{
    return std::bit_cast<double>(bits);
}

bool is_nan(DoubleBits bits)
{
    return std::isnan(value_of(bits));
}

// Bundles one implementation's floor and store as function pointers, so that the parameterized
// tests below run the same body on the emulation and on the host's arithmetic.
struct Unit {
    const char* name;
    platform::FpuOneOperand* floor;
    platform::FpuStoreInt16* store_int16;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes in place of the name.
void PrintTo(const Unit& unit, std::ostream* out)
{
    *out << unit.name;
}

const Unit emulation { "emulation", float_emulation::floor, float_emulation::store_int16 };
const Unit hardware { "hardware", hosted_fpu::floor, hosted_fpu::store_int16 };

class EachUnit : public testing::TestWithParam<Unit> { };

// The lambda makes the unit's name the suffix of the test's name, so names must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Units, EachUnit, testing::Values(emulation, hardware),
    [](const testing::TestParamInfo<Unit>& info) { return info.param.name; });

TEST_P(EachUnit, FloorRoundsTowardMinusInfinity)
{
    struct Case {
        double value;
        double floor;
    };
    // 1e300 has no fraction bits and comes back unchanged. The last operand lies just inside
    // -2^52, where doubles are still 0.5 apart, so its fraction is a single bit and the result
    // moves up to the next exponent.
    const Case cases[] = {
        { -0.5, -1.0 },
        { -2.5, -3.0 },
        { 2.5, 2.0 },
        { 3.0, 3.0 },
        { 0.999999, 0.0 },
        { -1.5, -2.0 },
        { 1e300, 1e300 },
        { -4503599627370495.5, -4503599627370496.0 },
    };
    for (const Case& c : cases) {
        platform::FpuResult result = GetParam().floor(bits_of(c.value));
        EXPECT_EQ(result.value, bits_of(c.floor)) << c.value;
        EXPECT_EQ(result.exceptions & platform::fpu_invalid, 0) << c.value;
    }
    // Compared as bits, because -0.0 equals 0.0 as a number: a floor that lost the sign of zero
    // would pass a comparison by value.
    EXPECT_EQ(GetParam().floor(bits_of(-0.0)).value, bits_of(-0.0));
}

TEST_P(EachUnit, StoreRoundsToNearestEvenWithinTheInt16Range)
{
    struct Case {
        double value;
        int16_t stored;
    };
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. -32768.5 lies below the range, yet
    // its even neighbour is -32768, so it still fits. The last operand is the next double above
    // 2.5, no longer a tie, and gives 3.
    const Case cases[] = {
        { 2.5, 2 },
        { 3.5, 4 },
        { -2.5, -2 },
        { 0.5, 0 },
        { -32768.0, -32768 },
        { -32768.5, -32768 },
        { 32767.4, 32767 },
        { 2.5000000000000004, 3 },
    };
    for (const Case& c : cases) {
        platform::FpuInt16Result result = GetParam().store_int16(bits_of(c.value));
        EXPECT_EQ(result.exceptions & platform::fpu_invalid, 0) << c.value;
        EXPECT_EQ(result.value, c.stored) << c.value;
    }
}

TEST_P(EachUnit, StoreOutsideTheInt16RangeIsInvalid)
{
    // The range applies to the rounded value: 32767.5 is a tie whose even neighbour is 32768, one
    // too many, and -32768.5000000001 is just past its tie and rounds to -32769.
    const double values[] = { 32767.5, -32769.0, -32768.5000000001, 65536.0, 1e10,
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() };
    for (double value : values) {
        EXPECT_NE(GetParam().store_int16(bits_of(value)).exceptions & platform::fpu_invalid, 0) << value;
    }
}

// Random operands: every kind of bit pattern (random exponents with random
// fractions reach subnormals, infinities and NaNs), plus values near the
// tie points and the limits that the draw's steps care about.
class Operands {
public:
    // Remembers the operand it hands out, since the next draw may be built as a neighbour of it.
    DoubleBits any()
    {
        last = next();
        return last;
    }

private:
    DoubleBits next()
    {
        // The five kinds are equally likely. Fully random bits alone would hit the lowest or
        // highest exponent about twice in 2048 draws, too rarely to test subnormals and NaNs well.
        switch (pick(generator)) {
        case 0:
            return bits(generator);
        case 1:
            return with_exponent(exponents_near_edges[edge(generator)]);
        case 2:
            // Multiples of 0.5 from -70000 to 70000: odd halves are exact ties, and the span runs
            // past both int16 limits.
            return bits_of(static_cast<double>(halves(generator)) / 2.0);
        case 3:
            // The shift leaves 53 bits, which a double holds exactly. Scaling by 2^-1100 to 2^1100
            // then reaches from subnormals, where ldexp has to round, up to infinity, for instance
            // at 2^971 and above when the top bit is set. These operands are not negative.
            return bits_of(std::ldexp(static_cast<double>(bits(generator) >> 11), narrow(generator)));
        default:
            // A neighbour of the previous operand, of either sign: sums of the
            // two cancel almost completely.
            return last ^ (bits(generator) & neighbour_bits);
        }
    }

    // The sign bit and the low 16 fraction bits. The exponent stays as it was, so a neighbour of
    // opposite sign leaves a sum of at most 65535 units in the last place.
    static constexpr DoubleBits neighbour_bits = 0x800000000000FFFF;
    static constexpr int edge_count = 6;
    // Exponent fields: zero for subnormals, the two lowest of the normal numbers, the highest
    // finite one, the one for infinities and NaNs, and 0x3FF for values from 1 up to 2.
    static constexpr uint64_t exponents_near_edges[edge_count] = { 0x000, 0x001, 0x002, 0x7FE, 0x7FF, 0x3FF };

    // The exponent must fit in 11 bits, or it would spill into the sign. With 0x7FF the random
    // fraction is practically never zero, so this yields NaNs; infinities come from the
    // overflowing ldexp.
    DoubleBits with_exponent(uint64_t exponent)
    {
        constexpr int fraction_bits = 52;
        constexpr DoubleBits fraction_mask = (DoubleBits { 1 } << fraction_bits) - 1;
        DoubleBits random = bits(generator);
        // The first mask keeps just the random sign bit; the given exponent and the random
        // fraction are then put in.
        return (random & ~(fraction_mask | (DoubleBits { 0x7FF } << fraction_bits))) | (exponent << fraction_bits)
            | (random & fraction_mask);
    }

    DoubleBits last = 0;
    // The fixed seed makes a failure repeatable with the same standard library. Both tests that
    // create an Operands start from the same sequence.
    std::mt19937_64 generator { 20260101 };
    std::uniform_int_distribution<uint64_t> bits;
    std::uniform_int_distribution<int> pick { 0, 4 };
    std::uniform_int_distribution<int> edge { 0, edge_count - 1 };
    std::uniform_int_distribution<int64_t> halves { -140000, 140000 };
    std::uniform_int_distribution<int> narrow { -1100, 1100 };
};

constexpr int operand_count = 20000;

// Results agree bit for bit, except that which NaN an operation on two NaNs
// passes on depends on the order in which the compiler hands the operands to
// the host unit: then both results are NaNs.
void expect_same(platform::FpuResult emulated, platform::FpuResult host, DoubleBits left, DoubleBits right)
{
    // One NaN operand is enough to relax the check. Where a NaN arises from other operands, such
    // as infinity times zero, its bits must agree too.
    if (is_nan(host.value) && (is_nan(left) || is_nan(right))) {
        EXPECT_TRUE(is_nan(emulated.value)) << std::hex << left << " " << right;
    } else {
        EXPECT_EQ(emulated.value, host.value) << std::hex << left << " " << right;
    }
    // Flags are compared in either case, also when the NaNs' bits may differ.
    EXPECT_EQ(emulated.exceptions, host.exceptions) << std::hex << left << " " << right;
}

TEST(FloatEmulation, AgreesWithTheHostOnArithmetic)
{
    Operands operands;
    for (int i = 0; i < operand_count; ++i) {
        DoubleBits left = operands.any();
        DoubleBits right = operands.any();
        expect_same(float_emulation::multiply(left, right), hosted_fpu::multiply(left, right), left, right);
        expect_same(float_emulation::add(left, right), hosted_fpu::add(left, right), left, right);
        expect_same(float_emulation::floor(left), hosted_fpu::floor(left), left, left);
        // The EXPECTs do not stop the test, so the failing round still reports its other
        // operations; leaving here avoids thousands of follow-up messages.
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST(FloatEmulation, AgreesWithTheHostOnConversions)
{
    Operands operands;
    // A generator of its own, so that drawing integers does not shift the sequence of operands.
    // Its 32-bit outputs, cast to int32_t, cover negative numbers as well.
    std::mt19937 integers { 7 };
    for (int i = 0; i < operand_count; ++i) {
        DoubleBits value = operands.any();
        platform::FpuInt16Result emulated_store = float_emulation::store_int16(value);
        platform::FpuInt16Result host_store = hosted_fpu::store_int16(value);
        EXPECT_EQ(emulated_store.exceptions, host_store.exceptions) << std::hex << value;
        // After an invalid store the flags alone are compared, not the stored value.
        if ((host_store.exceptions & platform::fpu_invalid) == 0) {
            EXPECT_EQ(emulated_store.value, host_store.value) << std::hex << value;
        }

        platform::FpuSingleResult emulated_single = float_emulation::to_single(value);
        platform::FpuSingleResult host_single = hosted_fpu::to_single(value);
        EXPECT_EQ(emulated_single.bits, host_single.bits) << std::hex << value;
        EXPECT_EQ(emulated_single.exceptions, host_single.exceptions) << std::hex << value;

        int32_t integer = static_cast<int32_t>(integers());
        EXPECT_EQ(float_emulation::from_int32(integer), hosted_fpu::from_int32(integer)) << integer;
        if (testing::Test::HasFailure()) {
            return;
        }
    }
    // The magnitude of this integer, 2^31, does not fit in an int32_t, so a conversion that simply
    // negates would overflow; random draws would hardly ever hit it.
    EXPECT_EQ(float_emulation::from_int32(std::numeric_limits<int32_t>::min()),
        hosted_fpu::from_int32(std::numeric_limits<int32_t>::min()));
}

// Products and sums whose exact results lie just at the edges of rounding:
// ties between two doubles, the smallest normal, the largest finite value.
TEST(FloatEmulation, AgreesWithTheHostAtRoundingEdges)
{
    const double smallest_normal = std::numeric_limits<double>::min();
    const double largest = std::numeric_limits<double>::max();
    const double epsilon = std::numeric_limits<double>::epsilon();
    // The smallest normal times 1 - 2^-53 is a tie between it and the largest subnormal and rounds
    // back up to it. The smallest subnormal times 0.5 ties to zero, times 1.5 to two units.
    const std::vector<std::pair<double, double>> products = {
        { 1.0 + epsilon, 1.0 + epsilon },
        { 1.0 + 3 * epsilon, 0.5 + epsilon },
        { smallest_normal, 0.5 },
        { smallest_normal, 1.0 - epsilon / 2 },
        { smallest_normal * (1.0 + epsilon), 1.0 - epsilon / 2 },
        { largest, 1.0 + epsilon },
        { largest, 1.0 - epsilon / 2 },
        { -largest, 2.0 },
        { 4.9406564584124654e-324, 0.5 },
        { 4.9406564584124654e-324, 1.5 },
        { 1e-200, 1e-200 },
    };
    for (const auto& [left, right] : products) {
        expect_same(float_emulation::multiply(bits_of(left), bits_of(right)),
            hosted_fpu::multiply(bits_of(left), bits_of(right)), bits_of(left), bits_of(right));
    }
    // 1 + epsilon/2 is a tie that falls back to 1, while 1 + epsilon + epsilon/2 rounds up to 1 +
    // 2 epsilon. The sums of ones and zeros settle the sign of a zero result, which the comparison
    // of bits sees.
    const std::vector<std::pair<double, double>> sums = {
        { 1.0, epsilon / 2 },
        { 1.0 + epsilon, epsilon / 2 },
        { 1.0, -epsilon / 4 },
        { largest, largest },
        { 1.0, -1.0 },
        { -1.0, 1.0 },
        { -0.0, -0.0 },
        { -0.0, 0.0 },
        { smallest_normal, -smallest_normal / 2 },
        { 1e16, 1.0 },
        { -1.0, 1.0 + epsilon },
    };
    for (const auto& [left, right] : sums) {
        expect_same(float_emulation::add(bits_of(left), bits_of(right)), hosted_fpu::add(bits_of(left), bits_of(right)),
            bits_of(left), bits_of(right));
    }
    const double single_largest = std::numeric_limits<float>::max();
    const double single_smallest_normal = std::numeric_limits<float>::min();
    const double single_smallest = std::numeric_limits<float>::denorm_min();
    // Kept as doubles, so they can lie between two floats. The largest float is 2^128 - 2^104 and
    // overflow starts at 2^128 - 2^103: the factor 1 + 2^-25 stays just below that, 1 + 2^-24 goes
    // beyond it. 1 + 2^-24 is a tie that gives 1, and adding 2^-52 tips it upwards.
    const double singles[] = {
        single_largest,
        single_largest * (1.0 + 0x1p-25),
        single_largest * (1.0 + 0x1p-24),
        single_smallest_normal * (1.0 - 0x1p-25),
        single_smallest_normal * (1.0 - 0x1p-24),
        single_smallest / 2,
        single_smallest / 2 * (1.0 + epsilon),
        single_smallest * 1.5,
        1.0 + 0x1p-24,
        1.0 + 0x1p-24 + 0x1p-52,
        -(1.0 + 3 * 0x1p-24),
    };
    for (double value : singles) {
        platform::FpuSingleResult emulated = float_emulation::to_single(bits_of(value));
        platform::FpuSingleResult host = hosted_fpu::to_single(bits_of(value));
        EXPECT_EQ(emulated.bits, host.bits) << value;
        EXPECT_EQ(emulated.exceptions, host.exceptions) << value;
    }
}

}  // namespace
