// doscmd run as a real process in folders of its own.
#include "doscmd/line/line_text.h"
#include "tests/doscmd/run_doscmd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <tuple>

namespace doscmd_test {
namespace {

using Files = std::map<std::string, std::string>;

// Both texts are string views, so a test that joins one to another message has to make a
// std::string of it first. The number stands right-aligned in a field of nine characters.
constexpr std::string_view none_copied = "        0 file(s) copied\n";
constexpr std::string_view one_copied = "        1 file(s) copied\n";

// The whole line goes as a single argument after /C, so that its blanks, tabs and quotes are for
// doscmd alone to split.
RunResult run_line(const TemporaryFolder& folder, const std::string& line, const RunOptions& options = {})
{
    return run_doscmd(folder.path(), { "/C", line }, options);
}

// This helper and the next three start from default RunOptions and set one field. A test that
// needs a second condition sets it on the result.
RunOptions with_input(std::string input)
{
    RunOptions options;
    options.input = std::move(input);
    return options;
}

// The limit is in bytes and holds for a file that doscmd writes, not for those the test puts into
// the folder beforehand.
RunOptions with_file_size_limit(rlim_t limit)
{
    RunOptions options;
    options.file_size_limit = limit;
    return options;
}

RunOptions as_user(User user)
{
    RunOptions options;
    options.user = user;
    return options;
}

// An empty optional means that the variable is not set at all, which is a different case from a
// variable set to an empty string.
RunOptions with_critical_descriptor(std::optional<std::string> descriptor)
{
    RunOptions options;
    options.critical_descriptor = std::move(descriptor);
    return options;
}

// The counter is an int because a char could never reach 256 and the loop would not end.
std::string bytes_of_every_value()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// The seed is fixed, so a size gives the same bytes on each run and a failure can be repeated. The
// cast keeps the low eight bits of each number drawn.
std::string random_bytes(std::size_t size)
{
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator());
    }
    return bytes;
}

// The three lines run one after another in the same folder, and each needs what the one before it
// did. The old KENEMY.BAK must go first, or REN would refuse the name; then "live" moves from
// KENEMY.DAT to kenemy.bak, which frees the name for the copy of KENEMY.1. The files made on the
// way bear the lower-case spelling of the lines, while KENEMY.1 keeps its own.
TEST(DoscmdRotation, TheUtilitysLowerCaseLinesWorkOnAnUpperCaseFolder)
{
    TemporaryFolder folder;
    for (const auto& [name, bytes] :
        Files { { "KENEMY.DAT", "live" }, { "KENEMY.BAK", "older" }, { "KENEMY.1", "one" } }) {
        folder.write(name, bytes);
    }
    for (const char* line : { "if exist kenemy.bak del kenemy.bak >NUL",
             "if exist kenemy.dat ren kenemy.dat kenemy.bak >NUL", "copy kenemy.1 kenemy.dat >NUL" }) {
        const RunResult result = run_line(folder, line);
        EXPECT_EQ(result.status, 0) << line;
        EXPECT_EQ(result.output, "") << line;
    }
    EXPECT_EQ(folder.contents(), (Files { { "KENEMY.1", "one" }, { "kenemy.bak", "live" }, { "kenemy.dat", "one" } }));
}

