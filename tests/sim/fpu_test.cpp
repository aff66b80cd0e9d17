// The coprocessor of the simulated PC: operations are counted and carried out,
// and one on a PC without a coprocessor fails the test.
#include "platform/sim/sim_pc.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <bit>

namespace {

// Comparing bit patterns makes the checks exact. The values used, such as 2.5 and -7.5, have exact
// binary forms.
platform::DoubleBits bits(double value)
{
    return std::bit_cast<platform::DoubleBits>(value);
}

TEST(Fpu, OperationsAreCountedAndCarriedOut)
{
    sim::Machine m;
    EXPECT_TRUE(platform::fpu_present());
    platform::fpu_reset();
    platform::fpu_wait();
    platform::fpu_wait();
    platform::FpuResult product = platform::fpu_multiply(platform::fpu_from_int32(-3), bits(2.5));
    EXPECT_EQ(product.value, bits(-7.5));
    // The floor goes towards minus infinity, so -7.5 gives -8 and not the -7 that truncation would
    // give.
    EXPECT_EQ(platform::fpu_floor(product.value).value, bits(-8.0));
    // The conversion, the multiplication and the floor make three. Resets and waits have counters
    // of their own.
    EXPECT_EQ(m.fpu_operations, 3);
    EXPECT_EQ(m.fpu_resets, 1);
    EXPECT_EQ(m.fpu_waits, 2);
}

TEST(Fpu, OperationWithoutACoprocessorFailsTheTest)
{
    sim::Machine m;
    m.coprocessor = false;
    EXPECT_FALSE(platform::fpu_present());
    // A reset is allowed without a coprocessor: it reports no failure and is not counted as an
    // operation, while the addition is counted although it fails.
    platform::fpu_reset();
    EXPECT_NONFATAL_FAILURE(platform::fpu_add(bits(1.0), bits(2.0)), "without a coprocessor");
    EXPECT_EQ(m.fpu_operations, 1);
}

TEST(MachineSurvey, ClockAndProcessorAreWhatTheTestSet)
{
    sim::Machine m;
    m.ticks = 0x0017FFFF;
    m.processor = platform::ProcessorClass::intel_80286;
    EXPECT_EQ(platform::bios_read_ticks(), 0x0017FFFFu);
    EXPECT_EQ(platform::processor_class(), platform::ProcessorClass::intel_80286);
    // The test sets neither of these two, so they are the values a new machine starts with.
    EXPECT_EQ(platform::dos_get_version().major, 5);
    EXPECT_EQ(platform::program_paragraphs(), 0x1000);
}

}  // namespace
