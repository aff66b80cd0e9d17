// The CRT status port and the record of which cell stores were made in a
// horizontal retrace with interrupts held off.
#include "platform/sim/sim_pc.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using platform::InterruptState;

// Segment at which these tests store their cells.
constexpr uint16_t colour_segment = 0xB800;
constexpr uint16_t some_cell = 0x0741;
constexpr int patience = 10;  // reads a wait loop may take before the test calls it hung

bool in_retrace()
{
    return (platform::read_port(platform::crt_status_port) & platform::crt_status_horizontal_retrace) != 0;
}

// The wait of a snow-avoiding writer: out of any retrace already under way,
// then into the next one. False when either loop did not end.
bool wait_for_retrace_start()
{
    // One count serves both loops, so the eleventh poll that fails to end a loop returns false,
    // however the polls are split between the two.
    int reads = 0;
    while (in_retrace()) {
        if (++reads > patience) {
            return false;
        }
    }
    while (!in_retrace()) {
        if (++reads > patience) {
            return false;
        }
    }
    return true;
}

TEST(Crt, StoreAfterAWaitWithInterruptsOffIsInRetrace)
{
    sim::Machine m;
    for (int cell = 0; cell < 3; ++cell) {
        InterruptState before = platform::disable_interrupts();
        ASSERT_TRUE(wait_for_retrace_start());
        // Each cell takes two bytes, so the loop stores at offsets 0, 2 and 4. Each store has its
        // own wait, because a retrace counts for one store only.
        platform::video_memory_store(colour_segment, static_cast<uint16_t>(cell * 2), some_cell);
        platform::restore_interrupts(before);
    }
    ASSERT_EQ(m.video_stores.size(), 3u);
    for (const sim::VideoStore& store : m.video_stores) {
        EXPECT_TRUE(store.during_retrace) << "store at offset " << store.offset;
    }
    EXPECT_TRUE(m.interrupts_enabled);
    // Rows and columns count from 1 here: offset 4 is the third cell of the top row.
    EXPECT_EQ(m.cell(1, 3), some_cell);
}

struct Lapse {
    const char* name;
    std::function<void()> before_store;
};

// GoogleTest finds this by argument-dependent lookup and prints the name, not the raw bytes of the
// struct.
void PrintTo(const Lapse& lapse, std::ostream* out)
{
    *out << lapse.name;
}

class CrtLapse : public testing::TestWithParam<Lapse> { };

TEST_P(CrtLapse, StoreIsNotInRetrace)
{
    sim::Machine m;
    GetParam().before_store();
    platform::video_memory_store(colour_segment, 0, some_cell);
    ASSERT_FALSE(m.video_stores.empty());
    // The last store is the one that counts, since a lapse may have made a store of its own first.
    EXPECT_FALSE(m.video_stores.back().during_retrace);
}

INSTANTIATE_TEST_SUITE_P(Lapses, CrtLapse,
    testing::Values(Lapse { "NoStatusRead", [] { platform::disable_interrupts(); } },
        Lapse { "InterruptsOnDuringTheWait", [] { wait_for_retrace_start(); } },
        Lapse { "InterruptsOnBetweenReadAndStore",
            [] {
                platform::disable_interrupts();
                wait_for_retrace_start();
                // Turning interrupts on even for a moment spoils the wait, although they are off
                // again when the store is made.
                platform::restore_interrupts(InterruptState::enabled);
                platform::disable_interrupts();
            } },
        Lapse { "LastReadShowedNoRetrace",
            [] {
                platform::disable_interrupts();
                wait_for_retrace_start();
                // The wait ended on a read that showed the retrace. This further read replaces it
                // as the last one.
                in_retrace();
            } },
        Lapse { "RetraceAlreadyUsedByTheStoreBefore",
            [] {
                platform::disable_interrupts();
                wait_for_retrace_start();
                // This store uses up the retrace, so the one in the test body comes without a wait
                // of its own.
                platform::video_memory_store(colour_segment, 2, some_cell);
            } }),
    [](const testing::TestParamInfo<Lapse>& info) { return info.param.name; });

TEST(Crt, InterruptStateNestsAsTheFlagDoes)
{
    sim::Machine m;
    InterruptState outer = platform::disable_interrupts();
    InterruptState inner = platform::disable_interrupts();
    EXPECT_EQ(outer, InterruptState::enabled);
    EXPECT_EQ(inner, InterruptState::disabled);
    // The inner state was already disabled, so restoring it must leave interrupts off. Only the
    // outer state turns them on again.
    platform::restore_interrupts(inner);
    EXPECT_FALSE(m.interrupts_enabled);
    platform::restore_interrupts(outer);
    EXPECT_TRUE(m.interrupts_enabled);
}

}  // namespace
