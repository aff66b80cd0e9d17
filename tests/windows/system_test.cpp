// The Windows back-end's services on the real system: the get-attributes
// call on real files and folders, and the start of a command interpreter.
#include "platform/machine.h"
#include "platform/windows/execute.h"
#include "tests/support/core_stand_ins.h"
#include "tests/windows/scratch_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using windows_test::ScratchFolder;

constexpr uint8_t carriage_return = 0x0D;

std::vector<uint8_t> argument_block(const std::string& text)
{
    std::vector<uint8_t> block { static_cast<uint8_t>(text.size()) };
    for (const char character : text) {
        block.push_back(static_cast<uint8_t>(character));
    }
    block.push_back(carriage_return);
    return block;
}

std::string interpreter()
{
    wchar_t path[MAX_PATH];
    GetSystemDirectoryW(path, MAX_PATH);
    return std::filesystem::path(path).string() + "\\cmd.exe";
}

TEST(Attributes, FilesAndFoldersAreFoundWhateverTheCaseAndMissingOnesToldApart)
{
    ScratchFolder game;
    game.write("KENEMY.DAT", "live");
    std::filesystem::create_directory(game.path() / "kenemy.bak");
    struct Case {
        std::string name;
        uint16_t error;
        uint16_t directory;
    };
    const Case cases[] = {
        { "KENEMY.DAT", 0, 0 },
        { "kenemy.dat", 0, 0 },
        { "kenemy.bak", 0, platform::attribute_directory },
        { "KENEMY.BAK", 0, platform::attribute_directory },
        { "kenemy.1", 2, 0 },
        { "no-such-folder\\kenemy.1", 3, 0 },
    };
    for (const Case& c : cases) {
        const platform::AttributesResult result = platform::dos_get_attributes(game.spelled(c.name).c_str());
        EXPECT_EQ(result.error, c.error) << c.name;
        if (c.error == 0) {
            EXPECT_EQ(result.attributes & platform::attribute_directory, c.directory) << c.name;
        }
    }
    EXPECT_TRUE(stand_ins::critical_errors.empty());
}

TEST(Execute, TheCommandLineQuotesThePathAndKeepsTheTextAsItStands)
{
    EXPECT_EQ(host::child_command_line(
                  "C:\\windows\\system32\\cmd.exe", argument_block("/C copy kenemy.3 kenemy.dat >NUL").data()),
        L"\"C:\\windows\\system32\\cmd.exe\" /C copy kenemy.3 kenemy.dat >NUL");
    EXPECT_EQ(host::child_command_line("C:\\Program Files\\cmd.exe", argument_block("").data()),
        L"\"C:\\Program Files\\cmd.exe\"");
}

TEST(Execute, TheInterpreterDoesTheFileWorkInTheCurrentFolder)
{
    ScratchFolder game;
    game.write("kenemy.dat", "live");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(game.path());
    const uint16_t error
        = host::run_child(interpreter().c_str(), argument_block("/C ren kenemy.dat kenemy.bak >NUL").data());
    std::filesystem::current_path(before);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(host::last_command_outcome(), host::CommandOutcome::ran);
    EXPECT_EQ(game.names(), std::vector<std::string> { "kenemy.bak" });
}

TEST(Execute, ARefusedStartGivesTheDosCodeOfItsCause)
{
    ScratchFolder tools;
    tools.write("notaprogram.exe", "plain text");
    struct Case {
        std::string path;
        uint16_t error;
    };
    const Case cases[] = {
        { tools.spelled("missing.exe"), 2 },
        { tools.spelled("no-such-folder\\cmd.exe"), 3 },
        { tools.spelled("notaprogram.exe"), 11 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::run_child(c.path.c_str(), argument_block("/C rem").data()), c.error) << c.path;
        EXPECT_EQ(host::last_command_outcome(), host::CommandOutcome::start_refused) << c.path;
    }
}

}  // namespace
