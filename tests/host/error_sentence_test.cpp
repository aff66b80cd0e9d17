// The sentence after an error report: the same number means different
// failures depending on the statement that raised it and whether the
// interpreter ran; the game folder names the files concerned.
#include "platform/hosted/program_upcalls.h"
#include "programs/hosted/run_point.h"
#include "randomizer/call_sites.h"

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
using randomizer::Flow;
using randomizer::Step;
using testing::HasSubstr;
using testing::Not;

// A game folder of its own for each sentence, with the given files.
class GameFolder {
public:
    explicit GameFolder(std::initializer_list<const char*> files)
    {
        char pattern[] = "/tmp/error-sentence-XXXXXX";
        // An ASSERT macro returns from its function without a value, which a constructor does not
        // allow, so a failure here ends the whole test program.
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
        // A test may have taken the folder's permissions away. Without them remove_all could
        // neither list nor delete the entries, so they come back first. The files' own permissions
        // do not matter for deletion.
        fs::permissions(path, fs::perms::owner_all);
        fs::remove_all(path);
    }
    // Two copies would hold the same path, and the first to be destroyed would delete the folder
    // under the other.
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    fs::path path;
};

// After a run that stopped at the variant or the copy: the backup, the
// variants, no live file.
const std::initializer_list<const char*> after_the_backup = { "kenemy.bak", "kenemy.1", "kenemy.2" };

// The flow matters where the sentence names the variants or their number; elsewhere the default of
// two flows' worth of variants, kenemy.1 and kenemy.2, will do.
uint16_t site(Step step, Flow flow = Flow::two)
{
    return randomizer::call_site(flow, step);
}

// The defaults describe a run whose last command was started and ended with status 0, so a case
// that is not about the interpreter gives only the number and the statement. The order of the
// fields matters, because the tables fill them by position.
struct Raised {
    uint16_t number;
    uint16_t call_site;
    CommandOutcome last_command = CommandOutcome::ran;
    // Empty when no exit status is known, which is not the same as status 0.
    std::optional<int> exit_status = 0;
    // Empty stands for COMSPEC not being set at all.
    std::optional<std::string> comspec = "/opt/doscmd";
};

// Passes the folder on as well, since some sentences depend on which files are really there. The
// usual interpreter is fixed, and appears in the sentence for an unset COMSPEC.
std::string sentence_for(const Raised& raised, const fs::path& folder)
{
    return programs::error_sentence({ .number = raised.number,
        .call_site = raised.call_site,
        .last_command = raised.last_command,
        .exit_status = raised.exit_status,
        .comspec = raised.comspec,
        .usual_interpreter = "doscmd",
        .folder = folder });
}

// These four are fragments of the sentence's part about the files, and each stands for one state
// of the rotation. This one belongs to the checks ahead of the first command and to a drop_backup
// that was refused or never started. Its semicolons make sure that it is a clause of its own.
constexpr const char* changed_nothing = "; the run changed no file; ";
// For a failure around the renaming: whether kenemy.dat was already moved is open, so the sentence
// names both places.
constexpr const char* data_in_live_file = "the previous data is in kenemy.dat, or in kenemy.bak if there is no";
// For a failure after the renaming and before any copying, when kenemy.dat is known to be gone.
constexpr const char* backup_made = "there is no kenemy.dat now: any previous data is in kenemy.bak, which the";
// For a failure once copying may have begun: a kenemy.dat may exist but cannot be relied on, so it
// has to go before the backup takes its name.
constexpr const char* copy_unconfirmed = "first delete any such kenemy.dat and rename kenemy.bak to kenemy.dat;";

