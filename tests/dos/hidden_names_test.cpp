// The run's checks look at files only, on a FAT floppy: a volume label named
// KENEMY.DAT (DOSBox answers get-attributes for the label's entry) is no live
// file, so the backup, the only copy of the last live data, is kept and the
// run completes; a hidden KENEMY.DAT or KENEMY.BAK (FreeCOM's IF EXIST does
// not see it, DOS's get-attributes does) stops the run on row 2 before any
// command line, touching nothing.
#include "randomizer/call_sites.h"
#include "tests/dos/dosbox_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dos_test::Dos;
using dos_test::DosFolder;
using dos_test::DosRun;
using dos_test::Outcome;
using dos_test::Screen;
using randomizer::Flow;
using randomizer::Step;

const std::string live_data = "the live data\r\n";
const std::string old_backup = "the backup of the run before\r\n";

std::string variant(int number)
{
    return "variant " + std::to_string(number) + "\r\n";
}

// Two variants, the live file and the backup of the run before.
void prepare_game(const DosFolder& folder)
{
    folder.write("KENEMY.1", variant(1));
    folder.write("KENEMY.2", variant(2));
    folder.write("KENEMY.DAT", live_data);
    folder.write("KENEMY.BAK", old_backup);
}

std::string row_text(const Screen& screen, int row)
{
    std::string text;
    for (int column = 1; column <= screen.columns; ++column) {
        text += static_cast<char>(screen.at(row, column) & 0xFF);
    }
    return text.erase(text.find_last_not_of(' ') + 1);
}

void expect_no_completion(const Screen& screen, const std::string& name)
{
    for (int row = 1; row <= screen.rows; ++row) {
        EXPECT_EQ(row_text(screen, row).find("complete"), std::string::npos) << name << " row " << row;
    }
}

// No KENEMY.DAT file (a run before ended early): KENEMY.BAK holds the last
// live data. The label of that name must not be taken for a live file.
TEST(FilesOnly, AVolumeLabelNamedKenemyDatIsNoLiveFile)
{
    DosFolder folder;
    prepare_game(folder);
    std::filesystem::remove(folder.path() / "KENEMY.DAT");
    const Outcome outcome = folder.run(DosRun { .volume_label = "KENEMY  DAT" });
    ASSERT_TRUE(outcome.ended);
    ASSERT_TRUE(outcome.after.has_value());
    EXPECT_EQ(row_text(*outcome.after, 4), "RANDOMIZATION complete") << dos_test::screen_text(*outcome.after);
    EXPECT_EQ(folder.read("KENEMY.BAK"), old_backup) << "the only copy of the last live data";
    const std::optional<std::string> live = folder.read("KENEMY.DAT");
    EXPECT_TRUE(live == variant(1) || live == variant(2)) << live.value_or("no KENEMY.DAT");
}

TEST(FilesOnly, AHiddenNameOfTheRotationStopsTheRunBeforeAnyCommand)
{
    if (const std::string missing = dos_test::freedos_missing(); !missing.empty()) {
        GTEST_SKIP() << "FreeDOS case skipped: " << missing;
    }
    struct Case {
        const char* name;
        Step stop;
    };
    for (const Case& c :
        { Case { "KENEMY.DAT", Step::check_live_name }, Case { "KENEMY.BAK", Step::check_backup_name } }) {
        DosFolder folder;
        prepare_game(folder);
        const Outcome outcome = folder.run_on(Dos::freedos, DosRun { .hidden = { c.name } });
        ASSERT_TRUE(outcome.ended) << c.name;
        ASSERT_TRUE(outcome.after.has_value()) << c.name;
        EXPECT_EQ(row_text(*outcome.after, 2),
            "Error 65  at pgm-ctr: " + std::to_string(randomizer::call_site(Flow::two, c.stop)))
            << c.name << "\n"
            << dos_test::screen_text(*outcome.after);
        expect_no_completion(*outcome.after, c.name);
        EXPECT_EQ(folder.read("KENEMY.DAT"), live_data) << c.name;
        EXPECT_EQ(folder.read("KENEMY.BAK"), old_backup) << c.name;
    }
}

}  // namespace