// Where the file system offers neither RENAME_NOREPLACE nor hard links, REN
// still renames, and still never replaces a file.
TEST(DoscmdRename, RenamesWithoutReplacingOnAFileSystemWithoutLinks)
{
    RunOptions options;
    options.renames = Renames::without_links;
    TemporaryFolder folder;
    folder.write("a", "A");
    folder.write("b", "B");
    const RunResult renamed = run_line(folder, "ren a c", options);
    EXPECT_EQ(renamed.output, "");
    EXPECT_EQ(renamed.status, 0);
    // "B" and the existing "b" are the same name to doscmd, though not to the file system, so this
    // must be refused and leave "A" under c.
    const RunResult refused = run_line(folder, "ren c B", options);
    EXPECT_EQ(refused.output, "Duplicate file name or file not found\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(folder.contents(), (Files { { "b", "B" }, { "c", "A" } }));
}

// A name that exists as written is found without a listing of its folder,
// and COPY finds the leftovers of earlier copies without one: the utility's
// lines list the game folder only for a name missing as written.
TEST(DoscmdRotation, ListsNoFolderForNamesThatExistAsWritten)
{
    TemporaryFolder folder;
    for (const char* name : { "kenemy.1", "kenemy.bak", "kenemy.dat" }) {
        folder.write(name, name);
    }
    RunOptions options;
    options.listings = Listings::forbidden;
    for (const UnnamedFiles unnamed_files : { UnnamedFiles::offered, UnnamedFiles::missing }) {
        options.unnamed_files = unnamed_files;
        for (const char* line : { "if exist kenemy.bak type kenemy.bak >NUL", "copy kenemy.1 kenemy.dat >NUL" }) {
            const RunResult result = run_line(folder, line, options);
            EXPECT_EQ(result.signal, 0) << line;
            EXPECT_EQ(result.status, 0) << line;
        }
    }
    const RunResult deleted = run_line(folder, "if exist kenemy.bak del kenemy.bak >NUL", options);
    EXPECT_EQ(deleted.status, 0);
    EXPECT_EQ(folder.contents(), (Files { { "kenemy.1", "kenemy.1" }, { "kenemy.dat", "kenemy.1" } }));
}

// The names that the randomizer found in one spelling are taken as written
// when they are missing, so that its lines list no folder at all.
TEST(DoscmdRotation, TakesTheNamesKnownInOneSpellingAsWrittenWithoutAListing)
{
    TemporaryFolder folder;
    folder.write("kenemy.1", "variant");
    folder.write("kenemy.dat", "live");
    RunOptions options;
    options.listings = Listings::forbidden;
    options.one_spelling = "kenemy.dat/kenemy.bak/";
    for (const char* line : { "if exist kenemy.bak del kenemy.bak >NUL",
             "if exist kenemy.dat ren kenemy.dat kenemy.bak >NUL", "copy kenemy.1 kenemy.dat >NUL" }) {
        const RunResult result = run_line(folder, line, options);
        EXPECT_EQ(result.signal, 0) << line;
        EXPECT_EQ(result.status, 0) << line;
    }
    EXPECT_EQ(folder.contents(),
        (Files { { "kenemy.1", "variant" }, { "kenemy.bak", "live" }, { "kenemy.dat", "variant" } }));
}

// Any other name, and every name when the variable is unset, is found in
// any case as ever.
TEST(DoscmdRotation, NamesNotKnownInOneSpellingAsWrittenAreFoundInAnyCase)
{
    for (const std::optional<std::string>& names :
        { std::optional<std::string>(), std::optional<std::string>("kenemy.dat/"),
            std::optional<std::string>("KENEMY.BAK/"), std::optional<std::string>("kenemy.bak") }) {
        TemporaryFolder folder;
        folder.write("KENEMY.BAK", "backup");
        RunOptions options;
        options.one_spelling = names;
        const RunResult result = run_line(folder, "if exist kenemy.bak del kenemy.bak >NUL", options);
        EXPECT_EQ(result.status, 0) << names.value_or("unset");
        EXPECT_EQ(folder.contents(), Files {}) << names.value_or("unset");
    }
}

// Where the file system has hard links but no RENAME_NOREPLACE, REN gives
// the file its new name and takes the old one away; an ending signal that
// comes between the two acts only after both, so that the file is never left
// under both names (which the next run would take for two files).
TEST(DoscmdRename, AnEndingSignalNeverLeavesTheFileUnderBothNames)
{
    for (const int signal_number : { SIGINT, SIGTERM, SIGHUP, SIGPIPE }) {
        TemporaryFolder folder;
        folder.write("kenemy.dat", "live");
        RunOptions options;
        options.renames = Renames::without_exclusive_rename;
        options.ignored_signals = {};
        options.signal_at_call = signal_number;
        options.signalled_call = SignalledCall::unlink;
        const RunResult result = run_line(folder, "ren kenemy.dat kenemy.bak", options);
        EXPECT_EQ(result.signal, signal_number) << strsignal(signal_number);
        EXPECT_EQ(folder.contents(), (Files { { "kenemy.bak", "live" } })) << strsignal(signal_number);
        struct stat status { };
        ASSERT_EQ(lstat((folder.path() / "kenemy.bak").c_str(), &status), 0);
        EXPECT_EQ(status.st_nlink, 1U) << strsignal(signal_number);
    }
}

// A folder before the line, the line, and what must be seen and left afterwards. The folder is
// compared whole, so a stray file fails the case just as a missing one does.
struct CommandCase {
    const char* line;
    Files before;
    std::string output;
    int status;
    Files after;
};

// Shows the line in googletest's messages in place of the raw bytes of the struct.
void PrintTo(const CommandCase& command, std::ostream* stream)
{
    *stream << testing::PrintToString(std::string(command.line));
}

class DoscmdCommand : public testing::TestWithParam<CommandCase> { };

// Names the case after its line, so that a failure says which line it was.
std::string case_name(const testing::TestParamInfo<CommandCase>& info)
{
    // googletest needs a different name for each case, and the index provides it: "del a >" and
    // "del a <" both turn into "del_a__" once their signs are replaced.
    std::string name = std::to_string(info.index) + "_";
    for (const char character : std::string_view(info.param.line)) {
        // The ranges are spelled out so that bytes above 127, as in the case with "caf\xE9",
        // simply fall outside them and become underscores, whatever the locale.
        const bool plain = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z')
            || (character >= '0' && character <= '9');
        name += plain ? character : '_';
    }
    return name;
}

// Each case gets a fresh folder, so the order of the table does not matter and a case may be added
// or taken out without touching the others.
TEST_P(DoscmdCommand, ShowsDosMessagesAndChangesOnlyWhatItShould)
{
    const CommandCase& command = GetParam();
    TemporaryFolder folder;
    for (const auto& [name, bytes] : command.before) {
        folder.write(name, bytes);
    }
    const RunResult result = run_line(folder, command.line);
    EXPECT_EQ(result.output, command.output);
    EXPECT_EQ(result.status, command.status);
    EXPECT_EQ(folder.contents(), command.after);
}

// The same constant before and after a line says that the line must change nothing; only_a after
// a_and_b says that b alone was deleted.
const Files a_and_b { { "a", "A" }, { "b", "B" } };
const Files only_a { { "a", "A" } };

// Some results are not obvious. "copy a" without a destination means the file itself and is
// refused. "copy a B" writes over b and keeps that spelling, while a new file takes the spelling
// of the line. "echo x >out." stores "x " with the blank before the sign, and the dot is dropped
// from the name. Devices count as existing, so "if not exist lpt2" does not run its command, but
// NUL in a missing folder does not exist. A file really called NUL or con cannot be reached by
// that name and must survive.
INSTANTIATE_TEST_SUITE_P(Commands, DoscmdCommand,
    testing::Values(CommandCase { "del a", a_and_b, "", 0, { { "b", "B" } } },
        CommandCase { "ERASE A", a_and_b, "", 0, { { "b", "B" } } },
        CommandCase { "del missing", only_a, "File not found\n", 1, only_a },
        CommandCase { "del", only_a, "Required parameter missing\n", 1, only_a },
        CommandCase { "del a b", a_and_b, "Too many parameters\n", 1, a_and_b },
        CommandCase { "ren a c", a_and_b, "", 0, { { "c", "A" }, { "b", "B" } } },
        CommandCase { "RENAME A C", only_a, "", 0, { { "C", "A" } } },
        CommandCase { "ren a b", a_and_b, "Duplicate file name or file not found\n", 1, a_and_b },
        CommandCase { "ren a B", a_and_b, "Duplicate file name or file not found\n", 1, a_and_b },
        CommandCase { "ren missing c", only_a, "Duplicate file name or file not found\n", 1, only_a },
        CommandCase { "ren a", only_a, "Required parameter missing\n", 1, only_a },
        CommandCase { "copy a c", a_and_b, std::string(one_copied), 0, { { "a", "A" }, { "b", "B" }, { "c", "A" } } },
        CommandCase { "copy a B", a_and_b, std::string(one_copied), 0, { { "a", "A" }, { "b", "A" } } },
        CommandCase { "COPY /B a /y c", only_a, std::string(one_copied), 0, { { "a", "A" }, { "c", "A" } } },
        CommandCase { "copy a a", only_a, "File cannot be copied onto itself\n" + std::string(none_copied), 1, only_a },
        CommandCase { "copy a A", only_a, "File cannot be copied onto itself\n" + std::string(none_copied), 1, only_a },
        CommandCase { "copy a", only_a, "File cannot be copied onto itself\n" + std::string(none_copied), 1, only_a },
        CommandCase { "copy missing b", a_and_b, "File not found\n" + std::string(none_copied), 1, a_and_b },
        CommandCase { "copy a b c", a_and_b, "Too many parameters\n", 1, a_and_b },
        CommandCase { "copy /v a b", a_and_b, "Invalid switch - /v\n", 1, a_and_b },
        CommandCase { "type A", only_a, "A", 0, only_a },
        CommandCase { "type missing", only_a, "File not found\n", 1, only_a },
        CommandCase { "echo  two  blanks ", {}, " two  blanks \n", 0, {} },
        CommandCase { "echo", {}, "ECHO is on\n", 0, {} }, CommandCase { "rem del a", only_a, "", 0, only_a },
        CommandCase { "", only_a, "", 0, only_a }, CommandCase { " \t \t", only_a, "", 0, only_a },
        CommandCase { "\tdel\t a \t", a_and_b, "", 0, { { "b", "B" } } },
        CommandCase { "format c:", only_a, "Bad command or file name\n", 1, only_a },
        CommandCase { "IF EXIST A del b", a_and_b, "", 0, only_a },
        CommandCase { "if exist missing del b", a_and_b, "", 0, a_and_b },
        CommandCase { "if not exist missing del b", a_and_b, "", 0, only_a },
        CommandCase { "if not exist a del b", a_and_b, "", 0, a_and_b },
        CommandCase { "if exist a if exist b del b", a_and_b, "", 0, only_a },
        CommandCase { "if exist a bogus", only_a, "Bad command or file name\n", 1, only_a },
        CommandCase { "if exist a", only_a, "Syntax error\n", 1, only_a },
        CommandCase { "if a==a del a", only_a, "Syntax error\n", 1, only_a },
        CommandCase { "del a >", only_a, "Syntax error\n", 1, only_a },
        CommandCase { "del a <", only_a, "Syntax error\n", 1, only_a },
        CommandCase { "del a >>> x", only_a, "Syntax error\n", 1, only_a },
        CommandCase { "del a > <b", a_and_b, "Syntax error\n", 1, a_and_b },
        CommandCase { "del a >missing\\out", only_a, "File creation error\n", 1, only_a },
        CommandCase { "del a <missing", only_a, "File not found\n", 1, only_a },
        CommandCase {
            "copy a;b|c&d `x`$(touch y)", { { "a;b|c&d", "A" } }, "Too many parameters\n", 1, { { "a;b|c&d", "A" } } },
        CommandCase { "copy a;b|c&d `x`$(y);z", { { "a;b|c&d", "A" } }, std::string(one_copied), 0,
            { { "a;b|c&d", "A" }, { "`x`$(y);z", "A" } } },
        CommandCase { "ren \"a&b\" '$HOME'", { { "\"a&b\"", "A" } }, "", 0, { { "'$HOME'", "A" } } },
        CommandCase { "copy caf\xE9 \xFF\xFE", { { "caf\xE9", "A" } }, std::string(one_copied), 0,
            { { "caf\xE9", "A" }, { "\xFF\xFE", "A" } } },
        CommandCase { "del a.", a_and_b, "", 0, { { "b", "B" } } },
        CommandCase { "del A...", a_and_b, "", 0, { { "b", "B" } } },
        CommandCase { "if exist a. del b.", a_and_b, "", 0, only_a }, CommandCase { "type a.", only_a, "A", 0, only_a },
        CommandCase { "copy a. c.", only_a, std::string(one_copied), 0, { { "a", "A" }, { "c", "A" } } },
        CommandCase { "copy a b..", a_and_b, std::string(one_copied), 0, { { "a", "A" }, { "b", "A" } } },
        CommandCase { "ren a. c..", only_a, "", 0, { { "c", "A" } } },
        CommandCase { "ren a b.", a_and_b, "Duplicate file name or file not found\n", 1, a_and_b },
        CommandCase { "echo x >out.", {}, "", 0, { { "out", "x \n" } } },
        CommandCase { "del ...", { { "...", "dots" } }, "", 0, {} },
        CommandCase { "copy a NUL", only_a, std::string(one_copied), 0, only_a },
        CommandCase { "copy a nul.txt", only_a, std::string(one_copied), 0, only_a },
        CommandCase { "copy a Nul:", only_a, std::string(one_copied), 0, only_a },
        CommandCase { "copy a con", only_a, "Access denied\n" + std::string(none_copied), 1, only_a },
        CommandCase { "copy a lpt3:", only_a, "Access denied\n" + std::string(none_copied), 1, only_a },
        CommandCase { "copy a COM1.DAT", only_a, "Access denied\n" + std::string(none_copied), 1, only_a },
        CommandCase { "copy nul c", only_a, std::string(one_copied), 0, { { "a", "A" }, { "c", "" } } },
        CommandCase { "copy aux c", only_a, "Access denied\n" + std::string(none_copied), 1, only_a },
        CommandCase { "del nul", { { "NUL", "kept" } }, "Access denied\n", 1, { { "NUL", "kept" } } },
        CommandCase { "del prn.txt", {}, "Access denied\n", 1, {} },
        CommandCase { "ren a prn", only_a, "Duplicate file name or file not found\n", 1, only_a },
        CommandCase { "ren a NUL.dat", only_a, "Duplicate file name or file not found\n", 1, only_a },
        CommandCase {
            "ren con b", { { "con", "kept" } }, "Duplicate file name or file not found\n", 1, { { "con", "kept" } } },
        CommandCase { "if exist nul del a", only_a, "", 0, {} },
        CommandCase { "if exist NUL.TXT del a", only_a, "", 0, {} },
        CommandCase { "if exist com4: del a", only_a, "", 0, {} },
        CommandCase { "if not exist lpt2 del a", only_a, "", 0, only_a },
        CommandCase { "if exist missing\\nul del a", only_a, "", 0, only_a },
        CommandCase { "type nul", only_a, "", 0, only_a },
        CommandCase { "type con", only_a, "Access denied\n", 1, only_a },
        CommandCase { "echo x >con", {}, "File creation error\n", 1, {} },
        CommandCase { "echo x >lpt1.txt", {}, "File creation error\n", 1, {} },
        CommandCase { "echo x >nul.txt", {}, "", 0, {} }, CommandCase { "type <aux", {}, "File not found\n", 1, {} }),
    case_name);

// As on DOS, NUL in a folder that is there is the null device: IF EXIST
// FOLDER\NUL tells folders from files and nothing is written into the folder.
TEST(DoscmdDevices, NulInAFolderIsTheNullDeviceWhenTheFolderIsThere)
{
    TemporaryFolder folder;
    folder.write("a", "A");
    std::filesystem::create_directory(folder.path() / "SUB");
    EXPECT_EQ(run_line(folder, "if exist sub\\nul echo folder").output, "folder\n");
    // Here "a" is a file and not a folder, so the name behind it leads nowhere and the condition
    // is false.
    EXPECT_EQ(run_line(folder, "if exist a\\nul echo file").output, "");
    EXPECT_EQ(run_line(folder, "copy a sub\\nul").output, one_copied);
    // With a folder as destination the copy takes the source's name, here nul, and so ends in the
    // null device too. Both copies count as one file although SUB stays empty.
    EXPECT_EQ(run_line(folder, "copy nul sub").output, one_copied);
    EXPECT_EQ(folder.contents(), (Files { { "SUB", "<folder>" }, { "a", "A" } }));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "SUB"));
}