// The cause comes from the number and the statement that raised it, what
// the files are from the statement alone: one number at two statements
// gives two sentences.
TEST(ErrorSentence, TellsTheCauseAndTheFilesByTheNumberAndTheStatement)
{
    struct Case {
        Raised raised;
        const char* cause;
        const char* files;
    };
    const CommandOutcome refused = CommandOutcome::start_refused;
    const CommandOutcome critical = CommandOutcome::critical_error;
    const CommandOutcome none_run = CommandOutcome::none_run;
    // The rows come in contrasts. Error 53 from a refused start says data_in_live_file at
    // keep_backup but backup_made at copy, as the renaming lies between them. At copy itself, a
    // refused start leaves no kenemy.dat, while a critical error may leave part of one, hence
    // copy_unconfirmed. Error 58 blames the renaming for exit status 1 or an unknown one, but the
    // interpreter for status 2. The last row shows that 53 means a missing interpreter only when
    // the start was refused: after a critical error it gets the general wording.
    const Case cases[] = {
        { { 5, site(Step::drop_backup), none_run, std::nullopt, std::nullopt },
            "COMSPEC is not set and there is no doscmd beside randomizer", changed_nothing },
        { { 53, site(Step::drop_backup), refused, std::nullopt }, "COMSPEC names, \"/opt/doscmd\", was not found",
            changed_nothing },
        { { 53, site(Step::keep_backup), refused, std::nullopt }, "was not found", data_in_live_file },
        { { 53, site(Step::copy), refused, std::nullopt }, "was not found", backup_made },
        { { 75, site(Step::drop_backup), refused, std::nullopt, "/opt" }, "\"/opt\", may not be run", changed_nothing },
        { { 75, site(Step::check_backup_name), none_run }, "a folder stands where a file is needed", changed_nothing },
        { { 75, site(Step::check_variant) }, "a folder stands where a file is needed", backup_made },
        // An I/O error or too many open files at a check: the live data has
        // not moved, and nothing asks to rename the backup over it.
        { { 57, site(Step::check_live_name), none_run }, "could not tell what the rotation's files are",
            changed_nothing },
        { { 57, site(Step::check_links), none_run }, "could not tell what the rotation's files are", changed_nothing },
        { { 57, site(Step::check_backup_made) }, "could not tell what the rotation's files are", data_in_live_file },
        { { 57, site(Step::check_copy_made) }, "the copy made no kenemy.dat, or the system could not confirm it",
            copy_unconfirmed },
        { { 57, site(Step::keep_backup), critical }, "a device failure", data_in_live_file },
        { { 57, site(Step::copy), critical }, "a device failure", copy_unconfirmed },
        { { 58, site(Step::check_backup_made), CommandOutcome::ran, 1 },
            "kenemy.dat could not be renamed to kenemy.bak, so nothing was", data_in_live_file },
        { { 58, site(Step::check_backup_made), CommandOutcome::ran, std::nullopt },
            "kenemy.dat could not be renamed to kenemy.bak", data_in_live_file },
        { { 58, site(Step::check_backup_made), CommandOutcome::ran, 2, "/bin/sh" },
            "COMSPEC names, \"/bin/sh\", is not a DOS-style one (it ended the command line that renames kenemy.dat "
            "with status 2",
            data_in_live_file },
        { { 61, site(Step::drop_short_copy) }, "came out short and was deleted", copy_unconfirmed },
        { { 61, site(Step::check_room) }, "does not fit in its free space, so no copy was made", backup_made },
        { { 64, site(Step::check_links, Flow::four), none_run }, "sort them out by hand", changed_nothing },
        // A hidden or system name: the check that found it tells which.
        { { 65, site(Step::check_backup_name), none_run }, "kenemy.bak is a hidden or system file", changed_nothing },
        { { 65, site(Step::check_live_name, Flow::three), none_run }, "kenemy.dat is a hidden or system file",
            changed_nothing },
        { { 65, site(Step::check_links), none_run }, "kenemy.1 or kenemy.2 is a hidden or system file",
            changed_nothing },
        { { 65, site(Step::check_links, Flow::four), none_run }, "one of kenemy.1 to kenemy.4 is a hidden",
            changed_nothing },
        { { 66, site(Step::drop_short_copy) }, "changed while it was copied", copy_unconfirmed },
        { { 70, site(Step::copy), critical }, "write-protected", copy_unconfirmed },
        { { 71, site(Step::keep_backup), critical }, "the drive was not ready", data_in_live_file },
        { { 72, site(Step::check_live_name), none_run }, "a disk error", changed_nothing },
        // A path too long for DOS is refused before any start; the blanks
        // behind the "=" do not belong to the path.
        { { 76, site(Step::drop_backup), none_run, std::nullopt, "  /very/long" },
            "\"/very/long\", was not found (a folder on its path", changed_nothing },
        { { 76, site(Step::copy), refused, std::nullopt, "/no/folder/doscmd" }, "\"/no/folder/doscmd\", was not found",
            backup_made },
        { { 6, site(Step::draw) }, "the run stopped with error 6;", data_in_live_file },
        { { 5, randomizer::completion_site(Flow::three, randomizer::PieceStatement::cursor) },
            "the run stopped with error 5;", "kenemy.dat is the new copy" },
        { { 11, randomizer::argument_test_site(3), none_run }, "the run stopped with error 11;", changed_nothing },
        { { 53, site(Step::keep_backup), critical }, "the run stopped with error 53;", data_in_live_file },
    };
    // One folder serves all rows, even those that stopped before the backup was made. Their
    // expected text about the files therefore has to come from the statement and not from what the
    // folder holds.
    const GameFolder game(after_the_backup);
    for (const Case& c : cases) {
        const std::string sentence = sentence_for(c.raised, game.path);
        EXPECT_THAT(sentence, HasSubstr(c.cause)) << c.raised.number << " at " << c.raised.call_site;
        EXPECT_THAT(sentence, HasSubstr(c.files)) << c.raised.number << " at " << c.raised.call_site;
        // The report is one line and one finished text, whichever parts it was put together from.
        EXPECT_TRUE(sentence.ends_with('.')) << sentence;
        EXPECT_EQ(sentence.find('\n'), std::string::npos) << sentence;
    }
}

