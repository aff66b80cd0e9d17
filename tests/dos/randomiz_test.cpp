// RANDOMIZ.COM on DOS: whole runs in DOSBox, with the files they leave and
// the screen, the cursor and the interrupt vectors compared cell by cell.
#include "randomizer/call_sites.h"
#include "tests/dos/dosbox_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using dos_test::DosFolder;
using dos_test::DosRun;
using dos_test::ExpectedScreen;
using dos_test::Outcome;
using dos_test::Screen;
using randomizer::Flow;

constexpr uint8_t bright_green = 0x0A;
constexpr uint8_t green = 0x02;
constexpr uint8_t light_grey = 0x07;
constexpr int screen_rows = 25;

const std::string old_live_file = "the live data of the previous run\r\n";
const std::string old_backup_file = "the backup of the run before that\r\n";

std::string variant_contents(int variant)
{
    return "prepared variant " + std::to_string(variant) + "\r\n";
}

std::string error_report(int number, int counter)
{
    return "Error " + std::to_string(number) + "  at pgm-ctr: " + std::to_string(counter) + " ";
}

// The title, rule and progress lines of a flow.
ExpectedScreen heading_screen(Flow flow)
{
    ExpectedScreen screen(screen_rows, 80);
    int shift = flow == Flow::two ? 0 : 2;
    screen.put(1, 27 + shift, "K", bright_green);
    screen.put(1, 28 + shift, "esk ", green);
    screen.put(1, 32 + shift, "E", bright_green);
    screen.put(1, 33 + shift, "NEMY", green);
    screen.put(1, 38 + shift, "R", bright_green);
    screen.put(1, 39 + shift, flow == Flow::two ? "andomizer 1.5" : "andomizer", green);
    std::string rule;
    for (int i = 0; i < 39; ++i) {
        rule += "-=";
    }
    screen.put(2, 1, rule + "-", bright_green);
    screen.put(3, 1, "RANDOMIZING, please wait...", green);
    return screen;
}

// The heading and the completion line.
ExpectedScreen finished_screen(Flow flow)
{
    ExpectedScreen screen = heading_screen(flow);
    screen.put(4, 1, "RANDOMIZATION complete", green);
    return screen;
}

// The cursor shape the utility gives back: the one found at start, with its
// two corrections.
uint16_t corrected_shape(const Screen& before)
{
    constexpr uint8_t monochrome_mode = 7;
    if (before.mode == monochrome_mode && before.cursor_shape == 0x0607) {
        return 0x0B0C;
    }
    if (before.cursor_shape == 0x0067) {
        return 0x0607;
    }
    return before.cursor_shape;
}

class RandomizTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int variant = 1; variant <= 4; ++variant) {
            folder.write("KENEMY." + std::to_string(variant), variant_contents(variant));
        }
        folder.write("KENEMY.DAT", old_live_file);
        folder.write("KENEMY.BAK", old_backup_file);
    }

    // A memory block that holds the program's file but not its variables and
    // stack, with a memory control block right behind it: DOSBox starts a
    // .COM program in a block of its file's size and 16 paragraphs more, so
    // 32 more leave it well short of the 1,024-byte stack.
    uintmax_t squeezed_paragraphs() const
    {
        constexpr uintmax_t psp_size = 0x100;
        constexpr uintmax_t paragraph = 16;
        uintmax_t file_size = std::filesystem::file_size(folder.path() / "RANDOMIZ.COM");
        return (file_size + psp_size + paragraph - 1) / paragraph + 32;
    }

    void TearDown() override
    {
        if (HasFailure()) {
            folder.keep();
            std::printf("the DOS folder of the failed test: %s\n", folder.path().c_str());
        }
    }

    // Runs the utility and checks what every run must show: DOSBox ended, the
    // return code 0, both screens recorded and the vectors given back.
    Outcome run_checked(const DosRun& run)
    {
        Outcome outcome = folder.run(run);
        EXPECT_TRUE(outcome.dosbox_ended) << "DOSBox did not end by itself";
        EXPECT_EQ(outcome.return_code, 0);
        EXPECT_TRUE(outcome.before.has_value() && outcome.after.has_value()) << "SCRDUMP recorded no screen";
        if (outcome.before && outcome.after) {
            EXPECT_EQ(outcome.before->vectors, outcome.after->vectors) << "the handler set was left installed";
        }
        return outcome;
    }

    void expect_files_untouched()
    {
        EXPECT_EQ(folder.read("KENEMY.DAT"), old_live_file);
        EXPECT_EQ(folder.read("KENEMY.BAK"), old_backup_file);
    }

    void expect_start_up_message(const std::vector<std::string>& setup, const std::string& message);

    void expect_cursor(const Screen& after, int row, int column, uint16_t shape)
    {
        EXPECT_EQ(after.cursor_row + 1, row);
        EXPECT_EQ(after.cursor_column + 1, column);
        EXPECT_EQ(after.cursor_shape, shape) << std::hex << "cursor shape " << after.cursor_shape;
    }

    DosFolder folder;
};