// What LINK points to, and what "if exist link echo found" must then show.
struct LinkCase {
    const char* target;
    const char* shown_by_if_exist;
};

// IF EXIST sees the link itself, wherever it leads (a folder is no file),
// and DEL removes the link and never what it leads to.
TEST(DoscmdLinks, IfExistFindsTheLinkAndDelRemovesOnlyTheLink)
{
    for (const LinkCase& link :
        { LinkCase { "nowhere", "found\n" }, LinkCase { "file", "found\n" }, LinkCase { "folder", "" } }) {
        // A new folder for each target, since DEL takes the link away and the next round makes one
        // of the same name.
        TemporaryFolder folder;
        folder.write("file", "F");
        std::filesystem::create_directory(folder.path() / "folder");
        folder.write("folder/inside", "I");
        // The targets are relative and so lead to entries of this same folder; "nowhere" is not
        // among them and leaves the link dangling.
        std::filesystem::create_symlink(link.target, folder.path() / "LINK");
        EXPECT_EQ(run_line(folder, "if exist link echo found").output, link.shown_by_if_exist) << link.target;
        const RunResult deleted = run_line(folder, "del link");
        EXPECT_EQ(deleted.output, "") << link.target;
        EXPECT_EQ(deleted.status, 0) << link.target;
        EXPECT_EQ(folder.contents(), (Files { { "file", "F" }, { "folder", "<folder>" } })) << link.target;
        // Had DEL followed the link to the folder, the file inside would be the first thing lost;
        // the listing shows the folder but not what it holds.
        EXPECT_EQ(folder.read("folder/inside"), "I") << link.target;
    }
}

