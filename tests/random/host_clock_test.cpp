// The host's tick count for chosen times of day.
#include "platform/hosted/clock.h"

#include <gtest/gtest.h>

namespace {

struct ClockCase {
    host_clock::TimeOfDay time;
    uint32_t ticks;
};

TEST(HostClock, CountsWholeTicksSinceMidnight)
{
    const ClockCase cases[] = {
        { { 0, 0, 0, 0 }, 0 },
        // The first tick ends 54,925,493.2 ns after midnight.
        { { 0, 0, 0, 54925493 }, 0 },
        { { 0, 0, 0, 54925494 }, 1 },
        { { 1, 0, 0, 0 }, 65543 },
        // Tick 786,521 begins 43,200.0538527297 s after midnight.
        { { 12, 0, 0, 53852729 }, 786520 },
        { { 12, 0, 0, 53852730 }, 786521 },
        // The day's last tick begins at 86,399.9978544730 s.
        { { 23, 59, 59, 997854472 }, 1573039 },
        { { 23, 59, 59, 997854473 }, 1573040 },
        { { 23, 59, 59, 999000000 }, 1573040 },
        { { 23, 59, 59, 999999999 }, 1573040 },
        // A leap second counts no further than the end of the day.
        { { 23, 59, 60, 500000000 }, 1573040 },
    };
    for (const ClockCase& c : cases) {
        EXPECT_EQ(host_clock::ticks_since_midnight(c.time), c.ticks)
            << c.time.hours << ":" << c.time.minutes << ":" << c.time.seconds << "." << c.time.nanoseconds;
    }
}

}  // namespace
