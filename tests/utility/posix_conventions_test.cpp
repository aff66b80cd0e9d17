// build/bin/randomizer as a POSIX program among others: its options, exit
// statuses and messages, its standard handles, the signals it inherits and
// hands on, the interpreter it finds by itself, a terminal larger than its
// screen, and runs started together.
// Stand-ins for the command interpreter are shell scripts in a folder of
// their own, outside the game folder.
#include "randomizer/call_sites.h"
#include "tests/support/program_runner.h"
#include "tests/support/tmux_pane.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::lines_of;
using test_support::ScratchFolder;

const fs::path program = fs::path(BUILD_BIN_DIR) / "randomizer";
const fs::path interpreter = fs::path(BUILD_BIN_DIR) / "doscmd";

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string variant_bytes(int variant)
{
    return "variant " + std::to_string(variant) + "\n";
}

// A game folder with four variants, a live file and an old backup.
struct GameFolder {
    ScratchFolder folder;

    GameFolder() { test_support::write_game_folder(folder, variant_bytes); }

    // Every file's name and bytes.
    std::map<std::string, std::string> contents() const
    {
        std::map<std::string, std::string> files;
        for (const std::string& name : folder.names()) {
            files[name] = folder.read(name).value_or("(a folder)");
        }
        return files;
    }
};