// The blank before a redirection belongs to what ECHO shows, which is why "echo two >>OUT" adds
// "two " while "echo one>out" adds "one". The three spellings out, OUT and Out all reach the one
// file, and a single ">" then starts it afresh.
TEST(DoscmdRedirection, SendsOutputToFilesAndTheNullDevice)
{
    TemporaryFolder folder;
    folder.write("a", "A");
    EXPECT_EQ(run_line(folder, "echo one>out").output, "");
    EXPECT_EQ(run_line(folder, "echo two >>OUT").output, "");
    EXPECT_EQ(run_line(folder, ">> Out echo three").output, "");
    EXPECT_EQ(folder.read("out"), "one\ntwo \nthree\n");
    EXPECT_EQ(run_line(folder, "echo again > out").output, "");
    EXPECT_EQ(folder.read("out"), "again \n");
    // Both the count of copied files and the error message go to the redirected output, so neither
    // may show. The line with the missing source must also leave b as the earlier copies made it.
    for (const char* line :
        { "copy a b >NUL", "copy a b>nul:", "copy a b > Nul", "copy a b >>NuL:", "copy missing b >nul" }) {
        EXPECT_EQ(run_line(folder, line).output, "") << line;
    }
    EXPECT_EQ(folder.contents(), (Files { { "a", "A" }, { "b", "A" }, { "out", "again \n" } }));
    // The input file is opened but TYPE shows the file it is given by name. A missing input file,
    // as in the next check, stops the line before its command runs.
    EXPECT_EQ(run_line(folder, "type<a out").output, "again \n");
    EXPECT_EQ(run_line(folder, "type <missing out").output, "File not found\n");
}

// All four lines go through one process, so a handle left redirected would show in the next line:
// "two" would land in out, and the last "A" would vanish into the null device. The first line ends
// in CR LF, and the CR must not reach the file.
TEST(DoscmdRedirection, PutsTheHandlesBackAfterEachLine)
{
    TemporaryFolder folder;
    folder.write("a", "A");
    const RunResult result
        = run_doscmd(folder.path(), {}, with_input("echo one >out\r\necho two\ndel missing >nul\ntype <a a\n"));
    EXPECT_EQ(result.output, "two\nA");
    EXPECT_EQ(folder.read("out"), "one \n");
}

// The two options count only when spelled exactly so and given alone: "--HELP" and "--help x" are
// refused with status 1 and nothing in the captured output.
TEST(DoscmdArguments, ShowsHelpAndVersionAndRefusesAnyOtherArgument)
{
    TemporaryFolder folder;
    const RunResult help = run_doscmd(folder.path(), { "--help" });
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.output, testing::StartsWith("usage: doscmd [/C command line]\n"));
    const RunResult version = run_doscmd(folder.path(), { "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "doscmd " PROJECT_VERSION "\n");
    for (const std::vector<std::string>& arguments :
        std::vector<std::vector<std::string>> { { "--bogus" }, { "--HELP" }, { "--help", "x" }, { "-h" } }) {
        const RunResult refused = run_doscmd(folder.path(), arguments);
        EXPECT_EQ(refused.status, 1) << arguments[0];
        EXPECT_EQ(refused.output, "") << arguments[0];
    }
}

// ECHO OFF lasts for the lines after it, so the bare "echo" reports "off". The "A" runs into the
// next text because TYPE adds no line end. EXIT leaves with status 0 although the line before it
// failed, whereas input that simply ends gives the status of its last line.
TEST(DoscmdInput, ReadsLinesUntilTheEndOrExitWithoutAPrompt)
{
    TemporaryFolder folder;
    folder.write("a", "A");
    const RunResult result
        = run_doscmd(folder.path(), {}, with_input("type a\nECHO OFF\necho\ndel missing\nexit\necho after\n"));
    EXPECT_EQ(result.output, "AECHO is off\nFile not found\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(run_doscmd(folder.path(), {}, with_input("del missing")).status, 1);
    // Several arguments after the switch are joined with one blank between them, and the switch
    // may be in lower case.
    EXPECT_EQ(run_doscmd(folder.path(), { "/c", "echo", "joined", "words" }).output, "joined words\n");
}

// The second prompt is shown before "exit" is read. The CR in the expected text comes from the
// terminal, which turns each LF of the output into CR LF; through a pipe the same line shows
// neither CR nor prompt.
TEST(DoscmdInput, PromptsOnlyWhenReadingFromATerminal)
{
    TemporaryFolder folder;
    const std::string shown = run_doscmd_on_terminal(folder.path(), "echo hi\nexit\n");
    EXPECT_EQ(shown, "C>hi\r\nC>");
    EXPECT_EQ(run_doscmd(folder.path(), {}, with_input("echo hi\n")).output, "hi\n");
}

TEST(DoscmdLines, CarriesOutLinesOfEveryLengthWhole)
{
    TemporaryFolder folder;
    for (std::size_t length : { 123u, 124u, 255u, 256u, 1000u }) {
        // "echo " takes five characters, so the line as a whole has exactly the length named in
        // the loop.
        const std::string text(length - 5, 'x');
        const RunResult result = run_line(folder, "echo " + text);
        EXPECT_EQ(result.output, text + "\n") << length;
    }
    const std::string long_name(300, 'n');
    // Three hundred characters are more than Linux file systems commonly allow for one name, and
    // the refusal to open it must read like a missing file.
    EXPECT_EQ(run_line(folder, "copy " + long_name + " b").output, "File not found\n" + std::string(none_copied));
}

// A name longer than any path the system takes finds nothing and creates
// nothing, whichever part of it the path buffer cuts.
TEST(DoscmdLines, ANameLongerThanAnyPathIsMissing)
{
    TemporaryFolder folder;
    folder.write("a", "A");
    std::filesystem::create_directory(folder.path() / "sub");
    std::string deep_name;
    // Each part has 99 characters and could be a name by itself; it is the sum, 50 times 100 or
    // 5000 characters, that goes past the 4096 of PATH_MAX on Linux. The other name in the list
    // below is too long in a single part.
    for (int part = 0; part < 50; ++part) {
        deep_name += std::string(99, 'p') + "\\";
    }
    for (const std::string& name : { "sub\\" + deep_name + "a", "sub\\" + std::string(PATH_MAX, 'q') }) {
        EXPECT_EQ(run_line(folder, "if exist " + name + " echo found").output, "");
        EXPECT_EQ(run_line(folder, "del " + name).output, "File not found\n");
        EXPECT_EQ(run_line(folder, "copy a " + name).output, "File not found\n" + std::string(none_copied));
        // REN has a message of its own for a new name that is too long, unlike the other commands,
        // which report the file as missing or not created.
        EXPECT_EQ(run_line(folder, "ren a " + name).output, "Invalid parameter\n");
        EXPECT_EQ(run_line(folder, "echo x >" + name).output, "File creation error\n");
    }
    // A name cut short to fit its buffer could have hit "sub" or made a file in it, so both the
    // folder and its subfolder are checked.
    EXPECT_EQ(folder.contents(), (Files { { "a", "A" }, { "sub", "<folder>" } }));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "sub"));
}

// A line fills a buffer of line_capacity bytes; a longer one is refused
// whole, and the lines after it still run.
TEST(DoscmdLines, RefusesALineLongerThanItsBufferAndGoesOn)
{
    TemporaryFolder folder;
    // With the five characters of "echo " the line is exactly line_capacity bytes long and just
    // fits; its line end does not count.
    const std::string longest_text(doscmd::line_capacity - 5, 'x');
    const RunResult longest = run_doscmd(folder.path(), {}, with_input("echo " + longest_text + "\n"));
    EXPECT_EQ(longest.output, longest_text + "\n");
    const std::string beyond = "echo " + longest_text + "y\r\n";
    // The long line comes first and again last. The rest of the first one must be skipped up to
    // its line end, or its tail would run as a command, and the last one decides the exit status.
    const RunResult refused = run_doscmd(folder.path(), {}, with_input(beyond + "echo after\n" + beyond));
    EXPECT_EQ(refused.output, "Line too long\nafter\nLine too long\n");
    EXPECT_EQ(refused.status, 1);
    // The limit holds for the joined arguments too. Rounding down loses at most two characters,
    // while "echo" and the three blanks add seven, so the line ends up at least five too long.
    const std::string third(doscmd::line_capacity / 3, 'z');
    const RunResult joined = run_doscmd(folder.path(), { "/C", "echo", third, third, third });
    EXPECT_EQ(joined.output, "Line too long\n");
    EXPECT_EQ(joined.status, 1);
}

