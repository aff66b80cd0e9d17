// What a command line can leave behind on FreeDOS, and the program's frame
// around it: an interpreter loaded into a hole in memory below the program,
// a Ctrl-C met in a DOS call after a command line, before the program's
// handlers are in place again, and the game's diskette taken out during a
// command line. Afterwards the vectors are as they were before the run and
// the disk is whole.
#include "tests/dos/dosbox_run.h"
#include "tests/dos/floppy_image.h"
#include "tests/dos/game_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

using dos_test::DosFolder;
using dos_test::DosRun;
using dos_test::Outcome;
using dos_test::ScreenCue;

using dos_test::old_backup_file;
using dos_test::old_live_file;
using dos_test::variant_contents;
const std::string completion = "RANDOMIZATION complete";

std::string screen_after(const Outcome& outcome)
{
    return outcome.after ? dos_test::screen_text(*outcome.after) : std::string();
}

class CommandLineFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string missing = dos_test::freedos_missing();
        if (!missing.empty()) {
            GTEST_SKIP() << "FreeDOS case skipped: " << missing;
        }
        dos_test::write_game_folder(folder);
        for (const char* tool : { "LAUNCH.COM", "EJECTCOM.COM" }) {
            fs::copy_file(fs::path(DOS_PROGRAM_DIR) / tool, folder.path() / tool);
        }
    }

    void TearDown() override
    {
        if (HasFailure()) {
            folder.keep();
            std::printf("the DOS folder of the failed test: %s\n", folder.path().c_str());
        }
    }

    Outcome run(const DosRun& run)
    {
        Outcome outcome = dos_test::run_in_freedos(folder, run);
        EXPECT_TRUE(outcome.ended) << "FreeDOS did not end by itself"
                                   << (outcome.timed_out
                                              ? ", the screen then:\n" + dos_test::screen_text(*outcome.timed_out)
                                              : std::string());
        EXPECT_TRUE(outcome.before && outcome.after) << "SCRDUMP recorded no screen";
        if (outcome.before && outcome.after) {
            EXPECT_EQ(outcome.before->vectors, outcome.after->vectors)
                << "the vectors were not given back as they were";
        }
        return outcome;
    }

    void expect_variants_kept()
    {
        for (int variant = 1; variant <= 4; ++variant) {
            EXPECT_EQ(folder.read("KENEMY." + std::to_string(variant)), variant_contents(variant));
        }
    }

    DosFolder folder;
};

// Each FreeCOM started for a command line sets vector 00h to a handler of
// its own and leaves it so; here DOS loads it into the hole below the
// program, outside the program's own block.
TEST_F(CommandLineFaults, AnInterpreterInAHoleBelowTheProgramLeavesNoVectorBehind)
{
    Outcome outcome = run(DosRun { .command = "LAUNCH /H RANDOMIZ.COM" });
    EXPECT_NE(screen_after(outcome).find(completion), std::string::npos) << screen_after(outcome);
    EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file);
    expect_variants_kept();
}

// A Ctrl-C met in each of the program's first DOS calls after its first
// command line: the two that grow its memory block back, before its
// handlers are in place again, then the resize and the start of the second
// command line. DOS ends the program there (with BREAK ON), and the FreeCOM
// that ran has left vector 00h pointing into the memory it had.
class BreakAfterACommandLine : public CommandLineFaults, public ::testing::WithParamInterface<int> { };

TEST_P(BreakAfterACommandLine, EndsTheRunWithTheVectorsGivenBack)
{
    Outcome outcome = run(DosRun {
        .setup = { "break on" },
        .command = "LAUNCH /B" + std::to_string(GetParam()) + " RANDOMIZ.COM",
    });
    std::string screen = screen_after(outcome);
    EXPECT_NE(screen.find("^C"), std::string::npos) << "DOS met no Ctrl-C:\n" << screen;
    EXPECT_EQ(screen.find(completion), std::string::npos) << screen;
    std::optional<std::string> live = folder.read("KENEMY.DAT");
    EXPECT_TRUE(live == old_live_file || folder.read("KENEMY.BAK") == old_live_file) << "the live data is lost";
    expect_variants_kept();
}

INSTANTIATE_TEST_SUITE_P(AtEachCall, BreakAfterACommandLine, ::testing::Values(1, 2, 3, 4));

// The game's diskette taken out while the copy's command line runs, and
// FreeCOM's prompt answered A (abort) or F (fail). The program then meets
// the drive gone in its own check of the copy and reports the error; the
// diskette goes back in, and a second run follows. The program's own
// critical-error handler answers Fail to its failed directory read, so that
// FreeDOS keeps no unread sector to write back over the folder later: the
// disk stays whole, and the run that failed does not say it completed.
class DisketteTakenOut : public CommandLineFaults, public ::testing::WithParamInterface<const char*> { };

TEST_P(DisketteTakenOut, DuringTheCopyLeavesTheDiskWhole)
{
    Outcome outcome = run(DosRun {
        .setup = { "set COMSPEC=B:\\EJECTCOM.COM" },
        .afterwards = { "set COMSPEC=A:\\COMMAND.COM", "RANDOMIZ" },
        .prompt_key = GetParam(),
        .cues = {
            ScreenCue { .texts = { "TAKE THE DISKETTE OUT" }, .monitor = { "eject -f floppy1" }, .key = "ret" },
            ScreenCue { .texts = { "at pgm-ctr:", completion },
                .monitor = { "change floppy1 B.IMG raw" },
                .prompt_key = "r" },
        },
    });
    std::string screen = screen_after(outcome);
    EXPECT_EQ(screen.find(completion), std::string::npos) << screen;
    EXPECT_NE(screen.find("at pgm-ctr:"), std::string::npos) << "no error report:\n" << screen;
    EXPECT_TRUE(outcome.prompt.has_value()) << "FreeCOM asked nothing: the diskette was not taken out in time";

    std::string image = dos_test::quoted((folder.work_path() / "B.IMG").string());
    EXPECT_TRUE(dos_test::tool(folder.work_path(), dos_test::mtools("mdir") + " -i " + image + " ::"))
        << "mtools cannot read the folder";
    expect_variants_kept();
    EXPECT_TRUE(folder.exists("RANDOMIZ.COM"));
    // The first run made the backup before the copy failed; the second,
    // finding no KENEMY.DAT, kept it and copied a version.
    EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file) << "the live data is lost";
    std::optional<std::string> live = folder.read("KENEMY.DAT");
    EXPECT_TRUE(live == variant_contents(1) || live == variant_contents(2))
        << "the second run copied no version: " << live.value_or("no KENEMY.DAT");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DisketteTakenOut, ::testing::Values("a", "f"), [](const ::testing::TestParamInfo<const char*>& info) {
        return std::string(info.param[0] == 'a' ? "Abort" : "Fail");
    });

}  // namespace
