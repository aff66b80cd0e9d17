// The FreeDOS package: it holds its files where FreeDOS's package tools
// look for them, describes itself in APPINFO\KESKRAND.LSM with the fields
// they read, and once installed on FreeDOS (unpacked into \FDOS of a second
// disk, with \FDOS\BIN on the PATH) its RANDOMIZ rotates the data of a game
// folder there, through RANDPLAY.BAT of the package for players. FreeDOS runs
// in QEMU through the harness of tests/dos.
#include "tests/dos/dosbox_run.h"
#include "tests/support/program_runner.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test_support::lines_of;
using test_support::shell_output;

const std::string old_live_file = "the live data before the run\r\n";

std::string variant_contents(int variant)
{
    return "prepared variant " + std::to_string(variant) + "\r\n";
}

// The exit status of a shell command, or -1 when it did not end normally.
int run(const std::string& command)
{
    int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string member(const std::string& name)
{
    return shell_output(UNZIP_EXECUTABLE " -p " FREEDOS_ZIP " " + name);
}

std::string file_contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "randomizer-freedos-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(FreedosPackage, HoldsItsFilesWhereFreedosLooksForThem)
{
    std::vector<std::string> expected = { "APPINFO/KESKRAND.LSM", "BIN/RANDOMIZ.COM", "DOC/KESKRAND/CHANGES.TXT",
        "DOC/KESKRAND/LICENSE.TXT", "DOC/KESKRAND/README.TXT", "SOURCE/KESKRAND/SOURCES.ZIP" };
    EXPECT_EQ(lines_of(shell_output(UNZIP_EXECUTABLE " -Z1 " FREEDOS_ZIP " | LC_ALL=C sort")), expected);
    EXPECT_EQ(member("BIN/RANDOMIZ.COM"), file_contents(fs::path(DOS_PROGRAM_DIR) / "RANDOMIZ.COM"));

    ScratchFolder scratch;
    fs::path sources = scratch.path() / "SOURCES.ZIP";
    ASSERT_EQ(run(UNZIP_EXECUTABLE " -p " FREEDOS_ZIP " SOURCE/KESKRAND/SOURCES.ZIP >" + sources.string()), 0);
    std::vector<std::string> source_files = lines_of(shell_output(UNZIP_EXECUTABLE " -Z1 " + sources.string()));
    for (const char* file : { "CMakeLists.txt", "LICENSE", "programs/dos/main.cpp", "dist/freedos/KESKRAND.LSM" }) {
        EXPECT_NE(std::find(source_files.begin(), source_files.end(), file), source_files.end())
            << "SOURCES.ZIP lacks " << file;
    }
}

TEST(FreedosPackage, DescribesItselfInItsLsm)
{
    std::string text = member("APPINFO/KESKRAND.LSM");
    ASSERT_FALSE(text.empty()) << "the package holds no APPINFO/KESKRAND.LSM";
    std::vector<std::string> lines = lines_of(text);
    for (const std::string& line : lines) {
        ASSERT_TRUE(!line.empty() && line.back() == '\r') << "a line without CR LF: " << line;
    }
    EXPECT_EQ(lines.front(), "Begin3\r");
    EXPECT_EQ(lines.back(), "End\r");

    std::map<std::string, std::string> fields;
    std::regex field("([A-Za-z-]+): *(.*)\r");
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_match(line, match, field)) {
            fields[match[1]] = match[2];
        }
    }
    for (const char* name : { "Title", "Version", "Entered-date", "Description", "Keywords", "Author", "Maintained-by",
             "Primary-site", "Platforms", "Copying-policy" }) {
        EXPECT_FALSE(fields[name].empty()) << "the LSM has no " << name;
    }
    EXPECT_EQ(fields["Version"], PROJECT_VERSION);
    EXPECT_TRUE(std::regex_match(fields["Entered-date"], std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")))
        << "Entered-date is " << fields["Entered-date"];
}

// Installed as FreeDOS's package tools install it, unpacked into the
// FreeDOS folder \FDOS of drive B:, whose BIN goes on the PATH: in a game
// folder that holds only the data, RANDPLAY.BAT of the package for players and
// the game, FreeDOS rotates the data and then starts the game. The harness
// puts its own programs in B:\, which is not on the PATH, and RANDOMIZ.COM
// not even there.
TEST(FreedosPackage, RotatesTheDataOnceInstalledOnFreedos)
{
    if (std::string missing = dos_test::freedos_missing(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    dos_test::DosFolder folder;
    fs::remove(folder.path() / "RANDOMIZ.COM");
    fs::path game = folder.path() / "GAME";
    fs::create_directories(game);
    ASSERT_EQ(run(UNZIP_EXECUTABLE " -q " FREEDOS_ZIP " -d " + (folder.path() / "FDOS").string()), 0);
    ASSERT_EQ(run(UNZIP_EXECUTABLE " -q " DOS_PLAYER_ZIP " RANDPLAY.BAT -d " + game.string()), 0);
    fs::copy_file(fs::path(DOS_PROGRAM_DIR) / "KESK.COM", game / "KESK.EXE");
    for (int variant = 1; variant <= 4; ++variant) {
        folder.write("GAME/KENEMY." + std::to_string(variant), variant_contents(variant));
    }
    folder.write("GAME/KENEMY.DAT", old_live_file);

    dos_test::Outcome outcome = folder.run_on(dos_test::Dos::freedos,
        { .setup = { "PATH B:\\FDOS\\BIN", "CD \\GAME" }, .command = "call RANDPLAY.BAT", .record_folder = "B:\\" });
    ASSERT_TRUE(outcome.ended) << "FreeDOS did not power off by itself";
    EXPECT_EQ(folder.read("GAME/KENEMY.BAK"), old_live_file);
    std::optional<std::string> seen = folder.read("GAME/SEEN.TXT");
    ASSERT_TRUE(seen) << "the game did not start";
    EXPECT_EQ(seen, folder.read("GAME/KENEMY.DAT")) << "the game started before the data was in place";
    EXPECT_TRUE(seen == variant_contents(1) || seen == variant_contents(2) || seen == variant_contents(3)
        || seen == variant_contents(4))
        << "the game found " << *seen;
}

}  // namespace