// Each level of IF costs the same whatever the depth, so that twenty
// thousand levels on one line fit in a small memory.
TEST(DoscmdLines, FollowsDeeplyNestedIfsInLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    // One condition, "if exist a ", is 11 characters, so each line holds 220,000 of them before
    // its last condition. The limit of 64 MiB leaves about 3,300 bytes a level, and that has to
    // cover the program itself as well.
    constexpr int depth = 20000;
    constexpr rlim_t memory_limit = 64 * 1024 * 1024;
    TemporaryFolder folder;
    folder.write("a", "A");
    folder.write("b", "B");
    std::string conditions;
    for (int level = 0; level < depth; ++level) {
        conditions += "if exist a ";
    }
    // The last condition of the first line is false and keeps a; that of the second is true and
    // deletes b. Only if both lines are followed down to their last level does a alone remain.
    RunOptions options
        = with_input(conditions + "if exist missing del a\n" + conditions + "IF NOT EXIST missing del b\n");
    options.memory_limit = memory_limit;
    const RunResult result = run_doscmd(folder.path(), {}, options);
    // A stack that grew with the depth would end the process by a signal, which the status alone
    // would not tell.
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(folder.contents(), only_a);
}

TEST(DoscmdCopy, CopiesBinaryAndLargeFilesByteForByte)
{
    TemporaryFolder folder;
    // The lengths are given explicitly because a string made from a plain literal would end at its
    // first zero byte.
    const std::string binary = std::string("\x00\x1A\r\n", 4) + bytes_of_every_value() + std::string("\x1A\x00", 2);
    // An odd size, so that a copy in blocks of an even size has to end with a partly filled one.
    const std::string large = random_bytes(8 * 1024 * 1024 + 3);
    folder.write("BINARY", binary);
    folder.write("LARGE", large);
    folder.write("old", "previous");
    EXPECT_EQ(run_line(folder, "copy binary copy1").status, 0);
    // The steady clock is not moved by changes of the system time. The five seconds include
    // starting the process.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run_line(folder, "copy large old").output, one_copied);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(folder.read("copy1"), binary);
    EXPECT_EQ(folder.read("old"), large);
    // TYPE stops at the first 0x1A, the end-of-text mark of DOS, and so shows just the zero byte
    // before it. COPY must take that byte like the others, as the checks above show.
    EXPECT_EQ(run_line(folder, "type binary").output, std::string(1, '\0'));
    // BINARY, LARGE, copy1 and old, with no working file of COPY among them.
    EXPECT_EQ(folder.contents().size(), 4u);
}

// The second line goes the other way: it finds SUB\a although both parts are written in the other
// case and are joined by a backslash.
TEST(DoscmdCopy, CopiesIntoAFolderUnderTheSourcesName)
{
    TemporaryFolder folder;
    folder.write("a", "A");
    std::filesystem::create_directory(folder.path() / "SUB");
    EXPECT_EQ(run_line(folder, "copy a sub").output, one_copied);
    EXPECT_EQ(run_line(folder, "copy sub\\A b").output, one_copied);
    EXPECT_EQ(folder.read("SUB/a"), "A");
    EXPECT_EQ(folder.read("b"), "A");
}

// With or without unnamed files and hard links, a copy to a new name and one
// over an existing file end the same way, with nothing else left.
TEST(DoscmdCopy, PutsItsFileInPlaceOnEveryKindOfFileSystem)
{
    for (const UnnamedFiles unnamed_files : { UnnamedFiles::offered, UnnamedFiles::missing }) {
        for (const Renames renames : { Renames::native, Renames::without_links }) {
            // The two settings are independent, so the loops run through all four combinations;
            // kind names the one at hand in the messages.
            RunOptions options;
            options.unnamed_files = unnamed_files;
            options.renames = renames;
            const std::string kind = std::string(unnamed_files == UnnamedFiles::offered ? "unnamed" : "named")
                + (renames == Renames::native ? " files, links" : " files, no links");
            TemporaryFolder folder;
            folder.write("a", "A");
            folder.write("old", "previous");
            EXPECT_EQ(run_line(folder, "copy a new", options).output, one_copied) << kind;
            EXPECT_EQ(run_line(folder, "copy a old", options).output, one_copied) << kind;
            EXPECT_EQ(folder.contents(), (Files { { "a", "A" }, { "new", "A" }, { "old", "A" } })) << kind;
        }
    }
}

// SIGXFSZ is ignored in this run, so the write past the limit fails with EFBIG.
TEST(DoscmdCopy, LeavesTheDestinationIntactWhenTheDiskIsFull)
{
    // The source is 1 MiB and the limit 256 KiB, so the write fails after part of the data is out.
    // The old destination can only survive because COPY writes another file first and puts it in
    // place when it is complete. The same comparison shows that the unfinished file is gone.
    TemporaryFolder folder;
    const std::string large = random_bytes(1024 * 1024);
    folder.write("big", large);
    folder.write("dest", "previous");
    const RunResult result = run_line(folder, "copy big dest", with_file_size_limit(256 * 1024));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "Insufficient disk space\n" + std::string(none_copied));
    EXPECT_EQ(folder.contents(), (Files { { "big", large }, { "dest", "previous" } }));
}

RunOptions with_signal_at_fsync(int signal_number, std::vector<int> ignored)
{
    RunOptions options;
    options.signal_at_call = signal_number;
    options.ignored_signals = std::move(ignored);
    return options;
}

struct SignalledCopy {
    std::string name;  // the signal and the kind of file written
    RunResult result;
    Files left;  // the folder's files after the run
};

// "copy new dest" over a previous dest, sent signal_number at its fsync with
// the signals ignored given ignored from the start: once while it writes a
// file without a name, once while it writes a named one.
std::vector<SignalledCopy> copies_signalled_at_fsync(int signal_number, const std::vector<int>& ignored)
{
    std::vector<SignalledCopy> copies;
    for (const UnnamedFiles unnamed_files : { UnnamedFiles::offered, UnnamedFiles::missing }) {
        TemporaryFolder folder;
        folder.write("new", "N");
        folder.write("dest", "previous");
        RunOptions options = with_signal_at_fsync(signal_number, ignored);
        options.unnamed_files = unnamed_files;
        const RunResult result = run_line(folder, "copy new dest", options);
        copies.push_back({ std::string(strsignal(signal_number))
                + (unnamed_files == UnnamedFiles::offered ? ", unnamed file" : ", named file"),
            result, folder.contents() });
    }
    return copies;
}

// An ending signal that arrives while COPY's file is written but not yet in
// place takes that file away, and doscmd ends by the signal, so that the
// program that started it sees which one it was.
TEST(DoscmdSignals, AnEndingSignalDuringCopyRemovesItsFileAndEndsDoscmd)
{
    for (const int signal_number : ending_signals) {
        for (const SignalledCopy& copy : copies_signalled_at_fsync(signal_number, {})) {
            EXPECT_EQ(copy.result.signal, signal_number) << copy.name;
            EXPECT_EQ(copy.left, (Files { { "dest", "previous" }, { "new", "N" } })) << copy.name;
        }
    }
}