// A shell script standing in for the command interpreter.
std::string stand_in(const ScratchFolder& tools, const std::string& name, const std::string& body)
{
    const fs::path path = tools.path() / name;
    tools.write(name, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
}

// The line of a stand-in that then does the file work, as the real
// interpreter would, so that the run goes on to its end.
std::string file_work()
{
    return quoted(interpreter.string()) + " \"$@\"\n";
}

struct ShellResult {
    int status = -1;     // as the shell reports it: 128+n after signal n
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs a shell command line in folder, with a plain environment and COMSPEC
// when one is given, its standard output into a pipe and its standard error
// kept apart.
ShellResult run_shell(const fs::path& folder, const std::string& command, const std::string& comspec = "")
{
    ScratchFolder capture;
    const fs::path errors = capture.path() / "errors";
    const fs::path status = capture.path() / "status";
    test_support::ProgramRun run;
    run.argv = { "/bin/sh", "-c",
        "{ " + command + "; } 2>" + quoted(errors.string()) + "; echo $? >" + quoted(status.string()) };
    run.folder = folder;
    run.environment = { { "PATH", "/usr/bin:/bin" }, { "TZ", "UTC" }, { "TERM", "xterm" } };
    if (!comspec.empty()) {
        run.environment["COMSPEC"] = comspec;
    }
    ShellResult result;
    result.output = test_support::run_program(run).output;
    result.errors = capture.read("errors").value_or("");
    result.status = std::stoi(capture.read("status").value_or("-1"));
    return result;
}

// The report of an error met by the first command line of a run for two
// variants.
std::string first_line_report(int number)
{
    return "Error " + std::to_string(number) + "  at pgm-ctr: "
        + std::to_string(randomizer::call_site(randomizer::Flow::two, randomizer::Step::drop_backup));
}

std::string randomizer_command(const std::string& arguments = "")
{
    return quoted(program.string()) + (arguments.empty() ? "" : " " + arguments);
}

// Waits until the file at path exists and is not empty.
bool wait_for(const fs::path& path)
{
    for (int tries = 0; tries < 150; ++tries) {
        if (fs::exists(path) && fs::file_size(path) > 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The standard signals named in a SigIgn line of /proc/<pid>/status, as
// bits 0 to 30 for signals 1 to 31.
uint64_t ignored_signals(const std::string& status_line)
{
    constexpr uint64_t standard_signals = 0x7FFFFFFF;
    return std::stoull(status_line.substr(status_line.find('\t') + 1), nullptr, 16) & standard_signals;
}

uint64_t bit(int signal_number)
{
    return uint64_t { 1 } << (signal_number - 1);
}

TEST(PlainWords, HelpAndVersionGoToStandardOutputAndTouchNoFile)
{
    struct Case {
        const char* argument;
        std::string expected_start;
    };
    const Case cases[] = {
        { "--help", "Usage: randomizer [2|3|4]\n" },
        { "-h", "Usage: randomizer [2|3|4]\n" },
        { "'-?'", "Usage: randomizer [2|3|4]\n" },
        { "'/?'", "Usage: randomizer [2|3|4]\n" },
        { "--version", "randomizer (Kesk ENEMY Randomizer) " PROJECT_VERSION "\n" },
        { "-V", "randomizer (Kesk ENEMY Randomizer) " PROJECT_VERSION "\n" },
    };
    for (const Case& c : cases) {
        GameFolder game;
        const auto before = game.contents();
        const ShellResult result = run_shell(game.folder.path(), randomizer_command(c.argument), interpreter);
        EXPECT_EQ(result.status, 0) << c.argument;
        EXPECT_TRUE(result.output.starts_with(c.expected_start)) << c.argument << ": " << result.output;
        EXPECT_EQ(result.errors, "") << c.argument;
        EXPECT_EQ(game.contents(), before) << c.argument;
    }
    const ShellResult help = run_shell(fs::temp_directory_path(), randomizer_command("--help"));
    for (const char* word : { "-h, -?, /?, --help", "-V, --version", "COMSPEC", "doscmd", "Exit status" }) {
        EXPECT_NE(help.output.find(word), std::string::npos) << word;
    }
}

TEST(PlainWords, AnyOtherWordStartingWithADashIsRefusedWithStatusTwoAndTouchesNothing)
{
    struct Case {
        const char* arguments;
        const char* first_line;
    };
    const Case cases[] = {
        { "--dry-run", "randomizer: --dry-run is no option of randomizer (--help lists them)" },
        { "-v", "randomizer: -v is no option of randomizer (--help lists them)" },
        { "--HELP", "randomizer: --HELP is no option of randomizer (--help lists them)" },
        { "'-h '", "randomizer: -h  is no option of randomizer (--help lists them)" },
        { "--version=1", "randomizer: --version=1 is no option of randomizer (--help lists them)" },
        { "-", "randomizer: - is no option of randomizer (--help lists them)" },
        { "3 -n", "randomizer: -n is no option of randomizer (--help lists them)" },
        { "--help 3", "randomizer: --help is not given alone" },
    };
    for (const Case& c : cases) {
        GameFolder game;
        const auto before = game.contents();
        const ShellResult result = run_shell(game.folder.path(), randomizer_command(c.arguments), interpreter);
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_EQ(result.output, "") << c.arguments;
        EXPECT_EQ(result.errors, std::string(c.first_line) + "\nUsage: randomizer [2|3|4]\n") << c.arguments;
        EXPECT_EQ(game.contents(), before) << c.arguments;
    }
}

TEST(PlainWords, WordsNotStartingWithADashAreTheUtilitysOwnArgument)
{
    for (const char* arguments : { "/h", "' --help'", "x-v", "5" }) {
        GameFolder game;
        const ShellResult result = run_shell(game.folder.path(), randomizer_command(arguments), interpreter);
        EXPECT_EQ(result.status, 0) << arguments;
        EXPECT_EQ(game.folder.read("kenemy.bak"), "live data") << arguments;
        EXPECT_EQ(lines_of(result.output).back(), "RANDOMIZATION complete") << arguments;
    }
}

// The stand-in reports which descriptor the channel is on, points its
// standard output at the null device as doscmd's >NUL does, then reports a
// critical error through the channel.
TEST(StandardHandles, ClosedHandlesAreNeverTakenByTheChannel)
{
    ScratchFolder tools;
    const std::string reporter = stand_in(tools, "reporter",
        "echo \"$DOSCMD_CRITICAL_FD\" >> " + quoted((tools.path() / "channels").string()) + "\n" + file_work());
    for (const char* closing : { "<&- >&-", ">&-", "<&- >&- 2>&-" }) {
        GameFolder game;
        fs::remove(tools.path() / "channels");
        run_shell(game.folder.path(), randomizer_command() + " " + closing, reporter);
        const std::vector<std::string> channels = lines_of(tools.read("channels").value_or(""));
        ASSERT_EQ(channels.size(), 3u) << closing;
        for (const std::string& channel : channels) {
            EXPECT_GT(std::stoi(channel), 2) << closing;
        }
    }
}

// The screen is lost, which the run says once its work is done.
TEST(StandardHandles, ARunWithInputAndOutputClosedDoesItsWork)
{
    GameFolder game;
    const ShellResult result = run_shell(game.folder.path(), randomizer_command("4") + " <&- >&-", interpreter);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
        "randomizer: the screen could not be written to standard output (it is closed); the run itself was "
        "complete\n");
    EXPECT_EQ(game.folder.read("kenemy.bak"), "live data");
    EXPECT_TRUE(game.folder.read("kenemy.dat").value_or("").starts_with("variant "));
}

// Standard output on a full disk, or on a pipe whose reader has gone (made
// so through a FIFO before the run starts): the file work goes on to its
// end, and the run then ends with status 1 and says why.
TEST(StandardOutput, AScreenThatCannotBeWrittenEndsTheRunWithStatusOneAfterItsWork)
{
    ScratchFolder tools;
    const std::string fifo = quoted((tools.path() / "fifo").string());
    const std::string readerless = "mkfifo " + fifo + "; (exec <" + fifo + ") & exec 4>" + fifo + "; wait; ";
    struct Case {
        const char* name;
        std::string before;
        std::string redirection;
        std::string error;
    };
    const Case cases[] = {
        { "full_disk", "", " >/dev/full", "No space left on device" },
        { "broken_pipe", readerless, " >&4", "Broken pipe" },
    };
    for (const Case& c : cases) {
        GameFolder game;
        fs::remove(tools.path() / "fifo");
        const ShellResult result
            = run_shell(game.folder.path(), c.before + randomizer_command("3") + c.redirection, interpreter);
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.errors,
            "randomizer: the screen could not be written to standard output (" + c.error
                + "); the run itself was complete\n")
            << c.name;
        EXPECT_EQ(game.folder.read("kenemy.bak"), "live data") << c.name;
        EXPECT_TRUE(game.folder.read("kenemy.dat").value_or("").starts_with("variant ")) << c.name;
    }
    GameFolder game;
    const ShellResult reported
        = run_shell(game.folder.path(), randomizer_command() + " >/dev/full", "/nonexistent-interpreter");
    EXPECT_EQ(reported.status, 1);
    const std::vector<std::string> sentences = lines_of(reported.errors);
    ASSERT_EQ(sentences.size(), 2u) << reported.errors;
    EXPECT_TRUE(sentences[0].starts_with("randomizer: the command interpreter that COMSPEC names")) << sentences[0];
    EXPECT_EQ(sentences[1],
        "randomizer: the screen could not be written to standard output (No space left on device), so its error "
        "report is lost: the sentence above says what failed");
    const ShellResult help = run_shell(game.folder.path(), randomizer_command("--help") + " >/dev/full");
    EXPECT_EQ(help.status, 1);
    EXPECT_EQ(
        help.errors, "randomizer: the answer could not be written to standard output (No space left on device)\n");
}

// Variants large enough that a copy takes a while, each of its own bytes.
std::string large_variant(int variant)
{
    std::string bytes(512 * 1024, static_cast<char>('0' + variant));
    return "variant " + std::to_string(variant) + "\n" + bytes;
}

TEST(ExitStatus, ZeroAfterACompleteRunOneAfterAReportAndTheSignalsNumberPlus128)
{
    ScratchFolder tools;
    struct Case {
        const char* name;
        std::string comspec;
        int status;
    };
    const Case cases[] = {
        { "complete", interpreter.string(), 0 },
        { "report", "/nonexistent-interpreter", 1 },
        { "disk_error", stand_in(tools, "disk-error", "printf '\\002' >&\"$DOSCMD_CRITICAL_FD\"\n"), 1 },
        { "terminated", stand_in(tools, "terminator", "kill -TERM $PPID\n"), 128 + SIGTERM },
        { "hung_up", stand_in(tools, "hanger", "kill -HUP $PPID\n"), 128 + SIGHUP },
    };
    for (const Case& c : cases) {
        GameFolder game;
        const ShellResult result = run_shell(game.folder.path(), randomizer_command(), c.comspec);
        EXPECT_EQ(result.status, c.status) << c.name;
    }
}

// Into a pipe the screen is plain text, so the report already ends its line;
// the sentence follows on standard error.
TEST(ErrorReport, TheReportEndsItsLineAndASentenceSaysWhatFailed)
{
    ScratchFolder tools;
    struct Case {
        const char* name;
        std::string comspec;
        std::string report;
        std::string sentence;
    };
    const Case cases[] = {
        { "missing", "/nonexistent-interpreter", first_line_report(53),
            "randomizer: the command interpreter that COMSPEC names, \"/nonexistent-interpreter\", was not found" },
        { "a_folder", "/tmp", first_line_report(75),
            "randomizer: the command interpreter that COMSPEC names, \"/tmp\", may not be run" },
        { "drive_not_ready", stand_in(tools, "not-ready", "printf '\\002' >&\"$DOSCMD_CRITICAL_FD\"\n"),
            first_line_report(71), "randomizer: the drive was not ready" },
    };
    for (const Case& c : cases) {
        GameFolder game;
        const ShellResult result = run_shell(game.folder.path(), randomizer_command(), c.comspec);
        EXPECT_EQ(result.output, "\n" + c.report + "\n") << c.name;
        EXPECT_TRUE(result.errors.starts_with(c.sentence)) << c.name << ": " << result.errors;
        EXPECT_EQ(lines_of(result.errors).size(), 1u) << c.name << ": " << result.errors;
    }
}

// The stand-in reports a critical error after its own >NUL: with the
// channel on a standard handle the report would be lost.
TEST(StandardHandles, TheChannelStillReportsDiskErrorsWithInputAndOutputClosed)
{
    GameFolder game;
    ScratchFolder tools;
    const std::string reporter
        = stand_in(tools, "reporter", "exec >/dev/null\nprintf '\\002' >&\"$DOSCMD_CRITICAL_FD\"\n");
    const ShellResult result = run_shell(game.folder.path(), randomizer_command() + " <&- >&-", reporter);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.errors.starts_with("randomizer: the drive was not ready")) << result.errors;
}

// The lookup goes by the program's own folder: a copy of the two programs
// elsewhere finds its own doscmd, and without it reports error 5 although
// build/bin still holds one.
TEST(DefaultInterpreter, WithoutComspecTheDoscmdBesideTheProgramDoesTheWork)
{
    ScratchFolder installed;
    for (const fs::path& binary : { program, interpreter }) {
        fs::copy_file(binary, installed.path() / binary.filename());
        fs::permissions(installed.path() / binary.filename(), fs::perms::owner_all);
    }
    const std::string copied = quoted((installed.path() / "randomizer").string());
    {
        GameFolder game;
        const ShellResult result = run_shell(game.folder.path(), copied + " 3");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(game.folder.read("kenemy.bak"), "live data");
        EXPECT_TRUE(game.folder.read("kenemy.dat").value_or("").starts_with("variant "));
    }
    fs::remove(installed.path() / "doscmd");
    {
        GameFolder game;
        const auto before = game.contents();
        const ShellResult result = run_shell(game.folder.path(), copied);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, "\n" + first_line_report(5) + "\n");
        EXPECT_TRUE(result.errors.starts_with("randomizer: COMSPEC is not set")) << result.errors;
        EXPECT_EQ(game.contents(), before);
    }
}

// A window larger than the screen is cleared whole: the shell's earlier
// output stays neither to the right of the 80 columns nor below the 25 rows,
// but it stays in the scrollback.
TEST(LargeTerminal, IsClearedWholeAndShowsTheScreenInItsTopLeftCorner)
{
    GameFolder game;
    ScratchFolder tools;
    const fs::path done = tools.path() / "done";
    const std::string earlier = "for i in $(seq 1 60); do printf 'earlier-%s %0105d\\n' $i 0; done; ";
    test_support::TmuxPane pane(120, 40,
        earlier + "cd " + quoted(game.folder.path().string()) + " && COMSPEC=" + quoted(interpreter.string()) + " "
            + randomizer_command("3"),
        done);
    ASSERT_TRUE(wait_for(done));
    const std::vector<std::string> rows = pane.rows();
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_NE(rows[0].find("Kesk ENEMY Randomizer"), std::string::npos) << rows[0];
    EXPECT_EQ(rows[2], "RANDOMIZING, please wait...");
    EXPECT_EQ(rows[3], "RANDOMIZATION complete");
    for (std::size_t row = 0; row < 4; ++row) {
        EXPECT_LE(rows[row].size(), 80u) << "row " << row + 1 << ": " << rows[row];
    }
    for (std::size_t row = 4; row < rows.size(); ++row) {
        EXPECT_EQ(rows[row], "") << "row " << row + 1;
    }
    EXPECT_NE(pane.history().find("earlier-1 "), std::string::npos);
}

TEST(FolderLock, RunsStartedTogetherInOneFolderTakeTurns)
{
    constexpr int runs = 8;
    constexpr int rounds = 4;
    GameFolder game;
    std::vector<std::string> variants;
    for (int variant = 1; variant <= 4; ++variant) {
        variants.push_back(large_variant(variant));
        game.folder.write("kenemy." + std::to_string(variant), variants.back());
    }
    std::string together;
    for (int run = 0; run < runs; ++run) {
        together += randomizer_command("4") + " >/dev/null & ";
    }
    for (int round = 0; round < rounds; ++round) {
        run_shell(game.folder.path(), together + "wait", interpreter);
        const auto is_variant = [&](const std::optional<std::string>& bytes) {
            return bytes && std::find(variants.begin(), variants.end(), *bytes) != variants.end();
        };
        EXPECT_TRUE(is_variant(game.folder.read("kenemy.dat"))) << "round " << round;
        EXPECT_TRUE(is_variant(game.folder.read("kenemy.bak"))) << "round " << round;
        EXPECT_EQ(game.folder.names(),
            (std::vector<std::string> { "kenemy.1", "kenemy.2", "kenemy.3", "kenemy.4", "kenemy.bak", "kenemy.dat" }))
            << "round " << round;
    }
}

// The stand-in notes each command line's start and end with its parent's
// number, sleeping in between: a run that did not wait would start a command
// line while the other one's sleeps.
TEST(FolderLock, ASecondRunWaitsForTheFirstToEnd)
{
    GameFolder game;
    ScratchFolder tools;
    const std::string log = (tools.path() / "log").string();
    const std::string sleeper = stand_in(tools, "sleeper",
        "echo \"begin $PPID\" >> " + quoted(log) + "\nsleep 0.2\n" + file_work() + "echo \"end $PPID\" >> "
            + quoted(log) + "\n");
    const std::string first_started = "until [ -s " + quoted(log) + " ]; do sleep 0.01; done; ";
    run_shell(game.folder.path(),
        randomizer_command() + " >/dev/null & " + first_started + randomizer_command() + " >/dev/null; wait", sleeper);
    // Each line as "begin A" or "end B", the runs named in the order they first appear.
    std::vector<std::string> steps;
    std::map<std::string, std::string> names;
    for (const std::string& line : lines_of(tools.read("log").value_or(""))) {
        const std::size_t blank = line.find(' ');
        const std::string parent = line.substr(blank + 1);
        if (!names.contains(parent)) {
            names[parent] = std::string(1, static_cast<char>('A' + names.size()));
        }
        steps.push_back(line.substr(0, blank) + " " + names[parent]);
    }
    std::vector<std::string> expected;
    for (const char* run : { "A", "B" }) {
        for (int line = 0; line < 3; ++line) {
            expected.push_back(std::string("begin ") + run);
            expected.push_back(std::string("end ") + run);
        }
    }
    EXPECT_EQ(steps, expected);
}

// The first run's interpreter kills the run outright (SIGKILL, which no
// handler sees) at its first command line and goes on alone: told of the
// run's end by SIGTERM, it works a second longer and only then does that
// line's file work, the removal of the old backup. A second run started the
// moment the first has died must wait for it (had it not, that late removal
// would take the backup it had just made of the live data) and find the
// folder as the first run's interpreter left it.
TEST(FolderLock, AnInterpreterThatOutlivesAKilledRunKeepsTheFolderLocked)
{
    GameFolder game;
    ScratchFolder tools;
    const std::string log = quoted((tools.path() / "log").string());
    const std::string errors = quoted((tools.path() / "errors").string());
    const std::string outliving = stand_in(tools, "outliving",
        "trap 'echo told >> " + log + "; sleep 1; " + quoted(interpreter.string()) + " \"$@\"; echo end first >> " + log
            + "; exit' TERM\necho begin first >> " + log
            + "\nkill -KILL $PPID\nfor i in $(seq 100); do sleep 0.05; done\necho never told >> " + log + "\n"
            + file_work() + "echo end first >> " + log + "\n");
    const std::string second = stand_in(tools, "second", "echo begin second >> " + log + "\n" + file_work());
    const ShellResult result = run_shell(game.folder.path(),
        randomizer_command("4") + " >/dev/null 2>&1; echo first=$?; COMSPEC=" + quoted(second) + " "
            + randomizer_command("4") + " >/dev/null 2>" + errors + "; echo second=$?; until grep -q 'end first' " + log
            + "; do sleep 0.05; done",
        outliving);
    EXPECT_EQ(
        lines_of(result.output), (std::vector<std::string> { "first=" + std::to_string(128 + SIGKILL), "second=0" }));
    const std::vector<std::string> steps = lines_of(tools.read("log").value_or(""));
    ASSERT_GE(steps.size(), 4u) << tools.read("log").value_or("");
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 3),
        (std::vector<std::string> { "begin first", "told", "end first" }));
    EXPECT_EQ(std::count(steps.begin() + 3, steps.end(), "begin second"), steps.size() - 3)
        << tools.read("log").value_or("");
    EXPECT_EQ(tools.read("errors"), "randomizer: waiting for another run in this folder to end (at most 60 seconds)\n");
    EXPECT_EQ(game.folder.read("kenemy.bak"), "live data");
    EXPECT_EQ(game.folder.names(),
        (std::vector<std::string> { "kenemy.1", "kenemy.2", "kenemy.3", "kenemy.4", "kenemy.bak", "kenemy.dat" }));
}

