// build/bin/randomizer run as a user runs it: on a real terminal of 80 by 25
// (a tmux pane), and with its output going into a pipe.
#include "tests/support/tmux_pane.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test_support::lines_of;
using test_support::shell_output;
using Pane = test_support::TmuxPane;

const fs::path program = fs::path(BUILD_BIN_DIR) / "randomizer";
const fs::path interpreter = fs::path(BUILD_BIN_DIR) / "doscmd";

std::string read_file(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool wait_for(const fs::path& path)
{
    for (int i = 0; i < 150; ++i) {
        if (fs::exists(path) && fs::file_size(path) > 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// A game folder with four prepared versions and a data file.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(program)) {
            GTEST_SKIP() << program << " is not built";
        }
        char pattern[] = "/tmp/host-program-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        for (int variant = 1; variant <= 4; ++variant) {
            std::ofstream(folder / ("kenemy." + std::to_string(variant))) << "variant " << variant << "\n";
        }
        std::ofstream(folder / "kenemy.dat") << "original\n";
    }

    void TearDown() override
    {
        if (!folder.empty()) {
            fs::remove_all(folder);
        }
    }

    // The shell command that runs the program in the folder, with COMSPEC
    // naming comspec (none when empty) and the further variables given.
    std::string command(
        const std::string& arguments, const std::string& comspec, const std::string& variables = "") const
    {
        std::string line = "cd '" + folder.string() + "' && env -u NO_COLOR -u COMSPEC ";
        if (!comspec.empty()) {
            line += "COMSPEC='" + comspec + "' ";
        }
        return line + variables + " '" + program.string() + "' " + arguments;
    }

    fs::path folder;
};

const std::string title = "Kesk ENEMY Randomizer";