// Looks at the two ends of the name only, which is enough to find a leftover in a folder the test
// filled itself. The pattern by which COPY decides what to remove is stricter.
bool is_temporary_name(const std::string& name)
{
    return name.starts_with(".doscmd-") && name.ends_with(".tmp");
}

// SIGKILL, which no handler sees, while COPY's file is written: a file
// without a name vanishes with doscmd; where the file system has none, the
// named file stays until the next COPY onto that destination, which removes
// it since no writer holds it any more.
TEST(DoscmdSignals, NoFileOfACopyKilledOutrightOutlivesTheNextCopy)
{
    for (const UnnamedFiles unnamed_files : { UnnamedFiles::offered, UnnamedFiles::missing }) {
        const bool named = unnamed_files == UnnamedFiles::missing;
        TemporaryFolder folder;
        folder.write("new", "N");
        folder.write("dest", "previous");
        RunOptions killed = with_signal_at_fsync(SIGKILL, {});
        killed.unnamed_files = unnamed_files;
        EXPECT_EQ(run_line(folder, "copy new dest", killed).signal, SIGKILL) << named;
        const Files left = folder.contents();
        EXPECT_EQ(
            std::count_if(left.begin(), left.end(), [](const auto& file) { return is_temporary_name(file.first); }),
            named ? 1 : 0)
            << named;
        RunOptions next;
        next.unnamed_files = unnamed_files;
        folder.write("newer", "M");
        EXPECT_EQ(run_line(folder, "copy newer dest", next).output, one_copied) << named;
        EXPECT_EQ(folder.contents(), (Files { { "dest", "M" }, { "new", "N" }, { "newer", "M" } })) << named;
    }
}

// The process number of a process that has ended, taken again by a new one
// that sleeps until it is killed: 0 where the system does not let the test
// choose the next number (it must be root), or others took it first.
pid_t process_under_number(pid_t number)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::ofstream last("/proc/sys/kernel/ns_last_pid");
        if (!(last << number - 1 << std::flush)) {
            return 0;
        }
        last.close();
        const pid_t child = fork();
        if (child == 0) {
            pause();
            _exit(0);
        }
        if (child == number) {
            return child;
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 0;
}

// A temporary file whose writer has gone is known as such whatever became of
// the writer: killed and not yet reaped (a zombie), or reaped and its process
// number given to another program that runs on; the next COPY onto the
// destination removes it and puts the copy in place.
TEST(DoscmdCopy, RemovesALeftoverWhoseWriterIsAZombieOrWhoseNumberIsTaken)
{
    for (const bool number_taken : { false, true }) {
        TemporaryFolder folder;
        folder.write("new", "N");
        folder.write("dest", "previous");
        RunOptions killed = with_signal_at_fsync(SIGKILL, {});
        killed.unnamed_files = UnnamedFiles::missing;
        killed.reaping = Reaping::left_to_caller;
        const RunResult writer = run_line(folder, "copy new dest", killed);
        ASSERT_EQ(writer.signal, SIGKILL);
        ASSERT_EQ(folder.contents().size(), 3U) << "the killed copy's temporary file";
        pid_t holder = 0;
        if (number_taken) {
            waitpid(writer.unreaped, nullptr, 0);
            holder = process_under_number(writer.unreaped);
            if (holder == 0) {
                GTEST_SKIP() << "the test cannot give the writer's process number to another process";
            }
        }
        RunOptions next;
        next.unnamed_files = UnnamedFiles::missing;
        EXPECT_EQ(run_line(folder, "copy new dest", next).output, one_copied) << number_taken;
        EXPECT_EQ(folder.contents(), (Files { { "dest", "N" }, { "new", "N" } })) << number_taken;
        kill(number_taken ? holder : writer.unreaped, SIGKILL);
        waitpid(number_taken ? holder : writer.unreaped, nullptr, 0);
    }
}

// Until the temporary file has left its name for the destination's, its
// writer holds it: another doscmd never takes it for a leftover, also after
// the writer has closed it for the rename.
TEST(DoscmdCopy, HoldsItsTemporaryFileUntilItIsInPlace)
{
    for (const UnnamedFiles unnamed_files : { UnnamedFiles::offered, UnnamedFiles::missing }) {
        TemporaryFolder folder;
        folder.write("new", "N");
        folder.write("dest", "previous");
        std::vector<std::string> free_at_rename;
        RunOptions options;
        options.unnamed_files = unnamed_files;
        options.signalled_call = SignalledCall::rename;
        options.at_call = [&] {
            const std::filesystem::path temporary = folder.path() / ".doscmd-dest-1.tmp";
            const int file = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
            if (file == -1 || flock(file, LOCK_SH | LOCK_NB) == 0) {
                free_at_rename.push_back(file == -1 ? "missing" : "unlocked");
            }
            if (file != -1) {
                close(file);
            }
        };
        EXPECT_EQ(run_line(folder, "copy new dest", options).output, one_copied);
        EXPECT_THAT(free_at_rename, testing::IsEmpty()) << (unnamed_files == UnnamedFiles::offered);
        EXPECT_EQ(folder.contents(), (Files { { "dest", "N" }, { "new", "N" } }));
    }
}