// strace holds the new interpreter process at its request to be told of
// the run's end, for two seconds; the run is killed meanwhile, so that the
// request takes effect only after the run has gone and no signal will ever
// come. The interpreter must then end without running at all.
TEST(FolderLock, AnInterpreterWhoseRunDiedBeforeItStartedNeverRuns)
{
    if (std::system("strace -f -qq -o /dev/null true") != 0) {
        GTEST_SKIP() << "needs strace, allowed to trace its children";
    }
    GameFolder game;
    ScratchFolder tools;
    const auto before = game.contents();
    const std::string log = quoted((tools.path() / "log").string());
    const std::string recorder = stand_in(tools, "recorder", "echo ran >> " + log + "\n" + file_work());
    const ShellResult result = run_shell(game.folder.path(),
        "strace -f -qq -o /dev/null -e trace=prctl -e inject=prctl:delay_enter=2000000 " + randomizer_command("4")
            + " >/dev/null & tracer=$!; for i in $(seq 500); do run=$(pgrep -P $tracer) && break; sleep 0.01; done; "
              "for i in $(seq 500); do pgrep -P $run >/dev/null && break; sleep 0.01; done; "
              "kill -KILL $run; wait $tracer; echo ended",
        recorder);
    EXPECT_EQ(lines_of(result.output), std::vector<std::string> { "ended" });
    EXPECT_FALSE(tools.read("log").has_value()) << *tools.read("log");
    EXPECT_EQ(game.contents(), before);
}