// Every statement of the three flows has its place in the run; a counter
// beyond them has none, and its sentence asks for no change of the files.
TEST(ErrorSentence, KnowsWhereEveryStatementStands)
{
    // Taken as the highest counter of the three flows. It must stay below 65535, or the 16-bit
    // counter of the loop would wrap round to 0 and never pass it.
    const uint16_t last = randomizer::call_site(Flow::four, Step::end);
    // Goes through every number in between and not through a list of steps, so a statement added
    // to a flow without a place in run_point fails here.
    for (uint16_t counter = randomizer::program_start_site; counter <= last; ++counter) {
        EXPECT_NE(programs::run_point(counter).action, programs::Action::unknown) << counter;
    }
    EXPECT_EQ(programs::run_point(last + 1).action, programs::Action::unknown);
    const GameFolder game(after_the_backup);
    // At check_copy_made the same number 57 leads to advice to rename kenemy.bak. With the place
    // unknown, that advice could overwrite good data, so the word must not occur at all.
    const std::string sentence = sentence_for({ 57, static_cast<uint16_t>(last + 1) }, game.path);
    EXPECT_THAT(sentence, HasSubstr("look at what kenemy.dat and kenemy.bak hold before you change either"));
    EXPECT_THAT(sentence, Not(HasSubstr("rename")));
}

// The variant drawn, named where the flow's variants show which it was.
TEST(ErrorSentence, NamesTheMissingVariant)
{
    struct Case {
        std::initializer_list<const char*> files;
        Flow flow;
        const char* says;
    };
    // The sentence narrows the variant down by what is absent. Flow four with 1, 2 and 4 present
    // leaves only kenemy.3; flow three with only 1 present leaves 2 or 3. With both variants of
    // flow two present nothing can be singled out, so no name is given. Without a backup the text
    // says only that there is no kenemy.dat, and an empty folder gets a sentence about the folder
    // instead of the variant.
    const Case cases[] = {
        { { "kenemy.bak", "kenemy.1", "kenemy.2", "kenemy.4" }, Flow::four,
            "the variant drawn, kenemy.3, is missing (" },
        { { "kenemy.bak", "kenemy.1" }, Flow::three, "the variant drawn, one of kenemy.2 and kenemy.3, is missing (" },
        { { "kenemy.bak", "kenemy.1", "kenemy.2" }, Flow::two, "the variant drawn is missing (or a link" },
        { { "kenemy.1" }, Flow::two,
            "kenemy.2, is missing (or a link that leads nowhere); there is no kenemy.dat now" },
        { {}, Flow::two, "there is no kenemy file in this folder" },
    };
    for (const Case& c : cases) {
        const GameFolder game(c.files);
        EXPECT_THAT(sentence_for({ 53, site(Step::check_variant, c.flow) }, game.path), HasSubstr(c.says)) << c.says;
    }
}

