// randomizer.exe on real files under Windows (wine), with wine's cmd.exe as
// the interpreter and standard output in a file, so that the screen comes as
// plain text at the end. CTest runs these with the clock frozen inside tick
// 1000, which draws the last variant of every flow.
#include "tests/support/expected_screen.h"
#include "tests/windows/program_runner.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using randomizer::Flow;
using randomizer::Step;
using test_support::expected_rows;
using windows_test::lines_of;
using windows_test::ProgramRun;
using windows_test::randomizer_command_line;
using windows_test::ScratchFolder;

const std::string live_data = "live data\x1A\xFF\x00 kept whole";
const std::string old_backup = "old backup";

// The explicit length of 4 is needed because the literal starts with a zero byte, at which a plain
// conversion would stop and add nothing. The 1Ah after it is the end-of-file mark of text-mode
// copying, so a copy that is not binary would come out short. Variant 2 is 13 bytes long, 9 of
// text and these 4.
std::string variant_bytes(int variant)
{
    return "variant " + std::to_string(variant) + std::string("\x00\x1A\r\n", 4);
}

// A count below 4 leaves the higher numbers out. With 1, a flow that draws variant 2 finds no file
// to copy.
void prepare_game(const ScratchFolder& game, int variants = 4)
{
    for (int variant = 1; variant <= variants; ++variant) {
        game.write("kenemy." + std::to_string(variant), variant_bytes(variant));
    }
    game.write("kenemy.dat", live_data);
    game.write("kenemy.bak", old_backup);
}

// The program run in game, prepared first, with after_name after its name.
windows_test::ProgramResult run_in_prepared_game(const ScratchFolder& game, const std::wstring& after_name)
{
    prepare_game(game);
    return windows_test::run_program(game, ProgramRun { randomizer_command_line(after_name) });
}

// Windows text: every line feed ends a CR LF.
bool every_line_ends_with_cr_lf(const std::string& text)
{
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        if (at == 0 || text[at - 1] != '\r') {
            return false;
        }
    }
    return true;
}

// The names are compared as a whole list, so their order counts: digits sort before bak, and bak
// before dat.
std::vector<std::string> game_names(int variants = 4)
{
    std::vector<std::string> names;
    for (int variant = 1; variant <= variants; ++variant) {
        names.push_back("kenemy." + std::to_string(variant));
    }
    names.push_back("kenemy.bak");
    names.push_back("kenemy.dat");
    return names;
}

TEST(Flows, EachFlowRotatesTheFilesByteForByteAndShowsItsScreen)
{
    struct Case {
        std::wstring after_name;
        Flow flow;
        int drawn;
    };
    const Case cases[] = {
        { L"", Flow::two, 2 },
        { L" 3", Flow::three, 3 },
        { L" 4", Flow::four, 4 },
        { L"    3", Flow::three, 3 },
        { L" 3 ", Flow::three, 3 },
        { L"\t4", Flow::four, 4 },
        { L" \"3\"", Flow::three, 3 },
        { L" \" 4\"", Flow::four, 4 },
        { L" \"4 \"", Flow::two, 2 },
        { L" 3 4", Flow::two, 2 },
        { L" \u00e93", Flow::two, 2 },
        { L" 5", Flow::two, 2 },
    };
    for (const Case& c : cases) {
        ScratchFolder game;
        const windows_test::ProgramResult result = run_in_prepared_game(game, c.after_name);
        const std::string name(c.after_name.begin(), c.after_name.end());
        EXPECT_EQ(result.exit_code, 0u) << name;
        EXPECT_EQ(lines_of(result.output), expected_rows(c.flow)) << name;
        EXPECT_TRUE(every_line_ends_with_cr_lf(result.output)) << name << ": redirected, the screen is Windows text";
        EXPECT_EQ(result.errors, "") << name;
        EXPECT_EQ(game.read("kenemy.dat"), variant_bytes(c.drawn)) << name;
        EXPECT_EQ(game.read("kenemy.bak"), live_data) << name;
        EXPECT_EQ(game.names(), game_names()) << name << ": no lock file, nothing else left";
    }
}