TEST(FolderLock, HelpDoesNotWaitForARunInTheFolder)
{
    GameFolder game;
    ScratchFolder tools;
    const std::string log = (tools.path() / "log").string();
    const std::string sleeper
        = stand_in(tools, "sleeper", "echo begin >> " + quoted(log) + "\nsleep 0.3\necho end >> " + quoted(log) + "\n");
    const std::string first_started = "until [ -s " + quoted(log) + " ]; do sleep 0.01; done; ";
    run_shell(game.folder.path(),
        randomizer_command() + " >/dev/null & " + first_started + randomizer_command("--help")
            + " >/dev/null && echo help >> " + quoted(log) + "; wait",
        sleeper);
    const std::vector<std::string> lines = lines_of(tools.read("log").value_or(""));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "help");
}

constexpr char as_nobody[] = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
constexpr uid_t nobody = 65534;

// A folder its user may enter and write but not read (mode 0300) cannot be
// opened to be locked: the run stops before its screen, touching nothing.
TEST(FolderLock, AFolderThatCannotBeLockedStopsTheRunBeforeItTouchesAnything)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run the utility as another user";
    }
    GameFolder game;
    const auto before = game.contents();
    ASSERT_EQ(::chown(game.folder.path().c_str(), nobody, nobody), 0);
    fs::permissions(game.folder.path(), fs::perms::owner_write | fs::perms::owner_exec);
    const ShellResult result = run_shell(game.folder.path(), as_nobody + randomizer_command("4"), interpreter);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(result.errors.starts_with(
        "randomizer: the game folder could not be opened to lock it (Permission denied), so nothing was touched"))
        << result.errors;
    EXPECT_EQ(lines_of(result.errors).size(), 1u) << result.errors;
    EXPECT_EQ(game.contents(), before);
}