// Only a file of one of the destination's temporary names that is a regular
// file of this user with no writer holding it: not one a writer holds, not a
// folder, not another user's file (when the test may make one), not a name
// of another destination or one that only looks like a temporary name.
TEST(DoscmdCopy, RemovesOnlyItsOwnLeftoversThatNoWriterHolds)
{
    TemporaryFolder folder;
    const std::vector<std::string> removed = { ".doscmd-dest-1.tmp", ".doscmd-dest-8.tmp" };
    for (const std::string& name : removed) {
        folder.write(name, "left");
    }
    for (const char* name : { ".doscmd-dest-2.tmp", ".doscmd-dest-9.tmp", ".doscmd-other-1.tmp",
             ".doscmd-dest-1.tmp.keep", ".DOSCMD-DEST-4.TMP", "doscmd-dest-5.tmp" }) {
        folder.write(name, "kept");
    }
    const int held = open((folder.path() / ".doscmd-dest-2.tmp").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_NE(held, -1);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::filesystem::create_directory(folder.path() / ".doscmd-dest-3.tmp");
    if (geteuid() == 0) {
        folder.write(".doscmd-dest-6.tmp", "another user's");
        ASSERT_EQ(::chown((folder.path() / ".doscmd-dest-6.tmp").c_str(), 65534, 65534), 0);
    }
    folder.write("new", "N");
    Files expected = folder.contents();
    for (const std::string& name : removed) {
        expected.erase(name);
    }
    expected["dest"] = "N";
    for (const UnnamedFiles unnamed_files : { UnnamedFiles::offered, UnnamedFiles::missing }) {
        RunOptions options;
        options.unnamed_files = unnamed_files;
        EXPECT_EQ(run_line(folder, "copy new dest", options).output, one_copied);
        EXPECT_EQ(folder.contents(), expected);
    }
    close(held);
}

// Both while a file without a name is written, which needs no handler, and
// while a named one is, for which doscmd catches the signals.
TEST(DoscmdSignals, ASignalIgnoredAtTheStartStaysIgnored)
{
    for (const int signal_number : ending_signals) {
        for (const SignalledCopy& copy : copies_signalled_at_fsync(signal_number, { signal_number })) {
            EXPECT_EQ(copy.result.output, one_copied) << copy.name;
            EXPECT_EQ(copy.result.status, 0) << copy.name;
            EXPECT_EQ(copy.left, (Files { { "dest", "N" }, { "new", "N" } })) << copy.name;
        }
    }
}

// With SIGXFSZ at its default, a write past the file-size limit ends doscmd
// by that signal; with it ignored, the write fails (see the full-disk test).
TEST(DoscmdSignals, TheFileSizeLimitEndsDoscmdBySigxfszWithoutLeavingItsFile)
{
    TemporaryFolder folder;
    const std::string large = random_bytes(1024 * 1024);
    folder.write("big", large);
    folder.write("dest", "previous");
    RunOptions options = with_file_size_limit(256 * 1024);
    // With no signal ignored, SIGXFSZ keeps its default action, which ends the process. The
    // full-disk test above differs from this one in that point alone.
    options.ignored_signals = {};
    const RunResult result = run_line(folder, "copy big dest", options);
    // Only the end by the signal and the state of the folder are checked, since the process ends
    // before COPY can report anything.
    EXPECT_EQ(result.signal, SIGXFSZ);
    EXPECT_EQ(folder.contents(), (Files { { "big", large }, { "dest", "previous" } }));
}

// The sets have one, two and three handles, so the size printed in a message is enough to tell
// which set failed.
const std::vector<std::vector<int>> closed_handle_sets {
    { STDOUT_FILENO },
    { STDOUT_FILENO, STDERR_FILENO },
    { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO },
};

// Takes options made by another helper, so that closed handles can be joined with, for example, a
// critical descriptor.
RunOptions with_closed_handles(std::vector<int> handles, RunOptions options = {})
{
    options.closed_handles = std::move(handles);
    return options;
}

// A standard handle closed at the start must not be taken by a file that
// doscmd opens, or the output meant for it lands in that file or nowhere.
TEST(DoscmdHandles, FilesNeverTakeTheStandardHandlesClosedAtTheStart)
{
    for (const std::vector<int>& closed : closed_handle_sets) {
        TemporaryFolder folder;
        folder.write("a", "A");
        // The system gives a newly opened file the lowest free number. With handle 1 closed, the
        // first file opened would become the standard output, and with handle 0 closed as well,
        // the input. Both the source and the output file are opened here, so a mix-up in either
        // shows in out.
        const RunResult result = run_line(folder, "type a >out", with_closed_handles(closed));
        EXPECT_EQ(result.status, 0) << closed.size();
        EXPECT_EQ(folder.contents(), (Files { { "a", "A" }, { "out", "A" } })) << closed.size();
    }
}

// The make function creates the entry under the given path. The message is the same for COPY and
// TYPE; COPY adds its count after it.
struct SpecialFile {
    const char* name;
    void (*make)(const std::filesystem::path& path);
    const char* message;
};

// The fifo has to stay first, since another test takes it by its index. The links lead to devices
// by ordinary names that are not DOS device names, so they are judged by what they lead to and
// refused, where the name NUL would be accepted. A folder counts as no file at all.
const SpecialFile special_files[] = {
    { "fifo", [](const std::filesystem::path& path) { mkfifo(path.c_str(), 0644); }, "Access denied\n" },
    { "zeros", [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); },
        "Access denied\n" },
    { "devnull", [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/null", path); },
        "Access denied\n" },
    { "folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
        "File not found\n" },
};

// A variant that is a regular file whose read waits for ever (/proc/kmsg,
// which the test cannot use: it is not readable everywhere, and reading it
// takes the kernel's messages from the system's log) is refused at its first
// read as COPY's failure, and nothing is left behind.
TEST(DoscmdCopy, RefusesASourceWhoseReadWouldWaitForEver)
{
    for (const UnnamedFiles unnamed_files : { UnnamedFiles::offered, UnnamedFiles::missing }) {
        TemporaryFolder folder;
        folder.write("kenemy.1", "");
        RunOptions options;
        options.waiting_file = folder.path() / "kenemy.1";
        options.unnamed_files = unnamed_files;
        const RunResult result = run_line(folder, "copy kenemy.1 kenemy.dat", options);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.output, "Access denied\n" + std::string(none_copied));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(folder.contents(), (Files { { "kenemy.1", "" } }));
    }
}

// A FIFO would keep COPY and TYPE waiting for a writer and a device may never
// end: they read regular files only, refuse any other at once and create nothing.
TEST(DoscmdCopy, ReadsOnlyRegularFiles)
{
    for (const SpecialFile& special : special_files) {
        TemporaryFolder folder;
        special.make(folder.path() / special.name);
        // Read back after the entry is made, because its kind decides how the listing shows it.
        const Files before = folder.contents();
        const RunResult copied = run_line(folder, std::string("copy ") + special.name + " x");
        EXPECT_EQ(copied.output, special.message + std::string(none_copied)) << special.name;
        EXPECT_EQ(copied.status, 1) << special.name;
        const RunResult typed = run_line(folder, std::string("type ") + special.name);
        EXPECT_EQ(typed.output, special.message) << special.name;
        EXPECT_EQ(typed.status, 1) << special.name;
        EXPECT_EQ(folder.contents(), before) << special.name;
    }
}

struct PermissionCase {
    const char* name;
    mode_t source;
    mode_t umask;
    bool through_link;                  // the source is a symbolic link to the file of that mode
    std::optional<mode_t> destination;  // an existing destination of that mode
    mode_t expected;
};

mode_t permissions_of(const std::filesystem::path& path)
{
    struct stat status { };
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A new file is never more open than its source: the source's permissions
// less the umask, without set-user-ID, set-group-ID or sticky bits; an
// existing destination keeps its own; whatever kind of file COPY writes first.
TEST(DoscmdCopy, GivesANewFileNoMoreThanItsSourcesPermissions)
{
    const PermissionCase cases[] = {
        { "private", 0600, 022, false, {}, 0600 },
        { "private through a link", 0600, 022, true, {}, 0600 },
        { "group readable", 0640, 022, false, {}, 0640 },
        { "open, less the umask", 0666, 027, false, {}, 0640 },
        { "set-user-ID and set-group-ID", 06755, 022, false, {}, 0755 },
        { "sticky", 01644, 0, false, {}, 0644 },
        { "existing destination", 0600, 022, false, 06604, 06604 },
    };
    for (const PermissionCase& permission_case : cases) {
        for (const auto& [unnamed_files, renames, way] :
            { std::tuple { UnnamedFiles::offered, Renames::native, ", unnamed file" },
                std::tuple { UnnamedFiles::offered, Renames::without_links, ", unnamed file copied to a named one" },
                std::tuple { UnnamedFiles::missing, Renames::native, ", named file" } }) {
            const std::string name = std::string(permission_case.name) + way;
            TemporaryFolder folder;
            folder.write("private", "P");
            ASSERT_EQ(chmod((folder.path() / "private").c_str(), permission_case.source), 0);
            if (permission_case.through_link) {
                std::filesystem::create_symlink("private", folder.path() / "kenemy.1");
            } else {
                std::filesystem::rename(folder.path() / "private", folder.path() / "kenemy.1");
            }
            if (permission_case.destination) {
                folder.write("kenemy.dat", "old");
                ASSERT_EQ(chmod((folder.path() / "kenemy.dat").c_str(), *permission_case.destination), 0);
            }
            RunOptions options;
            options.unnamed_files = unnamed_files;
            options.renames = renames;
            const mode_t previous_umask = umask(permission_case.umask);
            const RunResult result = run_line(folder, "copy kenemy.1 kenemy.dat", options);
            umask(previous_umask);
            EXPECT_EQ(result.output, one_copied) << name;
            EXPECT_EQ(folder.read("kenemy.dat"), "P") << name;
            EXPECT_EQ(permissions_of(folder.path() / "kenemy.dat"), permission_case.expected) << name;
        }
    }
}

TEST(DoscmdCopy, WritesOverRegularFilesOnly)
{
    TemporaryFolder folder;
    folder.write("a", "A");
    // Opening a fifo for writing waits until somebody reads from it, and nobody does here, so COPY
    // must refuse before it opens one. Replacing it would be wrong too, hence the check that it is
    // still special.
    special_files[0].make(folder.path() / "fifo");
    const RunResult result = run_line(folder, "copy a fifo");
    EXPECT_EQ(result.output, "Access denied\n" + std::string(none_copied));
    EXPECT_EQ(folder.contents(), (Files { { "a", "A" }, { "fifo", "<special>" } }));
}

// Only root can start doscmd as another user, and root itself is not held back by file modes, so
// there is no other way to see these refusals. The folder's own mode is left to each test, as that
// is where the two differ.
class DoscmdUnprivileged : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0) {
            // A skip in SetUp keeps the test body from running, so the bodies may count on the
            // files below and on the change of user.
            GTEST_SKIP() << "needs root to run doscmd as another user";
        }
        folder_.write("a", "A");
        folder_.write("locked", "kept");
        // Readable for everyone and writable for nobody; the text "kept" shows afterwards whether
        // it was replaced.
        chmod((folder_.path() / "locked").c_str(), 0444);
    }
    RunResult run_as_nobody(const std::string& line) { return run_line(folder_, line, as_user(User::nobody)); }
    TemporaryFolder folder_;
};

