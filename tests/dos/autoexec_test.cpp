// The README's recipe for the game in DOSBox, doc/dosbox-autoexec.conf: run
// as it stands, but for the game folder it mounts, in a folder that holds
// RANDPLAY.BAT of the package for players and the stand-in game under the
// name KESK.EXE, it rotates the data before the game starts, and the game
// finds a prepared variant. The README and the DOS package's README.TXT
// show the same text.
#include "tests/dos/dosbox_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using dos_test::DosFolder;

const std::string recipe_game_folder = "~/dos/kesk";
const std::string old_live_file = "the live data before the run\r\n";

std::string source_file(const std::string& name)
{
    std::ifstream in(std::string(SOURCE_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string variant_contents(int variant)
{
    return "prepared variant " + std::to_string(variant) + "\r\n";
}

// Each line of text with the given indentation before it.
std::string indented(const std::string& text, const std::string& indentation)
{
    std::string result;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        result += indentation + text.substr(from, end - from + 1);
        from = end + 1;
    }
    return result;
}

TEST(DosboxRecipe, RotatesTheDataBeforeTheGameStarts)
{
    std::string recipe = source_file("doc/dosbox-autoexec.conf");
    std::size_t folder_at = recipe.find(recipe_game_folder);
    ASSERT_NE(folder_at, std::string::npos) << "the recipe mounts no " << recipe_game_folder;

    DosFolder folder;
    std::string randplay;
    for (char character : source_file("dist/dos/RANDPLAY.BAT")) {
        randplay += character == '\n' ? std::string("\r\n") : std::string(1, character);
    }
    folder.write("RANDPLAY.BAT", randplay);
    std::filesystem::rename(folder.path() / "KESK.COM", folder.path() / "KESK.EXE");
    for (int variant = 1; variant <= 4; ++variant) {
        folder.write("KENEMY." + std::to_string(variant), variant_contents(variant));
    }
    folder.write("KENEMY.DAT", old_live_file);
    recipe.replace(folder_at, recipe_game_folder.size(), "\"" + folder.path().string() + "\"");

    ASSERT_TRUE(folder.run_configuration("[sdl]\noutput=surface\n[cpu]\ncycles=max\n" + recipe))
        << "DOSBox did not end by itself: the recipe must end it";
    EXPECT_EQ(folder.read("KENEMY.BAK"), old_live_file);
    std::optional<std::string> seen = folder.read("SEEN.TXT");
    ASSERT_TRUE(seen) << "the game did not start";
    EXPECT_EQ(seen, folder.read("KENEMY.DAT")) << "the game started before the data was in place";
    EXPECT_TRUE(seen == variant_contents(1) || seen == variant_contents(2) || seen == variant_contents(3)
        || seen == variant_contents(4))
        << "the game found " << *seen;
}

TEST(DosboxRecipe, IsTheTextThatTheReadmesShow)
{
    std::string recipe = source_file("doc/dosbox-autoexec.conf");
    ASSERT_FALSE(recipe.empty());
    EXPECT_NE(source_file("README.md").find("```\n" + recipe + "```\n"), std::string::npos);
    EXPECT_NE(source_file("dist/dos/README.TXT").find(indented(recipe, "    ")), std::string::npos);
}

}  // namespace