// Another user's process holds the folder's lock for longer than the run
// waits. The run's whole minute passes on the real clock (the program is
// linked statically, out of reach of a clock that a preloaded library would
// speed up), so this test takes a minute. The notice is there while the run
// still waits, and the run gives up while the lock is still held.
TEST(FolderLock, ALockHeldByAnotherIsWaitedForABoundedTimeWithANotice)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to hold the lock as another user";
    }
    GameFolder game;
    ScratchFolder tools;
    const auto before = game.contents();
    fs::permissions(game.folder.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string folder = quoted(game.folder.path().string());
    const std::string errors = quoted((tools.path() / "errors").string());
    const ShellResult result = run_shell(game.folder.path(),
        std::string(as_nobody) + "sh -c 'exec 9<" + folder + "; flock -x 9; exec sleep 120' & holder=$!; "
            + "until ! flock -n " + folder + " true; do sleep 0.01; done; " + randomizer_command("4") + " 2>" + errors
            + " & run=$!; " + "for i in $(seq 1000); do grep -q waiting " + errors + " && break; sleep 0.01; done; "
            + "kill -0 $run && echo waiting-shown; wait $run; echo status=$?; "
            + "kill -0 $holder && echo still-held; kill $holder",
        interpreter);
    EXPECT_EQ(lines_of(result.output), (std::vector<std::string> { "waiting-shown", "status=1", "still-held" }));
    EXPECT_EQ(lines_of(tools.read("errors").value_or("")),
        (std::vector<std::string> { "randomizer: waiting for another run in this folder to end (at most 60 seconds)",
            "randomizer: another process has held this folder's lock for 60 seconds, so nothing was touched; let "
            "the other run end (or end the program that holds the folder locked) and run randomizer again" }));
    EXPECT_EQ(game.contents(), before);
}

