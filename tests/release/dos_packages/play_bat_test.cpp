// The package for players as a player gets it: unpacked into a game folder
// in DOSBox, PLAY.BAT and DOSBOX.CONF rotate the data and then start the
// game, here KESK.COM of the DOS tests under the name KESK.EXE, which
// records the data it found in SEEN.TXT.
#include "tests/dos/dosbox_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using dos_test::DosFolder;
using dos_test::DosRun;
using dos_test::Screen;

const std::string old_live_file = "the live data before the run\r\n";
// DOSBox's settings for a run without a display, as fast as the host goes.
const std::string headless_settings = "[sdl]\noutput=surface\n[cpu]\ncycles=max\n";

std::string variant_contents(int variant)
{
    return "prepared variant " + std::to_string(variant) + "\r\n";
}

bool is_variant(const std::optional<std::string>& contents)
{
    for (int variant = 1; variant <= 4; ++variant) {
        if (contents == variant_contents(variant)) {
            return true;
        }
    }
    return false;
}

std::string file_contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

enum class Game { present, absent };
enum class Variants { prepared, none };

// A game folder with the package unpacked in it, the live data file and,
// as asked, the four variants and the game.
void set_up_game_folder(const DosFolder& folder, Game game, Variants variants)
{
    std::string unpack = UNZIP_EXECUTABLE " -o -q " DOS_PLAYER_ZIP " -d \"" + folder.path().string() + "\"";
    ASSERT_EQ(std::system(unpack.c_str()), 0) << unpack;
    fs::remove(folder.path() / "KESK.COM");
    if (game == Game::present) {
        folder.write("KESK.EXE", file_contents(fs::path(DOS_PROGRAM_DIR) / "KESK.COM"));
    }
    if (variants == Variants::prepared) {
        for (int variant = 1; variant <= 4; ++variant) {
            folder.write("KENEMY." + std::to_string(variant), variant_contents(variant));
        }
    }
    folder.write("KENEMY.DAT", old_live_file);
}

// DOSBox started in the folder with the given arguments after the headless
// settings, as a player starts it; true when it ended by itself in time.
bool run_dosbox(const DosFolder& folder, const std::string& arguments)
{
    folder.write("HEADLESS.CNF", headless_settings);
    std::string command = "cd \"" + folder.path().string()
        + "\" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 " DOSBOX_EXECUTABLE " -conf HEADLESS.CNF "
        + arguments + " >DOSBOX.LOG 2>&1";
    return std::system(command.c_str()) == 0;
}

// The rows below the last line the utility wrote that are not blank, as
// text; empty when PLAY.BAT added nothing to the screen.
std::string text_below(const Screen& screen, int last_row)
{
    std::string text;
    for (int row = last_row + 1; row <= screen.rows; ++row) {
        std::string line;
        for (int column = 1; column <= screen.columns; ++column) {
            line += static_cast<char>(screen.at(row, column) & 0xFF);
        }
        if (line.find_first_not_of(" ") != std::string::npos) {
            text += "row " + std::to_string(row) + ": \"" + line + "\"\n";
        }
    }
    return text;
}

TEST(PlayerPackage, PlayBatRotatesTheDataAndThenStartsTheGame)
{
    DosFolder folder;
    set_up_game_folder(folder, Game::present, Variants::prepared);

    ASSERT_TRUE(run_dosbox(folder, "PLAY.BAT -exit")) << "dosbox PLAY.BAT -exit did not end by itself";
    EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file);
    std::optional<std::string> seen = folder.read("SEEN.TXT");
    ASSERT_TRUE(seen) << "the game did not start";
    EXPECT_EQ(seen, folder.read("KENEMY.DAT")) << "the game started before the data was in place";
    EXPECT_TRUE(is_variant(seen)) << "the game found " << *seen;
}

TEST(PlayerPackage, DosboxConfRotatesTheDataAndThenStartsTheGame)
{
    DosFolder folder;
    set_up_game_folder(folder, Game::present, Variants::prepared);
    std::optional<std::string> configuration = folder.read("DOSBOX.CONF");
    ASSERT_TRUE(configuration) << "the package holds no DOSBOX.CONF";

    ASSERT_TRUE(folder.run_configuration(headless_settings + *configuration))
        << "DOSBox did not end by itself: DOSBOX.CONF must end it";
    EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file);
    std::optional<std::string> seen = folder.read("SEEN.TXT");
    ASSERT_TRUE(seen) << "the game did not start";
    EXPECT_TRUE(is_variant(seen)) << "the game found " << *seen;
}

// Without the game, or after a run that left no KENEMY.DAT (no variant is
// there to copy), PLAY.BAT starts nothing and writes nothing below what
// the utility showed: the last row of its completion line or its report.
TEST(PlayerPackage, PlayBatEndsQuietlyWithoutTheGameOrItsData)
{
    struct Case {
        const char* name;
        Game game;
        Variants variants;
        int utility_rows;
    };
    for (const Case& c : { Case { "without the game", Game::absent, Variants::prepared, 4 },
             Case { "without the data", Game::present, Variants::none, 5 } }) {
        SCOPED_TRACE(c.name);
        DosFolder folder;
        set_up_game_folder(folder, c.game, c.variants);

        dos_test::Outcome outcome = folder.run(DosRun { .command = "call PLAY.BAT" });
        ASSERT_TRUE(outcome.ended);
        ASSERT_TRUE(outcome.after) << "no screen was recorded after PLAY.BAT";
        EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file) << "the utility did not run";
        EXPECT_FALSE(folder.exists("SEEN.TXT")) << "the game started";
        EXPECT_EQ(text_below(*outcome.after, c.utility_rows), "");
    }
}

}  // namespace
