// The clock, the generator and the draw's floating-point steps as the core
// runs them on the simulated PC, with each floating-point unit.
#include "process/program.h"
#include "random/random.h"
#include "randomizer/draw.h"
#include "tests/support/sim_run.h"
#include "tests/support/tick_draws.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

namespace {

using random_numbers::FloatValue;

FloatValue float_value(double value)
{
    return FloatValue { std::bit_cast<platform::DoubleBits>(value) };
}

double as_double(FloatValue value)
{
    return std::bit_cast<double>(value.bits);
}

// The seed from the clock and the run sequence's own draw.
int16_t draw_variant(int16_t variant_count)
{
    // Reads the timer and seeds anew on each call, so a caller need not seed first.
    random_numbers::seed_generator(random_numbers::read_timer());
    return randomizer::draw_variant(variant_count);
}

// Whether the screen shows the error report with this error number.
bool shows_error(const sim::Machine& pc, int number)
{
    // The text ends before the program counter, so a match does not depend on the place of the
    // error. The two blanks after the number keep 6 from matching a report of error 64.
    const std::string report = "Error " + std::to_string(number) + "  at pgm-ctr:";
    constexpr int screen_rows = 25;
    for (int row = 1; row <= screen_rows; ++row) {
        if (pc.row_text(row).find(report) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct UnitSetting {
    const char* name;
    bool coprocessor;
};

void PrintTo(const UnitSetting& setting, std::ostream* out)
{
    *out << setting.name;
}

// Each test runs on a PC with a coprocessor, where the start-up chooses it,
// and on one without, where the emulation does the work (the simulated PC
// fails the test if the coprocessor is used there).
class WithEachUnit : public testing::TestWithParam<UnitSetting> {
protected:
    // Has to come before the statements run, because the start-up picks the unit from what the
    // machine offers.
    void set_up(sim::Machine& pc) const { pc.coprocessor = GetParam().coprocessor; }

    // Guards against a test that passes on the wrong unit: the results should be the same on both,
    // so the machine's count of coprocessor operations is what tells them apart.
    void expect_unit_used(const sim::Machine& pc) const
    {
        if (GetParam().coprocessor) {
            EXPECT_GT(pc.fpu_operations, 0);
        } else {
            EXPECT_EQ(pc.fpu_operations, 0);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Units, WithEachUnit,
    testing::Values(UnitSetting { "coprocessor", true }, UnitSetting { "emulation", false }),
    [](const testing::TestParamInfo<UnitSetting>& info) { return info.param.name; });

TEST_P(WithEachUnit, SeedsAndDrawsFromTheTickCount)
{
    for (const test_support::TickDraw& c : test_support::tick_draws) {
        // A fresh machine for each tick count, so that the screen and the operation count start
        // over.
        sim::Machine pc;
        set_up(pc);
        pc.ticks = c.ticks;
        uint32_t seed = 0;
        uint32_t state = 0;
        FloatValue value {};
        int16_t variants[3] = {};
        // The statements hand their results out through captured variables, and the EXPECTs run
        // after the simulated program has ended.
        test_support::run_statements(pc, [&] {
            process::program_start();
            random_numbers::seed_generator(random_numbers::read_timer());
            // Copied at once, since next_random moves the same global state on.
            seed = random_numbers::generator_state;
            value = random_numbers::next_random();
            state = random_numbers::generator_state;
            // Draws among 2, 3 and 4 variants, stored at indexes 0 to 2 in the order of the
            // table's variants.
            for (int16_t n = 2; n <= 4; ++n) {
                variants[n - 2] = draw_variant(n);
            }
        });
        EXPECT_EQ(seed, c.seed) << c.ticks;
        EXPECT_EQ(state, c.state) << c.ticks;
        // The value is the state's upper 31 bits as a fraction of 2^31, so it lies from 0 up to
        // but not including 1. Scaling by a power of two is exact in a double, which allows
        // EXPECT_EQ here; the table's decimal value needs a tolerance.
        EXPECT_EQ(as_double(value), std::ldexp(static_cast<double>(c.state >> 1), -31)) << c.ticks;
        EXPECT_NEAR(as_double(value), c.value, 1e-10) << c.ticks;
        EXPECT_EQ(variants[0], c.variants[0]) << c.ticks;
        EXPECT_EQ(variants[1], c.variants[1]) << c.ticks;
        EXPECT_EQ(variants[2], c.variants[2]) << c.ticks;
        expect_unit_used(pc);
    }
}

TEST_P(WithEachUnit, UnseededGeneratorStartsFromAllOnes)
{
    sim::Machine pc;
    set_up(pc);
    uint32_t state = 0;
    FloatValue value {};
    test_support::run_statements(pc, [&] {
        // Seeding before the start-up puts a different state in place, so the test shows that
        // program_start sets the state back and does not merely find it untouched.
        random_numbers::seed_generator(float_value(12.0));
        process::program_start();
        value = random_numbers::next_random();
        state = random_numbers::generator_state;
    });
    // The first step from 0xFFFFFFFF. Shifted right by one and divided by 2^31, this state gives
    // the 0.968620061 below.
    EXPECT_EQ(state, 0xF7F77BFCu);
    EXPECT_NEAR(as_double(value), 0.968620061, 1e-9);
}

TEST_P(WithEachUnit, OverflowingSeedLeavesTheStateAndRaisesError6)
{
    sim::Machine pc;
    set_up(pc);
    uint32_t state = 0;
    uint16_t pending = 0;
    bool went_on = false;
    test_support::run_statements(pc, [&] {
        process::program_start();
        // 1e39 is an ordinary double but beyond the largest single, about 3.4e38. The seeding
        // itself returns and just records the error, so state and pending error can be read before
        // the check.
        random_numbers::seed_generator(float_value(1e39));
        state = random_numbers::generator_state;
        pending = random_numbers::pending_float_error;
        random_numbers::check_float_error();
        // Not reached: check_float_error ends the program when an error is pending.
        went_on = true;
    });
    // Still the state that program_start set, so the failed conversion has not reached the
    // generator.
    EXPECT_EQ(state, 0xFFFFFFFFu);
    EXPECT_EQ(pending, 6);
    EXPECT_FALSE(went_on);
    EXPECT_TRUE(shows_error(pc, 6));
}

TEST_P(WithEachUnit, OutOfRangeStoreLeavesTheDestinationAndRaisesError6)
{
    sim::Machine pc;
    set_up(pc);
    int16_t destination = 1234;
    int16_t stored = 0;
    bool went_on = false;
    test_support::run_statements(pc, [&] {
        process::program_start();
        // The lowest int16 fits, so the check after it must let the program go on to the second
        // store, where 32767.5 rounds to 32768 and is refused.
        random_numbers::store_int16(float_value(-32768.0), stored);
        random_numbers::check_float_error();
        random_numbers::store_int16(float_value(32767.5), destination);
        random_numbers::check_float_error();
        went_on = true;
    });
    EXPECT_EQ(stored, -32768);
    // The starting value 1234 shows that a refused store writes nothing, not even a substitute
    // value.
    EXPECT_EQ(destination, 1234);
    EXPECT_FALSE(went_on);
    EXPECT_TRUE(shows_error(pc, 6));
}

TEST_P(WithEachUnit, FirstPendingErrorIsKeptUntilRaised)
{
    sim::Machine pc;
    set_up(pc);
    int16_t destination = 0;
    test_support::run_statements(pc, [&] {
        process::program_start();
        const FloatValue infinity = float_value(std::numeric_limits<double>::infinity());
        // Infinity times zero is an invalid operation and leaves error 5 pending. The store after
        // it would be error 6 on its own, so the 5 on the screen proves that a later error does
        // not replace the first.
        random_numbers::multiply_values(infinity, float_value(0.0));
        random_numbers::store_int16(float_value(1e6), destination);
        random_numbers::check_float_error();
    });
    EXPECT_TRUE(shows_error(pc, 5));
}

TEST_P(WithEachUnit, CheckClearsTheErrorItRaises)
{
    sim::Machine pc;
    set_up(pc);
    uint16_t pending_after_report = 0xFFFF;
    test_support::run_statements(pc, [&] {
        process::program_start();
        random_numbers::seed_generator(float_value(-1e300));
        random_numbers::check_float_error();
    });
    // Read after the run, because the check does not return to the statements once it raises the
    // error. The variable is global and outlives the simulated program.
    pending_after_report = random_numbers::pending_float_error;
    EXPECT_TRUE(shows_error(pc, 6));
    EXPECT_EQ(pending_after_report, 0);
}

TEST(CoprocessorUnit, IsResetAtProgramStartAndWaitedForBeforeTheCheck)
{
    sim::Machine pc;
    int resets = 0;
    int waits = 0;
    bool went_on = false;
    test_support::run_statements(pc, [&] {
        // Resets and waits are taken as differences, so that whatever the machine counted before
        // the statement does not enter the result.
        int resets_before = pc.fpu_resets;
        process::program_start();
        resets = pc.fpu_resets - resets_before;
        int waits_before = pc.fpu_waits;
        random_numbers::check_float_error();
        waits = pc.fpu_waits - waits_before;
        went_on = true;
    });
    EXPECT_EQ(resets, 1);
    // At least one wait: the check has to let the coprocessor finish, or an error from its last
    // operation could be missed.
    EXPECT_GE(waits, 1);
    EXPECT_TRUE(went_on);
}

// One row of the choice: the environment's strings, whether the machine has a coprocessor, and the
// unit expected.
struct UnitChoice {
    std::vector<std::string> environment;
    bool coprocessor;
    random_numbers::FloatUnit chosen;
};

TEST(FloatUnitChoice, FollowsThe87VariableOrTheDetection)
{
    using random_numbers::FloatUnit;
    // F in either case forces the emulation even where a coprocessor exists; T and yes force the
    // coprocessor even where none was detected. N and an empty value leave the choice to the
    // detection. X87 shows that the name has to match as a whole.
    const UnitChoice choices[] = {
        { {}, true, FloatUnit::coprocessor },
        { {}, false, FloatUnit::emulation },
        { { "87=F" }, true, FloatUnit::emulation },
        { { "87=f" }, true, FloatUnit::emulation },
        { { "87=T" }, false, FloatUnit::coprocessor },
        { { "87=yes" }, false, FloatUnit::coprocessor },
        { { "87=N" }, true, FloatUnit::coprocessor },
        { { "87=N" }, false, FloatUnit::emulation },
        { { "87=" }, false, FloatUnit::emulation },
        { { "X87=F" }, true, FloatUnit::coprocessor },
    };
    for (const UnitChoice& choice : choices) {
        sim::Machine pc;
        pc.coprocessor = choice.coprocessor;
        pc.set_environment(choice.environment);
        FloatUnit chosen = FloatUnit::emulation;
        test_support::run_statements(pc, [&] { chosen = random_numbers::float_unit_in_use(); });
        // The environment may be empty, so its first string is read just when there is one.
        EXPECT_EQ(chosen, choice.chosen) << (choice.environment.empty() ? "" : choice.environment[0]) << " "
                                         << choice.coprocessor;
    }
}

}  // namespace