struct CompleteRun {
    const char* name;
    const char* machine;
    std::vector<std::string> setup;
    const char* arguments;
    Flow flow;
    int variants;
};

void PrintTo(const CompleteRun& run, std::ostream* out)
{
    *out << run.name;
}

class CompleteRunTest : public RandomizTest, public ::testing::WithParamInterface<CompleteRun> { };

// The whole job: the old live file kept as the backup, one of the flow's
// variants copied over it, the four lines on the cleared screen and the
// cursor at row 5, column 1 with the shape it had before the run.
TEST_P(CompleteRunTest, RotatesTheFileAndShowsTheScreen)
{
    const CompleteRun& param = GetParam();
    Outcome outcome = run_checked(DosRun {
        .machine = param.machine, .setup = param.setup, .command = std::string("RANDOMIZ ") + param.arguments });
    ASSERT_TRUE(outcome.before && outcome.after);

    EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file);
    std::optional<std::string> live = folder.read("KENEMY.DAT");
    ASSERT_TRUE(live.has_value()) << "no KENEMY.DAT after the run";
    bool one_of_the_variants = false;
    for (int variant = 1; variant <= param.variants; ++variant) {
        one_of_the_variants = one_of_the_variants || *live == variant_contents(variant);
    }
    EXPECT_TRUE(one_of_the_variants) << "KENEMY.DAT holds \"" << *live << "\"";
    for (int variant = 1; variant <= 4; ++variant) {
        EXPECT_EQ(folder.read("KENEMY." + std::to_string(variant)), variant_contents(variant));
    }

    EXPECT_EQ(dos_test::screen_differences(*outcome.after, finished_screen(param.flow)), "");
    expect_cursor(*outcome.after, 5, 1, corrected_shape(*outcome.before));
}

INSTANTIATE_TEST_SUITE_P(Dosbox, CompleteRunTest,
    ::testing::Values(CompleteRun { "NoArgument", "svga_s3", {}, "", Flow::two, 2 },
        CompleteRun { "Argument2", "svga_s3", {}, "2", Flow::two, 2 },
        CompleteRun { "Argument3", "svga_s3", {}, "3", Flow::three, 3 },
        CompleteRun { "Argument4", "svga_s3", {}, "4", Flow::four, 4 },
        CompleteRun { "HelpWordOfHostedSystemsIsAnArgumentLikeAnyOther", "svga_s3", {}, "/?", Flow::two, 2 },
        CompleteRun { "PlainCgaWithSnowAvoidance", "cga", {}, "", Flow::two, 2 },
        CompleteRun { "HerculesMonochrome", "hercules", {}, "4", Flow::four, 4 },
        CompleteRun { "Ega", "ega", {}, "3", Flow::three, 3 },
        CompleteRun { "FloatEmulation", "svga_s3", { "set 87=F" }, "4", Flow::four, 4 },
        CompleteRun { "CoprocessorChosen", "svga_s3", { "set 87=Y" }, "", Flow::two, 2 }),
    [](const ::testing::TestParamInfo<CompleteRun>& info) { return std::string(info.param.name); });