// A wrapper used as COMSPEC that leaves a process behind, which holds the
// critical-error channel and the folder's lock for as long as it lives:
// each command line ends with the wrapper, so that all three processes are
// still there when the run has ended. The run does not wait for them, but
// the folder stays locked until the last of them has ended.
TEST(Interpreter, ARunNeverWaitsForWhatItsInterpreterLeavesBehindWhichHoldsTheLock)
{
    GameFolder game;
    ScratchFolder tools;
    const std::string left = quoted((tools.path() / "left").string());
    const std::string wrapper
        = stand_in(tools, "wrapper", "(sleep 20) >/dev/null 2>&1 </dev/null & echo $! >> " + left + "\n" + file_work());
    const ShellResult result = run_shell(game.folder.path(),
        randomizer_command("4") + "; echo status=$?; flock -n . true || echo locked; for pid in $(cat " + left
            + "); do kill $pid && echo was-still-there; done; flock -w 10 . true && echo unlocked",
        wrapper);
    EXPECT_NE(result.output.find("RANDOMIZATION complete\nstatus=0\nlocked\nwas-still-there\nwas-still-there\n"
                                 "was-still-there\nunlocked\n"),
        std::string::npos)
        << result.output;
    EXPECT_EQ(game.folder.read("kenemy.bak"), "live data");
}