// One number, several failures: the sentence tells them apart by what the
// game folder shows.
TEST(ErrorSentence, LooksAtTheGameFolderWhereOneNumberMeansSeveralFailures)
{
    // The name serves only the failure message. The change runs after the files are made, for
    // links that a plain list of names cannot express.
    struct Case {
        const char* name;
        std::initializer_list<const char*> files;
        std::function<void(const fs::path&)> change;
        uint16_t number;
        uint16_t call_site;
        const char* says;
    };
    // A real function that does nothing, so that the loop can call change for every row; calling
    // an empty std::function throws.
    auto nothing = [](const fs::path&) {};
    // Error 53 at one statement splits by whether the folder is empty or holds only unrelated
    // files, and error 64 by which names coincide. The symbolic link's target is a bare name
    // because it is resolved from the link's own folder, whereas both paths of a hard link are
    // resolved from the process's current folder and so are given in full. The last row needs a
    // file system that tells case apart.
    const Case cases[] = {
        { "no_kenemy_file", {}, nothing, 53, site(Step::check_variant), "there is no kenemy file in this folder" },
        { "only_other_files", { "GAME.EXE", "kenemy.txt" }, nothing, 53, site(Step::check_variant),
            "is this the game's folder?" },
        { "a_link_between_live_file_and_backup", { "kenemy.bak" },
            [](const fs::path& game) { fs::create_symlink("kenemy.bak", game / "kenemy.dat"); }, 64,
            site(Step::check_links), "kenemy.bak and kenemy.dat are one file through a link" },
        { "a_hard_link_to_a_variant", { "kenemy.dat", "kenemy.1" },
            [](const fs::path& game) { fs::create_hard_link(game / "kenemy.dat", game / "kenemy.3"); }, 64,
            site(Step::check_links), "kenemy.3 and kenemy.dat are one file through a link" },
        { "two_spellings", { "kenemy.dat", "KENEMY.DAT", "kenemy.1" }, nothing, 64, site(Step::check_live_spellings),
            "KENEMY.DAT and kenemy.dat are one name in two spellings" },
    };
    for (const Case& c : cases) {
        const GameFolder game(c.files);
        c.change(game.path);
        EXPECT_THAT(sentence_for({ c.number, c.call_site }, game.path), HasSubstr(c.says)) << c.name;
    }
}

// Permissions bind only a user other than root.
TEST(ErrorSentence, TellsAFolderThatMayNotBeReadFromAFolderInTheWay)
{
    // For root the permissions taken away below would have no effect, and the sentences would have
    // nothing to report.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    const GameFolder game(after_the_backup);
    // An empty live file, so that kenemy.dat does exist at check_copy_made and the unreadable
    // variant is what remains to explain the error.
    std::ofstream(game.path / "kenemy.dat");
    fs::permissions(game.path / "kenemy.1", fs::perms::none);
    EXPECT_THAT(
        sentence_for({ 57, site(Step::check_copy_made) }, game.path), HasSubstr("since kenemy.1 may not be read"));
    // Write permission alone allows neither listing the folder nor reaching a file in it. Error 75
    // at this check would otherwise be put down to a folder in the way of a file. The destructor
    // of game gives the permissions back.
    fs::permissions(game.path, fs::perms::owner_write);
    EXPECT_THAT(sentence_for({ 75, site(Step::check_backup_name), CommandOutcome::none_run }, game.path),
        HasSubstr("the game folder may not be searched or read"));
}

}  // namespace