// Without COMSPEC the first backup command line fails: error 5 on row 2 of
// the cleared screen, and no file touched.
TEST_F(RandomizTest, NoComspecReportsError5AtTheFirstCommandLine)
{
    Outcome outcome = run_checked(DosRun { .setup = { "set COMSPEC=" } });
    ASSERT_TRUE(outcome.after);
    ExpectedScreen expected(screen_rows, 80);
    std::string report = error_report(5, randomizer::call_site(Flow::two, randomizer::Step::drop_backup));
    expected.put(2, 1, report, light_grey);
    EXPECT_EQ(dos_test::screen_differences(*outcome.after, expected), "");
    expect_cursor(*outcome.after, 2, static_cast<int>(report.size()) + 1, corrected_shape(*outcome.before));
    expect_files_untouched();
}

// A COMSPEC that names no file: DOS refuses the start with "file not
// found", reported as error 53, and no file is touched. (DOSBox answers
// "file not found" for a missing directory as well, so error 76 cannot be
// shown there.)
TEST_F(RandomizTest, ComspecNamingNoFileReportsError53)
{
    Outcome outcome = run_checked(DosRun { .setup = { "set COMSPEC=C:\\NOSUCH.COM" } });
    ASSERT_TRUE(outcome.after);
    ExpectedScreen expected(screen_rows, 80);
    expected.put(2, 1, error_report(53, randomizer::call_site(Flow::two, randomizer::Step::drop_backup)), light_grey);
    EXPECT_EQ(dos_test::screen_differences(*outcome.after, expected), "");
    expect_files_untouched();
}

// A failed start-up check writes its message at the cursor, without a line
// break, and ends: the screen keeps what it showed, no file is touched.
void RandomizTest::expect_start_up_message(const std::vector<std::string>& setup, const std::string& message)
{
    std::vector<std::string> lines = { "echo a line that stays on the screen" };
    lines.insert(lines.end(), setup.begin(), setup.end());
    Outcome outcome = run_checked(DosRun { .setup = lines, .afterwards = { "mem >MEMAFTER.TXT" } });
    ASSERT_TRUE(outcome.before && outcome.after);
    const Screen& before = *outcome.before;
    ASSERT_LE(before.cursor_column + message.size(), before.columns);

    ExpectedScreen expected(before.rows, before.columns);
    for (int row = 1; row <= before.rows; ++row) {
        for (int column = 1; column <= before.columns; ++column) {
            dos_test::Cell old = before.at(row, column);
            expected.put(row, column, std::string(1, static_cast<char>(old & 0xFF)), static_cast<uint8_t>(old >> 8));
        }
    }
    int row = before.cursor_row + 1;
    int column = before.cursor_column + 1;
    for (std::size_t i = 0; i < message.size(); ++i) {
        int at = column + static_cast<int>(i);
        expected.put(row, at, message.substr(i, 1), static_cast<uint8_t>(before.at(row, at) >> 8));
    }
    EXPECT_EQ(dos_test::screen_differences(*outcome.after, expected), "");
    expect_cursor(*outcome.after, row, column + static_cast<int>(message.size()), before.cursor_shape);
    expect_files_untouched();
}

TEST_F(RandomizTest, DosVersion1GetsTheVersionMessage)
{
    expect_start_up_message({ "ver set 1 0" }, "Requires DOS #2.XX/3.XX");
}

// In a squeezed memory block the message must come before anything is
// written beyond the block, so DOS's account of its memory is the same after
// the run as before.
TEST_F(RandomizTest, TooLittleMemoryGetsTheMemoryMessage)
{
    expect_start_up_message({ "LEAVEMEM " + std::to_string(squeezed_paragraphs()), "mem >MEMBEFOR.TXT" },
        "Program too big to fit in memory");
    std::optional<std::string> memory_before = folder.read("MEMBEFOR.TXT");
    ASSERT_TRUE(memory_before.has_value());
    EXPECT_EQ(folder.read("MEMAFTER.TXT"), memory_before);
}