// The stand-in has the program sent SIGTERM while it works, and ends only
// after a while on its own SIGTERM, noting whether the program is still
// there: the run must have passed the signal on, and end by it only after
// the stand-in has ended.
TEST(Signals, AnEndingSignalEndsTheRunOnlyAfterItsInterpreterHasEnded)
{
    GameFolder game;
    ScratchFolder tools;
    const std::string log = quoted((tools.path() / "log").string());
    const std::string slow_to_end = stand_in(tools, "slow-to-end",
        "trap 'sleep 0.3; if kill -0 $PPID; then echo run-there; else echo run-gone; fi >> " + log + "; echo ended >> "
            + log + "; exit 1' TERM\nkill -TERM $PPID\nsleep 5 & wait\n");
    const ShellResult result
        = run_shell(game.folder.path(), randomizer_command() + " >/dev/null; echo status=$? >> " + log, slow_to_end);
    EXPECT_EQ(lines_of(tools.read("log").value_or("")),
        (std::vector<std::string> { "run-there", "ended", "status=" + std::to_string(128 + SIGTERM) }));
    EXPECT_EQ(game.folder.read("kenemy.dat"), "live data");
}

// On a terminal the program catches SIGINT and SIGHUP; started with them
// ignored (trap '', nohup) it must neither die of them nor hand them on to
// the interpreter at their default. The stand-in sends them to the program
// and notes what it inherited, which must be what the program inherited.
TEST(Signals, IgnoredAtStartStayIgnoredInTheRunAndInTheInterpreter)
{
    GameFolder game;
    ScratchFolder tools;
    const std::string inherited = quoted((tools.path() / "inherited").string());
    const std::string sender = stand_in(tools, "sender",
        "grep SigIgn /proc/self/status >> " + inherited + "\nkill -INT $PPID; kill -HUP $PPID; kill -XFSZ $PPID\n"
            + file_work());
    const fs::path done = tools.path() / "done";
    test_support::TmuxPane pane(80, 25,
        "trap '' INT HUP XFSZ; grep SigIgn /proc/self/status > " + quoted((tools.path() / "at_start").string())
            + "; cd " + quoted(game.folder.path().string()) + " && COMSPEC=" + quoted(sender) + " "
            + randomizer_command(),
        done);
    ASSERT_TRUE(wait_for(done));
    EXPECT_EQ(tools.read("done"), "status=0\n");
    const std::string at_start = tools.read("at_start").value_or("SigIgn:\t0");
    const uint64_t ignored = ignored_signals(at_start);
    EXPECT_EQ(
        ignored & (bit(SIGINT) | bit(SIGHUP) | bit(SIGXFSZ) | bit(SIGPIPE)), bit(SIGINT) | bit(SIGHUP) | bit(SIGXFSZ));
    const std::vector<std::string> lines = lines_of(tools.read("inherited").value_or(""));
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_EQ(ignored_signals(line), ignored) << line;
    }
}

}  // namespace
