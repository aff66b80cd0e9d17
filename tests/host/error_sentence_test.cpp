// The sentence after an error report: the same number means different
// failures depending on whether the interpreter ran and on what the game
// folder shows.
#include "platform/hosted/error_sentence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>

namespace {

namespace fs = std::filesystem;

using host::CommandOutcome;
using testing::HasSubstr;

// A game folder of its own for each sentence, with the given files.
class GameFolder {
public:
    // Aborts instead of using ASSERT_NE, since googletest's fatal assertions need a function that
    // returns void, which a constructor is not. Going on without a folder would leave the path
    // empty and put the files into the current folder.
    explicit GameFolder(std::initializer_list<const char*> files)
    {
        char pattern[] = "/tmp/error-sentence-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        path = pattern;
        for (const char* name : files) {
            std::ofstream(path / name) << name;
        }
    }
    ~GameFolder()
    {
        // A test may have taken its own rights to the folder away; without them remove_all could
        // neither list nor empty it.
        fs::permissions(path, fs::perms::owner_all);
        fs::remove_all(path);
    }
    // A copy would remove the folder in its destructor while the other object still uses it.
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    fs::path path;
};

// After a run that stopped at the variant or the copy: the backup, the
// variants, no live file.
const std::initializer_list<const char*> after_the_backup = { "kenemy.bak", "kenemy.1", "kenemy.2" };

// The number alone does not decide the sentence; how the last command went counts as much. Number
// 53 blames COMSPEC when the start was refused and the missing variant when the interpreter ran.
TEST(ErrorSentence, TellsTheFailureByTheNumberAndWhereTheRunStood)
{
    struct Case {
        uint16_t number;
        CommandOutcome last_command;
        std::optional<std::string> comspec;
        const char* says;
    };
    // Rows that expect only "error N:" are those where number and outcome together have no
    // sentence of their own, such as 53 after a critical error. Number 75 names COMSPEC after a
    // refused start alone; with the interpreter run, or with nothing started, it points to a
    // folder in the way.
    const Case cases[] = {
        { 5, CommandOutcome::none_run, std::nullopt, "COMSPEC is not set and there is no doscmd beside randomizer" },
        { 53, CommandOutcome::start_refused, "/opt/doscmd", "COMSPEC names, \"/opt/doscmd\", was not found" },
        { 53, CommandOutcome::ran, "/opt/doscmd", "the variant drawn is missing" },
        { 75, CommandOutcome::start_refused, "/opt", "\"/opt\", may not be run" },
        { 75, CommandOutcome::ran, "/opt/doscmd", "a folder stands where a file is needed" },
        { 75, CommandOutcome::none_run, "/opt/doscmd", "a folder stands where a file is needed" },
        { 57, CommandOutcome::ran, "/opt/doscmd", "the copy made no kenemy.dat" },
        { 57, CommandOutcome::critical_error, "/opt/doscmd", "a device failure" },
        { 58, CommandOutcome::ran, "/opt/doscmd", "kenemy.dat could not be renamed to kenemy.bak, so nothing was" },
        { 61, CommandOutcome::ran, "/opt/doscmd", "the disk is full" },
        { 64, CommandOutcome::none_run, "/opt/doscmd", "sort them out by hand" },
        { 70, CommandOutcome::critical_error, "/opt/doscmd", "write-protected" },
        { 71, CommandOutcome::critical_error, "/opt/doscmd", "the drive was not ready" },
        { 72, CommandOutcome::critical_error, "/opt/doscmd", "a disk error" },
        // A path too long for DOS is refused before any start; the blanks
        // behind the "=" do not belong to the path.
        { 76, CommandOutcome::none_run, "  /very/long", "\"/very/long\", was not found (a folder on its path" },
        { 76, CommandOutcome::start_refused, "/no/folder/doscmd", "\"/no/folder/doscmd\", was not found" },
        { 5, CommandOutcome::ran, "/opt/doscmd", "error 5:" },
        { 6, CommandOutcome::ran, "/opt/doscmd", "error 6:" },
        { 53, CommandOutcome::critical_error, "/opt/doscmd", "error 53:" },
    };
    // One folder serves all the rows, so the differences between their sentences come from the
    // number, the outcome and COMSPEC.
    const GameFolder game(after_the_backup);
    for (const Case& c : cases) {
        const std::string sentence = host::error_sentence({ c.number, c.last_command, c.comspec, "doscmd", game.path });
        EXPECT_THAT(sentence, HasSubstr(c.says)) << c.number << " " << static_cast<int>(c.last_command);
        // Holds for each row whatever it says: one line that ends in a full stop.
        EXPECT_TRUE(sentence.ends_with('.')) << sentence;
        EXPECT_EQ(sentence.find('\n'), std::string::npos) << sentence;
    }
}

// Checks the advice in the sentence, where the test above checks the cause. The folder holds
// kenemy.bak and no kenemy.dat, which is why the sentences can say that the previous data is in
// the backup.
TEST(ErrorSentence, SaysWhatToDo)
{
    const GameFolder game(after_the_backup);
    EXPECT_THAT(host::error_sentence({ 53, CommandOutcome::start_refused, "/opt/doscmd", "doscmd", game.path }),
        HasSubstr("set COMSPEC to the path of doscmd"));
    EXPECT_THAT(host::error_sentence({ 53, CommandOutcome::ran, "/opt/doscmd", "doscmd", game.path }),
        HasSubstr("the previous data is in kenemy.bak"));
    EXPECT_THAT(host::error_sentence({ 61, CommandOutcome::ran, "/opt/doscmd", "doscmd", game.path }),
        HasSubstr("the previous data is in kenemy.bak, which the next run keeps; make room on the disk"));
    // Leaves the last two fields at their defaults: the advice to set COMSPEC has to come without
    // an interpreter's name or a game folder.
    EXPECT_THAT(host::error_sentence({ 5, CommandOutcome::none_run, std::nullopt }), HasSubstr("set COMSPEC"));
}

// One number, several failures: the sentence tells them apart by what the
// game folder shows.
TEST(ErrorSentence, LooksAtTheGameFolderWhereOneNumberMeansSeveralFailures)
{
    struct Case {
        const char* name;
        // An initializer_list does not own its elements. The arrays behind these lists live as
        // long as the cases array that they initialise, so a Case copied out of this test would
        // point to dead storage.
        std::initializer_list<const char*> files;
        // Runs after the files are made, for what a list of names cannot express: links between
        // them.
        std::function<void(const fs::path&)> change;
        uint16_t number;
        const char* says;
    };
    // Rows without a change still need something to call, since calling an empty std::function
    // throws.
    auto nothing = [](const fs::path&) {};
    // Number 53 falls into three failures by the files present; kenemy.txt does not count as a
    // kenemy file. Number 64 falls into links and spellings: a hard link shows itself only by the
    // identity of the file, as kenemy.3 has no target to read. The last row needs a file system
    // that tells case apart, or its two spellings would be one file.
    const Case cases[] = {
        { "no_kenemy_file", {}, nothing, 53, "there is no kenemy file in this folder" },
        { "only_other_files", { "GAME.EXE", "kenemy.txt" }, nothing, 53, "is this the game's folder?" },
        { "no_live_file_was_there", { "kenemy.1" }, nothing, 53, "there was no kenemy.dat to keep" },
        { "a_link_between_live_file_and_backup", { "kenemy.bak" },
            [](const fs::path& game) { fs::create_symlink("kenemy.bak", game / "kenemy.dat"); }, 64,
            "kenemy.bak and kenemy.dat are one file through a link" },
        { "a_hard_link_to_a_variant", { "kenemy.dat", "kenemy.1" },
            [](const fs::path& game) { fs::create_hard_link(game / "kenemy.dat", game / "kenemy.3"); }, 64,
            "kenemy.3 and kenemy.dat are one file through a link" },
        { "two_spellings", { "kenemy.dat", "KENEMY.DAT", "kenemy.1" }, nothing, 64,
            "KENEMY.DAT and kenemy.dat are one name in two spellings" },
    };
    for (const Case& c : cases) {
        const GameFolder game(c.files);
        c.change(game.path);
        EXPECT_THAT(host::error_sentence({ c.number, CommandOutcome::ran, "/opt/doscmd", "doscmd", game.path }),
            HasSubstr(c.says))
            << c.name;
    }
}

// Permissions bind only a user other than root.
TEST(ErrorSentence, TellsAFolderThatMayNotBeReadFromAFolderInTheWay)
{
    // Root passes over permission bits, so neither of the failures below would arise.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    const GameFolder game(after_the_backup);
    // With a kenemy.dat in place, though an empty one, 57 can no longer mean that the copy made
    // none, so the sentence has to look at the variants for the cause.
    std::ofstream(game.path / "kenemy.dat");
    fs::permissions(game.path / "kenemy.1", fs::perms::none);
    EXPECT_THAT(host::error_sentence({ 57, CommandOutcome::ran, "/opt/doscmd", "doscmd", game.path }),
        HasSubstr("since kenemy.1 may not be read"));
    // Write permission alone allows neither listing the folder nor looking up a name in it. This
    // comes last because kenemy.1 is out of reach from here on; the destructor of GameFolder gives
    // the rights back.
    fs::permissions(game.path, fs::perms::owner_write);
    EXPECT_THAT(host::error_sentence({ 75, CommandOutcome::none_run, "/opt/doscmd", "doscmd", game.path }),
        HasSubstr("the game folder may not be searched or read"));
}

}  // namespace