// With both checks failing, the version check, which comes first, speaks.
TEST_F(RandomizTest, DosVersion1WithTooLittleMemoryGetsTheVersionMessage)
{
    expect_start_up_message(
        { "LEAVEMEM " + std::to_string(squeezed_paragraphs()), "ver set 1 0" }, "Requires DOS #2.XX/3.XX");
}

// On a 40-column screen flow 3 has run both backup command lines when its
// title reaches column 41: error 5 on row 4, the live file under the backup
// name and no copy made.
TEST_F(RandomizTest, FortyColumnsStopFlow3AtTheTitle)
{
    Outcome outcome = run_checked(DosRun { .setup = { "SETMODE 1" }, .command = "RANDOMIZ 3" });
    ASSERT_TRUE(outcome.after);
    ExpectedScreen expected(screen_rows, 40);
    expected.put(1, 29, "K", bright_green);
    expected.put(1, 30, "esk ", green);
    expected.put(1, 34, "E", bright_green);
    expected.put(1, 35, "NEMY", green);
    expected.put(1, 40, "R", bright_green);
    std::string report = error_report(5, randomizer::piece_site(Flow::three, 5, randomizer::PieceStatement::cursor));
    expected.put(4, 1, report, light_grey);
    EXPECT_EQ(dos_test::screen_differences(*outcome.after, expected), "");
    expect_cursor(*outcome.after, 4, static_cast<int>(report.size()) + 1, corrected_shape(*outcome.before));
    EXPECT_FALSE(folder.exists("KENEMY.DAT"));
    EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file);
}

// A folder named KENEMY.BAK: DEL would empty it and REN would fail on it, so
// the run stops before the first command line with error 75 on row 2, and
// the folder and the live file stay as they were.
TEST_F(RandomizTest, AFolderNamedKenemyBakStopsTheRunBeforeAnyFileIsTouched)
{
    std::filesystem::remove(folder.path() / "KENEMY.BAK");
    std::filesystem::create_directory(folder.path() / "KENEMY.BAK");
    folder.write("KENEMY.BAK/INSIDE.TXT", old_backup_file);
    Outcome outcome = run_checked(DosRun {});
    ASSERT_TRUE(outcome.after);
    ExpectedScreen expected(screen_rows, 80);
    std::string report = error_report(75, randomizer::call_site(Flow::two, randomizer::Step::check_backup_name));
    expected.put(2, 1, report, light_grey);
    EXPECT_EQ(dos_test::screen_differences(*outcome.after, expected), "");
    expect_cursor(*outcome.after, 2, static_cast<int>(report.size()) + 1, corrected_shape(*outcome.before));
    EXPECT_EQ(folder.read("KENEMY.DAT"), old_live_file);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "KENEMY.BAK"));
    EXPECT_EQ(folder.read("KENEMY.BAK/INSIDE.TXT"), old_backup_file);
}

// Neither variant of flow 2 there, so whatever the tick draws is missing:
// error 53 below the progress line, no copy tried, the live file kept as the
// backup.
TEST_F(RandomizTest, AMissingVariantStopsTheRunBeforeTheCopy)
{
    std::filesystem::remove(folder.path() / "KENEMY.1");
    std::filesystem::remove(folder.path() / "KENEMY.2");
    Outcome outcome = run_checked(DosRun {});
    ASSERT_TRUE(outcome.after);
    ExpectedScreen expected = heading_screen(Flow::two);
    std::string report = error_report(53, randomizer::call_site(Flow::two, randomizer::Step::check_variant));
    expected.put(5, 1, report, light_grey);
    EXPECT_EQ(dos_test::screen_differences(*outcome.after, expected), "");
    expect_cursor(*outcome.after, 5, static_cast<int>(report.size()) + 1, corrected_shape(*outcome.before));
    EXPECT_FALSE(folder.exists("KENEMY.DAT"));
    EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file);
}

}  // namespace