TEST(Flows, AQuotedProgramNameEndsAtItsClosingQuote)
{
    const std::wstring program = randomizer_command_line(L"");
    // The two lines differ only in the blank after the closing quote, and both must reach the
    // program as the argument 4.
    for (const std::wstring& line : { L"\"" + program + L"\" 4", L"\"" + program + L"\"4" }) {
        ScratchFolder game;
        prepare_game(game);
        const windows_test::ProgramResult result = windows_test::run_program(game, ProgramRun { line });
        EXPECT_EQ(lines_of(result.output), expected_rows(Flow::four));
        EXPECT_EQ(game.read("kenemy.dat"), variant_bytes(4));
    }
}

// A real Windows writes the name as ComSpec; DOS, and the core, look for COMSPEC.
TEST(Flows, ComspecIsFoundWhateverTheCaseOfItsName)
{
    ScratchFolder game;
    prepare_game(game);
    ProgramRun run { randomizer_command_line(L" 3") };
    // The runner deletes COMSPEC before it sets this name, so the child sees only the mixed-case
    // spelling. An exit code of 0 and the copied variant show that the interpreter was found
    // through it.
    run.comspec_name = L"ComSpec";
    const windows_test::ProgramResult result = windows_test::run_program(game, run);
    EXPECT_EQ(result.exit_code, 0u) << result.output << result.errors;
    EXPECT_EQ(game.read("kenemy.dat"), variant_bytes(3));
}

TEST(Options, HelpAndVersionAnswerOnStandardOutputAndTouchNothing)
{
    struct Case {
        std::wstring after_name;
        std::string answer;
    };
    // The quoted "/?" counts as the option because the quotes are gone after splitting. The
    // answers are only the start of the output, so the rest of the help can change without
    // touching these cases.
    const Case cases[] = {
        { L" /?", "Usage: randomizer [2|3|4]\r\n" },
        { L" -?", "Usage: randomizer [2|3|4]\r\n" },
        { L" -h", "Usage: randomizer [2|3|4]\r\n" },
        { L" --help", "Usage: randomizer [2|3|4]\r\n" },
        { L"  --help ", "Usage: randomizer [2|3|4]\r\n" },
        { L" \"/?\"", "Usage: randomizer [2|3|4]\r\n" },
        { L" -V", "randomizer (Kesk ENEMY Randomizer) " PROJECT_VERSION "\r\n" },
        { L" --version", "randomizer (Kesk ENEMY Randomizer) " PROJECT_VERSION "\r\n" },
    };
    for (const Case& c : cases) {
        ScratchFolder game;
        prepare_game(game);
        // The second value removes COMSPEC from the child's environment. An option that went on to
        // the ordinary run would fail here, as the no_comspec case further down does.
        const windows_test::ProgramResult result
            = windows_test::run_program(game, ProgramRun { randomizer_command_line(c.after_name), std::nullopt });
        const std::string name(c.after_name.begin(), c.after_name.end());
        EXPECT_EQ(result.exit_code, 0u) << name;
        EXPECT_TRUE(result.output.starts_with(c.answer)) << name << "\n" << result.output;
        EXPECT_EQ(result.errors, "") << name;
        EXPECT_EQ(game.read("kenemy.dat"), live_data) << name;
        EXPECT_EQ(game.read("kenemy.bak"), old_backup) << name;
    }
}

