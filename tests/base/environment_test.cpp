// The environment lookup on the simulated PC.
#include "base/environment.h"
#include "tests/support/sim_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::run_statements;

// The value as the command line runner takes COMSPEC's: the offset of the
// value, its length, and its bytes read through the machine.
std::string lookup(sim::Machine& pc, const char* name)
{
    // "(none)" stands for a missing entry, so that an entry with an empty value, "COMSPEC=", still
    // gives a different result, "".
    std::string result = "(none)";
    run_statements(pc, [&] {
        base::Text key { name, static_cast<uint16_t>(std::char_traits<char>::length(name)) };
        uint16_t offset = base::find_variable_value(key);
        if (offset == base::no_variable) {
            return;
        }
        uint16_t length = base::variable_value_length(offset);
        result.clear();
        for (uint16_t i = 0; i < length; ++i) {
            // The sum is computed as an int and cut back to 16 bits, so an offset past 65535 would
            // wrap to the start of the segment.
            result += static_cast<char>(platform::environment_read(static_cast<uint16_t>(offset + i)));
        }
    });
    return result;
}

TEST(EnvironmentLookup, FindsTheFirstEntryWithExactlyTheNameAndItsEqualsSign)
{
    struct Case {
        std::vector<std::string> entries;
        const char* name;
        std::string value;
    };
    const Case cases[] = {
        { { "COMSPEC=C:\\COMMAND.COM" }, "COMSPEC", "C:\\COMMAND.COM" },
        { { "COMSPECX=wrong", "COMSPEC=right" }, "COMSPEC", "right" },
        { { "COMSPEC=first", "COMSPEC=second" }, "COMSPEC", "first" },
        { { "comspec=lower" }, "COMSPEC", "(none)" },
        { { "COMSPEC =blank" }, "COMSPEC", "(none)" },
        { { "COMSPEC" }, "COMSPEC", "(none)" },
        { { "NOEQUALS", "COMSPEC=after" }, "COMSPEC", "after" },
        { { "PATH=C:\\", "COMSPEC=" }, "COMSPEC", "" },
        { { "COMSPEC= \xE9t\xE9 " }, "COMSPEC", " \xE9t\xE9 " },
        { {}, "COMSPEC", "(none)" },
        { { "87=F" }, "87", "F" },
        { { "A=1=2" }, "A", "1=2" },
    };
    for (const Case& c : cases) {
        sim::Machine pc;
        pc.set_environment(c.entries);
        // The first entry labels a failure; the case without entries has no element 0 to read.
        EXPECT_EQ(lookup(pc, c.name), c.value) << (c.entries.empty() ? "" : c.entries[0]);
    }
}

TEST(EnvironmentLookup, PassesOverVeryLongEntries)
{
    sim::Machine pc;
    // "LONG=" and its value take 30005 bytes before the closing zero, so the search has to cross
    // them all to reach the match.
    pc.set_environment({ "LONG=" + std::string(30000, 'x'), "COMSPEC=found" });
    EXPECT_EQ(lookup(pc, "COMSPEC"), "found");
}

TEST(EnvironmentLookup, AnUnclosedBlockEndsTheSearch)
{
    sim::Machine pc;
    // A whole segment of 'x' has no zero byte anywhere. Since a 16-bit offset wraps from 65535 to
    // 0, a search that waited for a zero would never end; it has to stop by a bound of its own.
    std::vector<uint8_t> block(65536, 'x');
    pc.set_environment_bytes(block);
    EXPECT_EQ(lookup(pc, "COMSPEC"), "(none)");
}

}  // namespace
