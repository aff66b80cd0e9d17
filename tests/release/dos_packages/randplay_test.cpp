// The package for players as a player gets it: unpacked into a game folder,
// it replaces none of the game's files, and RANDPLAY.BAT (on DOSBox and on
// FreeDOS) and RANDBOX.CNF (DOSBox's -conf) rotate the data and then start
// the game, here KESK.COM of the DOS tests under the name KESK.EXE, which
// records the data it found in SEEN.TXT. After a run that left no
// KENEMY.DAT they start nothing and wait for a key below the report.
#include "randomizer/call_sites.h"
#include "tests/dos/dosbox_run.h"
#include "tests/support/program_runner.h"
#include "tests/support/tick_draws.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dos_test::Dos;
using dos_test::DosFolder;
using dos_test::DosRun;
using dos_test::Screen;

const std::string old_live_file = "the live data before the run\r\n";
// DOSBox's settings for a run without a display, as fast as the host goes.
const std::string headless_settings = "[sdl]\noutput=surface\n[cpu]\ncycles=max\n";
// The clock stands still at a tick that draws the last variant of each
// count, so that the variant found tells the count RANDPLAY.BAT chose.
constexpr test_support::TickDraw draws_the_last = test_support::tick_draws[3];
static_assert(draws_the_last.variants[0] == 2 && draws_the_last.variants[1] == 3 && draws_the_last.variants[2] == 4);

std::string variant_contents(int variant)
{
    return "prepared variant " + std::to_string(variant) + "\r\n";
}

std::string file_contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int unpack(const std::string& options, const fs::path& folder)
{
    std::string command = UNZIP_EXECUTABLE " " + options + " -q " DOS_PLAYER_ZIP " -d \"" + folder.string() + "\"";
    return std::system(command.c_str());
}

enum class Game { present, absent };

// A game folder with the package unpacked in it, the live data file, the
// variants KENEMY.1 to KENEMY.<variants> and, as asked, the game.
void set_up_game_folder(const DosFolder& folder, int variants, Game game)
{
    ASSERT_EQ(unpack("-o", folder.path()), 0);
    fs::remove(folder.path() / "KESK.COM");
    if (game == Game::present) {
        folder.write("KESK.EXE", file_contents(fs::path(DOS_PROGRAM_DIR) / "KESK.COM"));
    }
    folder.write("TYPEKEY.COM", file_contents(fs::path(DOS_PROGRAM_DIR) / "TYPEKEY.COM"));
    for (int variant = 1; variant <= variants; ++variant) {
        folder.write("KENEMY." + std::to_string(variant), variant_contents(variant));
    }
    folder.write("KENEMY.DAT", old_live_file);
}

// The screen's rows that are not blank, without their trailing blanks.
std::vector<std::string> rows_shown(const Screen& screen)
{
    std::vector<std::string> rows;
    for (const std::string& row : test_support::lines_of(dos_test::screen_text(screen))) {
        if (row.find_first_not_of(' ') != std::string::npos) {
            rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
        }
    }
    return rows;
}

// True when the row after the report is PAUSE's prompt.
bool prompt_follows(const std::vector<std::string>& rows, const std::string& report)
{
    auto at = std::find(rows.begin(), rows.end(), report);
    return at != rows.end() && at + 1 != rows.end() && (at + 1)->starts_with("Press any key to continue");
}

TEST(PlayerPackage, UnpackedIntoAGameFolderReplacesNoneOfTheGamesFiles)
{
    std::vector<std::string> members
        = test_support::lines_of(test_support::shell_output(UNZIP_EXECUTABLE " -Z1 " DOS_PLAYER_ZIP));
    ASSERT_FALSE(members.empty());
    for (const std::string& member : members) {
        EXPECT_TRUE(std::regex_match(member, std::regex("RAND[A-Z]{0,4}\\.[A-Z]{3}")))
            << member << " is not an 8.3 name of this program's own";
    }

    DosFolder folder;
    const std::vector<std::string> games_files
        = { "README.TXT", "FILE_ID.DIZ", "LICENSE.TXT", "CHANGES.TXT", "PLAY.BAT", "dosbox.conf", "DOSBOX.CONF" };
    for (const std::string& name : games_files) {
        folder.write(name, "the game's own " + name + "\r\n");
    }
    ASSERT_EQ(unpack("-o", folder.path()), 0);
    for (const std::string& name : games_files) {
        EXPECT_EQ(folder.read(name), "the game's own " + name + "\r\n") << "unpacking replaced " << name;
    }
}