TEST(Options, TheHelpNamesEveryWordAndEndsItsLinesAsWindowsDoes)
{
    ScratchFolder game;
    const windows_test::ProgramResult help
        = windows_test::run_program(game, ProgramRun { randomizer_command_line(L" -h"), std::nullopt });
    for (const char* word : { "-h, -?, /?, --help", "-V, --version", "COMSPEC", "Exit status" }) {
        EXPECT_NE(help.output.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(help.output.find("doscmd"), std::string::npos) << "no doscmd on Windows";
    EXPECT_TRUE(every_line_ends_with_cr_lf(help.output)) << help.output;
}

TEST(Options, AnyOtherWordStartingWithADashOrSlashIsRefusedWithStatusTwoAndTouchesNothing)
{
    struct Case {
        std::wstring after_name;
        const char* first_line;
    };
    const Case cases[] = {
        { L" /h", "randomizer: /h is no option of randomizer (--help lists them)" },
        { L" -v", "randomizer: -v is no option of randomizer (--help lists them)" },
        { L" --HELP", "randomizer: --HELP is no option of randomizer (--help lists them)" },
        { L" \"-h \"", "randomizer: -h  is no option of randomizer (--help lists them)" },
        { L" 3 /dry-run", "randomizer: /dry-run is no option of randomizer (--help lists them)" },
        { L" /\u00E9", "randomizer: /? is no option of randomizer (--help lists them)" },
        { L" -h 3", "randomizer: -h is not given alone" },
    };
    for (const Case& c : cases) {
        ScratchFolder game;
        const windows_test::ProgramResult result = run_in_prepared_game(game, c.after_name);
        const std::string name(c.after_name.begin(), c.after_name.end());
        EXPECT_EQ(result.exit_code, 2u) << name;
        EXPECT_EQ(result.output, "") << name;
        EXPECT_EQ(result.errors, std::string(c.first_line) + "\r\nUsage: randomizer [2|3|4]\r\n") << name;
        EXPECT_EQ(game.read("kenemy.dat"), live_data) << name;
        EXPECT_EQ(game.read("kenemy.bak"), old_backup) << name;
    }
}

TEST(Options, WordsNotStartingWithADashOrSlashAreTheUtilitysOwnArgument)
{
    for (const std::wstring& after_name : { L" x-v", L" 5" }) {
        ScratchFolder game;
        const windows_test::ProgramResult result = run_in_prepared_game(game, after_name);
        const std::string name(after_name.begin(), after_name.end());
        EXPECT_EQ(result.exit_code, 0u) << name;
        EXPECT_EQ(lines_of(result.output), expected_rows(Flow::two)) << name;
        EXPECT_EQ(game.read("kenemy.bak"), live_data) << name;
    }
}

TEST(Errors, AReportOnTheScreenASentenceOnStandardErrorAndStatusOne)
{
    struct Case {
        const char* name;
        int variants;
        std::optional<std::wstring> comspec;
        std::vector<std::string> rows;
        std::string sentence;
        std::optional<std::string> live_after;
        std::optional<std::string> backup_after;
    };
    const std::wstring missing_interpreter = windows_test::system_interpreter() + L"-missing.exe";
    std::wstring not_an_interpreter = windows_test::system_interpreter();
    not_an_interpreter.replace(not_an_interpreter.rfind(L"cmd.exe"), std::wstring(L"cmd.exe").size(), L"xcopy.exe");
    const Case cases[] = {
        { "variant_missing", 1, windows_test::system_interpreter(), expected_rows(Flow::two, Step::check_variant, 53),
            "the variant drawn, kenemy.2, is missing", std::nullopt, live_data },
        { "interpreter_missing", 4, missing_interpreter, expected_rows(Flow::two, Step::drop_backup, 53),
            "was not found; the run changed no file; set COMSPEC to the path of cmd.exe.", live_data, old_backup },
        // A program that takes "/C" for one of its own options and ends with a
        // status no DOS-style interpreter gives: the lines do nothing.
        { "interpreter_not_dos_style", 4, not_an_interpreter, expected_rows(Flow::two, Step::check_backup_made, 58),
            "is not a DOS-style one (it ended the command line that renames kenemy.dat with status 4", live_data,
            old_backup },
        { "interpreter_folder_missing", 4, L"C:\\no-such-folder\\cmd.exe",
            expected_rows(Flow::two, Step::drop_backup, 76), "a folder on its path", live_data, old_backup },
        { "no_comspec", 4, std::nullopt, expected_rows(Flow::two, Step::drop_backup, 5), "COMSPEC is not set",
            live_data, old_backup },
    };
    for (const Case& c : cases) {
        ScratchFolder game;
        prepare_game(game, c.variants);
        const windows_test::ProgramResult result
            = windows_test::run_program(game, ProgramRun { randomizer_command_line(L""), c.comspec });
        EXPECT_EQ(result.exit_code, 1u) << c.name;
        EXPECT_EQ(lines_of(result.output), c.rows) << c.name;
        EXPECT_TRUE(result.errors.starts_with("randomizer: ")) << c.name << "\n" << result.errors;
        EXPECT_NE(result.errors.find(c.sentence), std::string::npos) << c.name << "\n" << result.errors;
        EXPECT_EQ(game.read("kenemy.dat"), c.live_after) << c.name;
        EXPECT_EQ(game.read("kenemy.bak"), c.backup_after) << c.name;
    }
}

// A folder named kenemy.bak would make DEL ask whether to delete everything
// in it, waiting for an answer that never comes: the check stops the run
// before the first command line.
// Standard output on a full device (wine's view of /dev/full): the run does
// its work, then ends with status 1 and says that the screen was lost.
TEST(Errors, AScreenThatCannotBeWrittenEndsTheRunWithStatusOneAfterItsWork)
{
    ScratchFolder game;
    prepare_game(game);
    ProgramRun run { randomizer_command_line(L" 4") };
    // The runner makes no capture file when a target is given, so result.output is empty and only
    // the exit code, the sentence and the files can be checked.
    run.output_to = windows_test::windows_spelling("/dev/full");
    const windows_test::ProgramResult result = windows_test::run_program(game, run);
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(result.errors,
        "randomizer: the screen could not be written to standard output (the disk is full); the run itself was "
        "complete\n");
    EXPECT_EQ(game.read("kenemy.dat"), variant_bytes(4));
    EXPECT_EQ(game.read("kenemy.bak"), live_data);
}

TEST(BackupCheck, AFolderNamedKenemyBakStopsTheRunBeforeAnyCommand)
{
    ScratchFolder game;
    prepare_game(game);
    // The file has to go first, since a folder cannot be created under a name that is taken.
    // Windows ignores case in names, so the capitals used below still make it the backup's name.
    std::filesystem::remove(game.path() / "kenemy.bak");
    std::filesystem::create_directory(game.path() / "KENEMY.BAK");
    // Something inside the folder shows afterwards that its contents were not deleted either.
    game.write("KENEMY.BAK\\inside", "kept");
    const windows_test::ProgramResult result
        = windows_test::run_program(game, ProgramRun { randomizer_command_line(L" 4") });
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(lines_of(result.output), expected_rows(Flow::four, Step::check_backup_name, 75));
    EXPECT_EQ(game.read("kenemy.dat"), live_data);
    EXPECT_EQ(game.read("KENEMY.BAK\\inside"), "kept");
}

// name removed and made another name of target's file.
bool replace_with_hard_link(const ScratchFolder& game, const char* name, const char* target)
{
    std::filesystem::remove(game.path() / name);
    return CreateHardLinkW((game.path() / name).wstring().c_str(), (game.path() / target).wstring().c_str(), nullptr)
        != 0;
}

// kenemy.dat and kenemy.bak as two names of one file (a hard link), as a
// rename made of a link and an unlink leaves them when it is cut short: the
// delete of the backup takes one name away, and the run goes on as after the
// rename.
TEST(BackupCheck, TheLiveFileAndTheBackupAsTwoNamesOfOneFileGoOnAsAfterARename)
{
    ScratchFolder game;
    prepare_game(game);
    ASSERT_TRUE(replace_with_hard_link(game, "kenemy.bak", "kenemy.dat"));
    const windows_test::ProgramResult result
        = windows_test::run_program(game, ProgramRun { randomizer_command_line(L" 3") });
    EXPECT_EQ(result.exit_code, 0u) << result.output << result.errors;
    EXPECT_EQ(lines_of(result.output), expected_rows(Flow::three));
    EXPECT_EQ(game.read("kenemy.bak"), live_data);
    EXPECT_EQ(game.read("kenemy.dat"), variant_bytes(3));
}

// Any other link stays refused: a variant that is another name of the live
// file would be changed by the copy. The run stops before any command, and
// the sentence names the two.
TEST(BackupCheck, AVariantLinkedToTheLiveFileStopsTheRunBeforeAnyCommand)
{
    ScratchFolder game;
    prepare_game(game);
    ASSERT_TRUE(replace_with_hard_link(game, "kenemy.2", "kenemy.dat"));
    const windows_test::ProgramResult result
        = windows_test::run_program(game, ProgramRun { randomizer_command_line(L" 3") });
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(lines_of(result.output), expected_rows(Flow::three, Step::check_links, 64));
    EXPECT_NE(result.errors.find("kenemy.2 and kenemy.dat are one file through a link"), std::string::npos)
        << result.errors;
    EXPECT_EQ(game.read("kenemy.dat"), live_data);
    EXPECT_EQ(game.read("kenemy.bak"), old_backup);
}

// A hidden or system name of the rotation, which cmd's DEL passes over:
// the run stops before any command and touches nothing.
TEST(BackupCheck, AHiddenOrSystemNameStopsTheRunBeforeAnyCommand)
{
    struct Case {
        const char* name;
        DWORD attribute;
        Step stop;
        const char* says;  // the sentence names what the check looked at
    };
    const Case cases[] = {
        { "kenemy.bak", FILE_ATTRIBUTE_HIDDEN, Step::check_backup_name, "kenemy.bak is a hidden or system file" },
        { "kenemy.dat", FILE_ATTRIBUTE_SYSTEM, Step::check_live_name, "kenemy.dat is a hidden or system file" },
        { "kenemy.3", FILE_ATTRIBUTE_HIDDEN, Step::check_links, "one of kenemy.1 to kenemy.3 is a hidden" },
    };
    for (const Case& c : cases) {
        ScratchFolder game;
        prepare_game(game);
        ASSERT_NE(SetFileAttributesW((game.path() / c.name).wstring().c_str(), c.attribute), 0) << c.name;
        const windows_test::ProgramResult result
            = windows_test::run_program(game, ProgramRun { randomizer_command_line(L" 3") });
        EXPECT_EQ(result.exit_code, 1u) << c.name;
        EXPECT_EQ(lines_of(result.output), expected_rows(Flow::three, c.stop, 65)) << c.name;
        EXPECT_NE(result.errors.find(c.says), std::string::npos) << c.name << "\n" << result.errors;
        EXPECT_NE(
            result.errors.find("; the run changed no file; clear the hidden and system attributes"), std::string::npos)
            << result.errors;
        EXPECT_EQ(game.read("kenemy.dat"), live_data) << c.name;
        EXPECT_EQ(game.read("kenemy.bak"), old_backup) << c.name;
    }
}

// COPY must never meet an existing kenemy.dat (Windows asks before it
// overwrites one): a live file that the rename cannot move away, held open
// here without sharing its deletion, stops the run before the copy.
TEST(BackupCheck, ALiveFileThatCannotBeRenamedStopsTheRunBeforeTheCopy)
{
    ScratchFolder game;
    prepare_game(game);
    const HANDLE held = CreateFileW((game.path() / "kenemy.dat").wstring().c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // Without the open handle nothing blocks the rename, so the test cannot go on.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const windows_test::ProgramResult result
        = windows_test::run_program(game, ProgramRun { randomizer_command_line(L" 3") });
    // The handle must stay open until run_program returns, which is after the child has ended;
    // closed any earlier, it would let the rename through.
    CloseHandle(held);
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(lines_of(result.output), expected_rows(Flow::three, Step::check_backup_made, 58));
    EXPECT_NE(result.errors.find("could not be renamed to kenemy.bak, so nothing was copied"), std::string::npos)
        << result.errors;
    EXPECT_EQ(game.read("kenemy.dat"), live_data) << "the copy did not run";
    // The delete comes before the rename, so this failure leaves the folder without a backup,
    // while the live data is still under its own name.
    EXPECT_EQ(game.read("kenemy.bak"), std::nullopt) << "the old backup was deleted";
}

// The folder starts with neither kenemy.dat nor kenemy.bak. The first run only copies variant 4 to
// the live name; the second renames that copy to the backup and copies again, and later runs
// repeat this. Both files must therefore end as whole copies of variant 4.
TEST(FolderLock, RunsStartedTogetherInOneFolderTakeTurns)
{
    constexpr int runs = 6;
    // Half a megabyte makes each copy take longer, which gives runs that overlap more time to
    // disturb each other. Each variant repeats its own digit, so a short or mixed file differs
    // from all four.
    constexpr std::size_t large = 512 * 1024;
    ScratchFolder game;
    std::vector<std::string> variants;
    for (int variant = 1; variant <= 4; ++variant) {
        variants.push_back(std::string(large, static_cast<char>('0' + variant)));
        game.write("kenemy." + std::to_string(variant), variants.back());
    }
    // The parentheses matter: they ask for six copies of one run.
    const std::vector<ProgramRun> together(runs, ProgramRun { randomizer_command_line(L" 4") });
    for (const windows_test::ProgramResult& result : windows_test::run_together(game, together)) {
        EXPECT_EQ(result.exit_code, 0u) << result.output << result.errors;
    }
    // The vector counts from 0, so index 3 is kenemy.4.
    EXPECT_EQ(game.read("kenemy.dat"), variants[3]);
    EXPECT_EQ(game.read("kenemy.bak"), variants[3]) << "each run after the first kept the one before it";
    EXPECT_EQ(game.names(),
        (std::vector<std::string> { "kenemy.1", "kenemy.2", "kenemy.3", "kenemy.4", "kenemy.bak", "kenemy.dat" }));
}

// The logging interpreter notes each command line's start and end with the
// name of its run, pausing in between: a run that did not wait would start a
// command line while the other one's pauses.
TEST(FolderLock, ASecondRunWaitsForTheFirstToEnd)
{
    ScratchFolder game;
    prepare_game(game);
    ScratchFolder tools;
    const std::filesystem::path log = tools.path() / "log";
    // Set in this process so that the children inherit it, through randomizer.exe down to the
    // interpreter. It has to be in place before the runs start and is removed afterwards, so that
    // later tests do not see it.
    SetEnvironmentVariableW(L"INTERPRETER_LOG", log.wstring().c_str());
    const std::wstring interpreter = windows_test::windows_spelling(LOGGING_INTERPRETER);
    ProgramRun first { randomizer_command_line(L""), interpreter };
    first.run_name = L"A";
    ProgramRun second { randomizer_command_line(L""), interpreter };
    second.run_name = L"B";
    // The second run is held back until the log has its first line. By then A is inside its first
    // command line, which fixes the order: A has to come first, and B starts while A is still at
    // work.
    second.start_after = log;
    const std::vector<windows_test::ProgramResult> results = windows_test::run_together(game, { first, second });
    SetEnvironmentVariableW(L"INTERPRETER_LOG", nullptr);
    for (const windows_test::ProgramResult& result : results) {
        EXPECT_EQ(result.exit_code, 0u) << result.output << result.errors;
    }
    // A flow without an error takes three command lines, each giving a begin and an end, so the
    // log must hold six lines for A and then six for B. A line of B anywhere among the first six
    // means that it did not wait.
    std::vector<std::string> expected;
    for (const char* run : { "A", "B" }) {
        for (int line = 0; line < 3; ++line) {
            expected.push_back(std::string("begin ") + run);
            expected.push_back(std::string("end ") + run);
        }
    }
    // A missing log is read as empty text, so it shows up as a failed comparison.
    EXPECT_EQ(lines_of(tools.read("log").value_or("")), expected);
}

// The first run's interpreter would delete kenemy.bak a while after it
// starts, as an old run's DEL would; the run is killed outright once the
// interpreter has started, and a second run starts right after it. The
// interpreter is ended with its run, so the second run's backup, which holds
// the live data, is whole once the interpreter's while has passed.
TEST(FolderLock, AnInterpreterOfAKilledRunIsEndedWithItAndTheNextRunKeepsTheLiveData)
{
    ScratchFolder game;
    prepare_game(game);
    ScratchFolder tools;
    const std::filesystem::path note = tools.path() / "interpreter";
    SetEnvironmentVariableW(L"LINGERING_NOTE", note.wstring().c_str());
    ProgramRun killed { randomizer_command_line(L" 4"), windows_test::windows_spelling(LINGERING_INTERPRETER) };
    killed.killed_after = note;
    const std::vector<windows_test::ProgramResult> results
        = windows_test::run_together(game, { killed, ProgramRun { randomizer_command_line(L" 4") } });
    SetEnvironmentVariableW(L"LINGERING_NOTE", nullptr);
    EXPECT_EQ(results[1].exit_code, 0u) << results[1].output << results[1].errors;
    const HANDLE interpreter
        = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(tools.read("interpreter").value_or("0"))));
    if (interpreter != nullptr) {
        WaitForSingleObject(interpreter, 10'000);
        CloseHandle(interpreter);
    }
    EXPECT_EQ(game.read("kenemy.bak"), live_data);
    EXPECT_EQ(game.read("kenemy.dat"), variant_bytes(4));
    EXPECT_EQ(game.names(), game_names());
}

}  // namespace