TEST_F(DoscmdUnprivileged, RefusesEveryChangeInAFolderItMayNotWrite)
{
    // Others may list and enter the folder but not change it. Deleting, renaming and creating are
    // all changes to the folder, whatever the modes of the files in it, while reading a needs
    // none.
    chmod(folder_.path().c_str(), 0755);
    const Files before = folder_.contents();
    EXPECT_EQ(run_as_nobody("del a").output, "Access denied\n");
    EXPECT_EQ(run_as_nobody("ren a b").output, "Access denied\n");
    EXPECT_EQ(run_as_nobody("copy a b").output, "Access denied\n" + std::string(none_copied));
    EXPECT_EQ(run_as_nobody("echo x >c").output, "File creation error\n");
    EXPECT_EQ(run_as_nobody("type a").output, "A");
    EXPECT_EQ(folder_.contents(), before);
}

TEST_F(DoscmdUnprivileged, DoesNotCopyOverAFileItMayNotWrite)
{
    // In a folder that anyone may write, putting a finished file over "locked" would succeed
    // despite its mode, since the system asks only for the right to the folder. COPY therefore has
    // to look at the file's own mode and refuse.
    chmod(folder_.path().c_str(), 0777);
    EXPECT_EQ(run_as_nobody("copy a locked").output, "Access denied\n" + std::string(none_copied));
    EXPECT_EQ(folder_.contents(), (Files { { "a", "A" }, { "locked", "kept" } }));
}

// A pipe stands in for whoever listens to doscmd's critical errors. Its write end is inherited by
// each run and named to it by number, so one test can gather the reports of several runs before it
// calls reported().
class DoscmdCriticalChannel : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(channel_), 0); }
    void TearDown() override
    {
        // An end already closed by reported() is -1 here, and closing that merely fails without
        // touching another descriptor.
        close(channel_[0]);
        close(channel_[1]);
    }
    // What doscmd wrote to the channel; the test's own end is closed first.
    std::string reported()
    {
        // The read loop ends only when no write end is open any more. With the test's own end
        // still open it would wait forever once the pipe is empty.
        close(channel_[1]);
        // From here on channel_number() gives "-1", so reported() comes after the last run that is
        // to use the channel.
        channel_[1] = -1;
        std::string bytes;
        char byte;
        while (read(channel_[0], &byte, 1) == 1) {
            bytes += byte;
        }
        return bytes;
    }
    std::string channel_number() const { return std::to_string(channel_[1]); }
    int channel_[2] = { -1, -1 };
    TemporaryFolder folder_;
};

// Reading the process's own memory at address 0 fails with EIO: a read fault
// that needs no privileges.
constexpr const char* read_fault_line = "type \\proc\\self\\mem";

TEST_F(DoscmdCriticalChannel, ReportsAReadFaultAndGoesOnAsAfterIgnore)
{
    const RunResult typed = run_line(folder_, read_fault_line, with_critical_descriptor(channel_number()));
    const RunResult copied = run_line(folder_, "copy \\proc\\self\\mem x", with_critical_descriptor(channel_number()));
    // One byte from each run, 0x0B or 11, the code for a read fault. The channel carries the bare
    // number, while the user sees the message in the output.
    EXPECT_EQ(reported(), "\x0B\x0B");
    EXPECT_EQ(typed.output, "Read fault\n");
    EXPECT_EQ(typed.status, 1);
    EXPECT_EQ(copied.output, "Read fault\n" + std::string(none_copied));
    // The destination x must not appear, since the source failed at its first read.
    EXPECT_TRUE(folder_.contents().empty());
}

TEST_F(DoscmdCriticalChannel, ReportsThroughTheChannelWhenStandardHandlesWereClosed)
{
    for (const std::vector<int>& closed : closed_handle_sets) {
        // Each round replaces out, so it holds the messages of one run only, while the pipe keeps
        // the bytes of all three.
        const RunResult result = run_line(folder_, "copy \\proc\\self\\mem x >out",
            with_closed_handles(closed, with_critical_descriptor(channel_number())));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(folder_.contents(), (Files { { "out", "Read fault\n" + std::string(none_copied) } }))
            << closed.size();
    }
    // One byte for each set of closed handles. A file opened onto a wrong handle, or a report sent
    // there, would change either this count or the text in out.
    EXPECT_EQ(reported(), std::string(std::size(closed_handle_sets), '\x0B'));
}

// Each of these lines fails with status 1, but none of the failures is a hardware error, so
// nothing may come through the channel, which would make the listener act on it.
TEST_F(DoscmdCriticalChannel, ReportsNothingForOrdinaryFailures)
{
    folder_.write("a", "A");
    for (const char* line : { "del missing", "copy a a", "ren a a", "echo x >missing\\x" }) {
        EXPECT_EQ(run_line(folder_, line, with_critical_descriptor(channel_number())).status, 1) << line;
    }
    EXPECT_EQ(reported(), "");
}

TEST_F(DoscmdCriticalChannel, WithoutAUsableChannelTheFailureIsStillShown)
{
    // This descriptor is open but cannot be written to, so it passes a check of the number and
    // fails only at the write.
    const std::string read_end = std::to_string(channel_[0]);
    // The values run from no variable and an empty one through text that is not wholly a number, a
    // negative one and one too large for an int, to a number with no open file behind it. The
    // message and the status must be the same for each.
    for (const std::optional<std::string>& variable : std::vector<std::optional<std::string>> {
             std::nullopt, "", "x", "3x", "-1", "99999999999", "1000", read_end }) {
        const RunResult result = run_line(folder_, read_fault_line, with_critical_descriptor(variable));
        EXPECT_EQ(result.output, "Read fault\n") << variable.value_or("<unset>");
        EXPECT_EQ(result.status, 1);
    }
    // The write end stayed open during the runs, so a report sent by mistake to the right pipe
    // would be found here.
    EXPECT_EQ(reported(), "");
}

}  // namespace
}  // namespace doscmd_test