TEST_F(ProgramTest, TerminalShowsTheScreenAndTheCursorAfterTheRun)
{
    if (shell_output("tmux -V 2>/dev/null").empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    if (!fs::exists(interpreter)) {
        GTEST_SKIP() << interpreter << " is not built";
    }
    // The user's earlier output fills the window and scrolls.
    const std::string earlier = "for i in $(seq 1 40); do echo earlier-$i; done; ";
    Pane pane(80, 25, earlier + command("3", interpreter.string()), folder / "done");
    ASSERT_TRUE(wait_for(folder / "done"));
    EXPECT_EQ(read_file(folder / "done"), "status=0\n");

    const std::vector<std::string> rows = pane.rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_NE(rows[0].find(title), std::string::npos) << rows[0];
    EXPECT_EQ(rows[1].size(), 79u);
    EXPECT_EQ(rows[2], "RANDOMIZING, please wait...");
    EXPECT_EQ(rows[3], "RANDOMIZATION complete");
    for (std::size_t row = 4; row < rows.size(); ++row) {
        EXPECT_EQ(rows[row], "") << "row " << row + 1;
    }
    EXPECT_EQ(pane.cursor(), "0 4 1");

    const std::string coloured = pane.rows(true)[0];
    EXPECT_NE(coloured.find("\x1b[92mK"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("\x1b[32mesk"), std::string::npos) << coloured;
    // Clearing the screen kept the user's scrollback.
    EXPECT_NE(pane.history().find("earlier-1\n"), std::string::npos);
    EXPECT_EQ(read_file(folder / "kenemy.bak"), "original\n");
}

TEST_F(ProgramTest, ErrorReportIsFollowedByAFreshLineAndTheSentence)
{
    if (shell_output("tmux -V 2>/dev/null").empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    Pane pane(
        80, 25, "printf 'old text\\n'; " + command("", "/nonexistent-interpreter"), folder / "done", "echo after;");
    ASSERT_TRUE(wait_for(folder / "done"));
    EXPECT_EQ(read_file(folder / "done"), "status=1\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<std::string> rows = pane.rows();
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0], "");
    // The report alone on its row: nothing follows the statement's number.
    const std::string report = "Error 53  at pgm-ctr: ";
    EXPECT_TRUE(rows[1].starts_with(report)) << rows[1];
    EXPECT_EQ(rows[1].find_first_not_of("0123456789", report.size()), std::string::npos) << rows[1];
    // The sentence, wrapped by the terminal, then the shell's own output.
    const std::string sentence = rows[2] + rows[3];
    EXPECT_TRUE(sentence.starts_with("randomizer: the command interpreter that COMSPEC names, \"/nonexistent-"))
        << sentence;
    EXPECT_EQ(rows[4], "after");
    EXPECT_EQ(read_file(folder / "kenemy.dat"), "original\n");
}

TEST_F(ProgramTest, NarrowWindowStillSeesTheWholeRun)
{
    if (shell_output("tmux -V 2>/dev/null").empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    if (!fs::exists(interpreter)) {
        GTEST_SKIP() << interpreter << " is not built";
    }
    Pane pane(40, 25, command("4", interpreter.string()), folder / "done");
    ASSERT_TRUE(wait_for(folder / "done"));
    EXPECT_EQ(read_file(folder / "kenemy.bak"), "original\n");
    // The screen comes as plain text, whose title and rule the window wraps.
    const std::vector<std::string> rows = pane.joined_rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[3], "RANDOMIZATION complete");
    EXPECT_EQ(pane.cursor(), "0 6 1") << "below the completion line; the title and the rule take two rows each";
}

TEST_F(ProgramTest, NoColorKeepsThePlacesWithoutColours)
{
    if (shell_output("tmux -V 2>/dev/null").empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    if (!fs::exists(interpreter)) {
        GTEST_SKIP() << interpreter << " is not built";
    }
    Pane pane(80, 25, command("3", interpreter.string(), "NO_COLOR=1"), folder / "done");
    ASSERT_TRUE(wait_for(folder / "done"));
    const std::vector<std::string> rows = pane.rows(true);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_NE(rows[0].find(title), std::string::npos) << rows[0];
    EXPECT_EQ(rows[0].find('\x1b'), std::string::npos) << rows[0];
    EXPECT_EQ(rows[3], "RANDOMIZATION complete");
}

TEST_F(ProgramTest, DumbTerminalGetsPlainText)
{
    if (shell_output("tmux -V 2>/dev/null").empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    if (!fs::exists(interpreter)) {
        GTEST_SKIP() << interpreter << " is not built";
    }
    Pane pane(80, 25, command("3", interpreter.string(), "TERM=dumb"), folder / "done");
    ASSERT_TRUE(wait_for(folder / "done"));
    const std::vector<std::string> rows = pane.rows(true);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_NE(rows[0].find(title), std::string::npos) << rows[0];
    EXPECT_EQ(rows[3], "RANDOMIZATION complete");
    for (const std::string& row : rows) {
        EXPECT_EQ(row.find('\x1b'), std::string::npos) << row;
    }
    EXPECT_EQ(pane.cursor(), "0 4 1");
}

TEST_F(ProgramTest, PipeGetsPlainTextWithoutEscapes)
{
    if (!fs::exists(interpreter)) {
        GTEST_SKIP() << interpreter << " is not built";
    }
    const std::string text = shell_output(command("2", interpreter.string()));
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    const std::vector<std::string> lines = lines_of(text);
    ASSERT_EQ(lines.size(), 4u) << text;
    EXPECT_NE(lines[0].find(title), std::string::npos) << lines[0];
    EXPECT_EQ(lines[3], "RANDOMIZATION complete");
    EXPECT_EQ(shell_output(command("2", interpreter.string(), "TERM=dumb") + " | od -c | grep -c 033"), "0\n");
}

TEST_F(ProgramTest, ClosedOutputDoesNotStopTheRun)
{
    if (!fs::exists(interpreter)) {
        GTEST_SKIP() << interpreter << " is not built";
    }
    // The lost screen gives status 1, once the work is done.
    EXPECT_EQ(shell_output(command("3", interpreter.string()) + " >&- 2>/dev/null; echo $?"), "1\n");
    EXPECT_EQ(read_file(folder / "kenemy.bak"), "original\n");
    // A reader that has gone away, or not yet (which of the two is up to the
    // scheduler): the writes fail with EPIPE, and no SIGPIPE ends the run.
    const fs::path status = folder / "status";
    shell_output(
        "(" + command("3", interpreter.string()) + " 2>/dev/null; echo $? > '" + status.string() + "') | true");
    EXPECT_THAT(read_file(status), testing::AnyOf("0\n", "1\n"));
    // The second run kept the first run's variant as the backup.
    EXPECT_TRUE(read_file(folder / "kenemy.bak").starts_with("variant ")) << read_file(folder / "kenemy.bak");
}

// The interpreter hides the cursor and turns the colour red, then waits; a
// SIGTERM or SIGQUIT (Ctrl-\\) to the program must give the terminal back and
// end it by that signal.
TEST_F(ProgramTest, TerminationRestoresTheTerminal)
{
    if (shell_output("tmux -V 2>/dev/null").empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const fs::path sleeper = folder / "sleeper";
    std::ofstream(sleeper) << "#!/bin/sh\n"
                              "echo $PPID > '"
                           << (folder / "parent").string()
                           << "'\n"
                              "printf '\\033[?25l\\033[31m'\n"
                              "exec sleep 30\n";
    fs::permissions(sleeper, fs::perms::owner_all);
    for (const int signal_number : { SIGTERM, SIGQUIT }) {
        fs::remove(folder / "parent");
        fs::remove(folder / "done");
        // SIGQUIT dumps core by default: no core file in the game folder.
        Pane pane(80, 25, "ulimit -c 0; " + command("3", sleeper.string()), folder / "done", "echo after;");
        ASSERT_TRUE(wait_for(folder / "parent"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const pid_t parent = std::stoi(read_file(folder / "parent"));
        ASSERT_EQ(::kill(parent, signal_number), 0);
        ASSERT_TRUE(wait_for(folder / "done"));
        EXPECT_EQ(read_file(folder / "done"), "status=" + std::to_string(128 + signal_number) + "\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(pane.cursor().ends_with(" 1")) << signal_number << ": " << pane.cursor();
        bool after_seen = false;
        for (const std::string& row : pane.rows(true)) {
            if (row.find("after") != std::string::npos) {
                after_seen = true;
                EXPECT_EQ(row.find("\x1b[31m"), std::string::npos) << signal_number << ": " << row;
            }
        }
        EXPECT_TRUE(after_seen) << signal_number;
        ::kill(-parent, SIGKILL);
    }
}

}  // namespace
