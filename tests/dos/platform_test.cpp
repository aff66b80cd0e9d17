// The DOS back-end where a run of the utility does not reach, through
// PLATEST.COM in DOSBox and in FreeDOS: the divide-error and overflow
// entries, the critical-error, non-maskable-interrupt and keyboard entries
// called on a foreign stack, the coprocessor operations and the machine
// survey.
#include "tests/dos/dosbox_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

namespace {

using dos_test::Dos;
using dos_test::DosFolder;
using dos_test::DosRun;
using dos_test::ExpectedScreen;
using dos_test::Outcome;

constexpr uint8_t light_grey = 0x07;

struct PlatformCase {
    const char* name;
    int row;  // where PLATEST.COM's verdict or the error report stands
    const char* expected;
};

void PrintTo(const PlatformCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlatformTest : public ::testing::TestWithParam<std::tuple<Dos, PlatformCase>> {
protected:
    void SetUp() override
    {
        std::string missing = std::get<0>(GetParam()) == Dos::freedos ? dos_test::freedos_missing() : "";
        if (!missing.empty()) {
            GTEST_SKIP() << "FreeDOS case skipped: " << missing;
        }
    }

    void TearDown() override
    {
        if (HasFailure()) {
            folder.keep();
            std::printf("the DOS folder of the failed test: %s\n", folder.path().c_str());
        }
    }

    DosFolder folder;
};

// Each case leaves its line on the otherwise blank screen, and the vectors
// as they were before the program ran.
TEST_P(PlatformTest, LeavesItsVerdict)
{
    const PlatformCase& param = std::get<1>(GetParam());
    Outcome outcome
        = folder.run_on(std::get<0>(GetParam()), DosRun { .command = std::string("PLATEST ") + param.name });
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.return_code, 0);
    ASSERT_TRUE(outcome.before && outcome.after) << "SCRDUMP recorded no screen";
    EXPECT_EQ(outcome.before->vectors, outcome.after->vectors) << "the handler set was left installed";
    ExpectedScreen expected(25, 80);
    expected.put(param.row, 1, param.expected, light_grey);
    EXPECT_EQ(dos_test::screen_differences(*outcome.after, expected), "");
}

INSTANTIATE_TEST_SUITE_P(Dos, PlatformTest,
    ::testing::Combine(::testing::Values(Dos::dosbox, Dos::freedos),
        ::testing::Values(PlatformCase { "divide", 2, "Error 11  at pgm-ctr: 0 " },
            PlatformCase { "overflow", 2, "Error 6  at pgm-ctr: 0 " }, PlatformCase { "critical", 1, "critical ok" },
            PlatformCase { "nmi", 1, "nmi ok" }, PlatformCase { "keyboard", 1, "keyboard ok" },
            PlatformCase { "fpu", 1, "fpu ok" }, PlatformCase { "survey", 1, "survey ok" },
            PlatformCase { "abandon", 1, "abandon ok" })),
    [](const ::testing::TestParamInfo<std::tuple<Dos, PlatformCase>>& info) {
        return std::string(dos_test::dos_name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