// RANDPLAY.BAT on a DOS, with the clock frozen at draws_the_last and Enter
// typed ahead for PAUSE: after a good run the game finds the data just
// swapped in, and nothing waits; after a run that left no KENEMY.DAT (one
// variant alone: the draw from two finds KENEMY.2 missing), or without the
// game, nothing starts, and PAUSE's prompt stands below the report.
void check_randplay_bat(Dos dos)
{
    struct Case {
        const char* name;
        int variants;
        Game game;
        std::optional<std::string> data;  // what KENEMY.DAT holds afterwards
        std::string report;               // the row right above PAUSE's prompt, or "" for a good run
    };
    const Case cases[] = {
        { "two variants", 2, Game::present, variant_contents(2), "" },
        { "three variants", 3, Game::present, variant_contents(3), "" },
        { "four variants", 4, Game::present, variant_contents(4), "" },
        { "one variant alone: error 53", 1, Game::present, std::nullopt,
            "Error 53  at pgm-ctr: "
                + std::to_string(randomizer::call_site(randomizer::Flow::two, randomizer::Step::check_variant)) },
        { "no game", 2, Game::absent, variant_contents(2),
            "KESK.EXE is not here: put your game's command in RANDPLAY.BAT." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosFolder folder;
        set_up_game_folder(folder, c.variants, c.game);

        dos_test::Outcome outcome = folder.run_on(dos,
            { .setup = { "TYPEKEY", "IRQ0 0", "SETTICK " + std::to_string(draws_the_last.ticks) },
                .command = "call RANDPLAY.BAT",
                .afterwards = { "IRQ0 1" } });
        ASSERT_TRUE(outcome.ended) << "the run did not end";
        ASSERT_TRUE(outcome.after) << "no screen was recorded after RANDPLAY.BAT";
        std::vector<std::string> rows = rows_shown(*outcome.after);
        std::string screen;
        for (const std::string& row : rows) {
            screen += row + "\n";
        }
        EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file) << "the utility did not run\n" << screen;
        EXPECT_EQ(folder.read("KENEMY.DAT"), c.data) << screen;
        std::optional<std::string> seen = folder.read("SEEN.TXT");
        if (c.report.empty()) {
            EXPECT_EQ(seen, c.data) << "the game did not start with the data in place";
            EXPECT_EQ(screen.find("any key"), std::string::npos) << screen;
        } else {
            EXPECT_FALSE(seen) << "the game started";
            EXPECT_TRUE(prompt_follows(rows, c.report)) << "PAUSE's prompt does not follow the report:\n" << screen;
        }
    }
}

TEST(RandplayBat, OnDosboxStartsTheGameOnlyAfterAGoodRunAndOtherwiseWaitsBelowTheReport)
{
    check_randplay_bat(Dos::dosbox);
}

TEST(RandplayBat, OnFreedosStartsTheGameOnlyAfterAGoodRunAndOtherwiseWaitsBelowTheReport)
{
    if (std::string missing = dos_test::freedos_missing(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    check_randplay_bat(Dos::freedos);
}

// DOSBox started as a player starts it, in the folder, after the headless
// settings; with a time limit in seconds. True when DOSBox ended by itself
// within it.
bool dosbox_ended(const DosFolder& folder, const std::string& arguments, int time_limit)
{
    folder.write("HEADLESS.CNF", headless_settings);
    std::string command = "cd \"" + folder.path().string()
        + "\" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " + std::to_string(time_limit)
        + " " DOSBOX_EXECUTABLE " -conf HEADLESS.CNF " + arguments + " >DOSBOX.LOG 2>&1";
    int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// "dosbox RANDPLAY.BAT -exit" and "dosbox -conf RANDBOX.CNF": with four
// variants DOSBox rotates the data, starts the game and closes by itself;
// after a failed run (no variant at all) it stays open, waiting for a key,
// and the game does not start. A DOSBox that ends by itself takes about a
// second here.
TEST(PlayerPackage, DosboxStartsTheGameAfterAGoodRunAndStaysOpenAfterAFailedOne)
{
    constexpr int time_limit = 60;
    constexpr int waiting_time = 6;
    for (const char* arguments : { "RANDPLAY.BAT -exit", "-conf RANDBOX.CNF" }) {
        SCOPED_TRACE(arguments);
        {
            DosFolder folder;
            set_up_game_folder(folder, 4, Game::present);
            ASSERT_TRUE(dosbox_ended(folder, arguments, time_limit)) << "DOSBox did not end by itself";
            EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file);
            std::optional<std::string> seen = folder.read("SEEN.TXT");
            ASSERT_TRUE(seen) << "the game did not start";
            EXPECT_EQ(seen, folder.read("KENEMY.DAT")) << "the game started before the data was in place";
        }
        {
            DosFolder folder;
            set_up_game_folder(folder, 0, Game::present);
            EXPECT_FALSE(dosbox_ended(folder, arguments, waiting_time)) << "DOSBox closed after a failed run";
            EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file) << "the utility did not run";
            EXPECT_FALSE(folder.exists("KENEMY.DAT"));
            EXPECT_FALSE(folder.exists("SEEN.TXT")) << "the game started";
        }
    }
}

}  // namespace
