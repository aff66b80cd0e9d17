// Starting real child programs through dos_execute: refused starts, what the
// child receives, and the critical-error channel.
#include "platform/hosted/dos.h"
#include "platform/hosted/vectors.h"
#include "platform/machine.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal_screen.h"
#include "tests/host/output_capture.h"
#include "tests/support/core_stand_ins.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Builds the argument text as DOS lays it out: a count byte, the characters, then a carriage
// return that the count leaves out, here followed by a zero. "rem" becomes 6, "/C rem", 0x0D, 0,
// and an empty text becomes 0, 0x0D, 0. The count is one byte, so with "/C " in front the text may
// have at most 252 characters.
std::vector<uint8_t> argument_block(const std::string& text)
{
    const std::string characters = text.empty() ? text : "/C " + text;
    std::vector<uint8_t> block(1, static_cast<uint8_t>(characters.size()));
    for (const char c : characters) {
        block.push_back(static_cast<uint8_t>(c));
    }
    block.push_back(0x0D);
    block.push_back(0);
    return block;
}

class ExecuteTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/host-execute-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::permissions(folder,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                | fs::perms::others_exec);
        host::start_screen(host::Presentation::plain_text, host::OutputKind::other, output.fd());
        // The descriptor number 99 is a stale value planted here, so that a test can see it
        // replaced for the child. MARK shows that other variables pass through unchanged.
        host::set_environment({ "PATH=/usr/bin:/bin", "DOSCMD_CRITICAL_FD=99", "MARK=kept" });
        platform::write_vector(0x24, platform::handler_address(platform::Handler::critical_error));
        stand_ins::critical_errors.clear();
    }

    void TearDown() override
    {
        // Signal settings belong to the process and outlast a test. Left in place, an ignored
        // signal would be taken for one ignored at the program's start by the next test that
        // installs the handlers.
        for (const int signal_number :
            { SIGPIPE, SIGFPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGXFSZ }) {
            std::signal(signal_number, SIG_DFL);
        }
        platform::write_vector(0x24, platform::far_address(host::system_handler_segment, 0x24 * 4));
        fs::remove_all(folder);
    }

    std::string file(const std::string& name, const std::string& content, fs::perms mode = fs::perms::owner_all)
    {
        const fs::path path = folder / name;
        // The stream closes at the end of this statement, which must come before the file is run:
        // Linux refuses to execute a file that is still open for writing.
        std::ofstream(path) << content;
        fs::permissions(path, mode);
        return path.string();
    }

    // A file that does not exist reads as an empty text, so a child that wrote nothing shows up as
    // a failed comparison.
    std::string read(const std::string& name)
    {
        std::ifstream in(folder / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    uint16_t execute(const std::string& path, const std::string& command = "rem")
    {
        // The block is a temporary that lives until the end of this full expression, and so for
        // the whole call.
        return platform::dos_execute(path.c_str(), argument_block(command).data());
    }

    // The standard signals (1 to 31) that a child started now finds ignored,
    // as bits 0 to 30, from its /proc/self/status.
    uint64_t ignored_in_child()
    {
        // $$ is the shell's own process, so the mask is that of the child as started and not that
        // of grep. The script finds the folder through $0, as its output must land where read
        // looks for it.
        const std::string program = file("signal-reporter",
            "#!/bin/sh\n"
            "grep SigIgn /proc/$$/status > \"$(dirname \"$0\")/signals\"\n");
        if (execute(program) != 0) {
            // All 64 bits set cannot be a real answer, since those are cut to 31 bits, so a failed
            // report never passes for a valid mask.
            return ~uint64_t { 0 };
        }
        const std::string ignored = read("signals");
        if (!ignored.starts_with("SigIgn:\t")) {
            return ~uint64_t { 0 };
        }
        // The label and its tab take 8 characters; the rest is a hexadecimal mask in which signal
        // n is bit n - 1.
        return std::stoull(ignored.substr(8), nullptr, 16) & standard_signals;
    }

    // The C library keeps two real-time signals of its own out of reach.
    static constexpr uint64_t standard_signals = 0x7FFFFFFF;

    fs::path folder;
    OutputCapture output;
};

TEST_F(ExecuteTest, RefusedStartsGiveDosErrorCodes)
{
    const std::string plain_file
        = file("data.txt", "not a program\n", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const std::string no_format = file("garbage", "\x01\x02 not a program\n");
    // The results are DOS's codes: 2 for a missing file, 3 for a missing folder or a file used as
    // one, 5 for something that may not be run, and 11 for a file in no format that can be run.
    EXPECT_EQ(execute((folder / "missing").string()), 2);
    EXPECT_EQ(execute((folder / "no-folder" / "doscmd").string()), 3);
    EXPECT_EQ(execute(plain_file + "/doscmd"), 3);
    // Without an execute bit not even root may run a file.
    EXPECT_EQ(execute(plain_file), 5);
    EXPECT_EQ(execute(folder.string()), 5);
    EXPECT_EQ(execute(no_format), 11);
}

TEST_F(ExecuteTest, ChildGetsSlashCTheTextAndTheEnvironment)
{
    // The program itself ignores SIGPIPE; its children must not.
    host::install_signal_handlers(host::TerminalSignals::left_alone);
    const std::string program = file("interpreter",
        "#!/bin/sh\n"
        "printf '%s|%s|%s|%s\\n' \"$0\" \"$#\" \"$1\" \"$2\" > \"$(dirname \"$0\")/arguments\"\n"
        "env | grep -e MARK -e DOSCMD_CRITICAL_FD | sort > \"$(dirname \"$0\")/environment\"\n"
        "[ -w /proc/$$/fd/$DOSCMD_CRITICAL_FD ] && echo open > \"$(dirname \"$0\")/channel\"\n");
    // The text holds blanks and a redirection, yet must arrive as one argument. The count of 2 in
    // the report proves that nothing on the way split or interpreted it.
    EXPECT_EQ(execute(program, "copy kenemy.1 kenemy.dat >nul"), 0);
    EXPECT_EQ(read("arguments"), program + "|2|/C|copy kenemy.1 kenemy.dat >nul\n");
    const std::string environment = read("environment");
    EXPECT_TRUE(environment.starts_with("DOSCMD_CRITICAL_FD=")) << environment;
    EXPECT_EQ(environment.find("=99"), std::string::npos) << environment;
    EXPECT_NE(environment.find("\nMARK=kept\n"), std::string::npos) << environment;
    // The script writes this only if the descriptor named in its environment is open for writing
    // in the child, so the number is tested and not merely its presence.
    EXPECT_EQ(read("channel"), "open\n");
    EXPECT_EQ(ignored_in_child(), 0u) << "SIGPIPE, ignored by the program itself, is not passed on";

    // An empty text gives no arguments at all, not even "/C".
    EXPECT_EQ(execute(program, ""), 0);
    EXPECT_EQ(read("arguments"), program + "|0||\n");
}

// nohup, or a shell's trap '', protects the child too: what was ignored
// when the program started, caught by it or not, stays ignored.
TEST_F(ExecuteTest, SignalsIgnoredAtTheProgramsStartStayIgnoredInTheChild)
{
    // Must come before the handlers are installed, which is when the signals already ignored can
    // still be told from those the program sets itself.
    for (const int signal_number : { SIGINT, SIGHUP, SIGXFSZ }) {
        std::signal(signal_number, SIG_IGN);
    }
    host::install_signal_handlers(host::TerminalSignals::handled);
    const auto bit = [](int signal_number) { return uint64_t { 1 } << (signal_number - 1); };
    // On x86-64 Linux these are signals 2, 1 and 25, so bits 1, 0 and 24, together 0x1000003.
    // Equality also rules out any further ignored signal.
    EXPECT_EQ(ignored_in_child(), bit(SIGINT) | bit(SIGHUP) | bit(SIGXFSZ));
}

TEST_F(ExecuteTest, HowTheChildEndsIsNoFailure)
{
    // The result tells only whether the child could be started: exit status 3 and death by SIGKILL
    // both give 0.
    EXPECT_EQ(execute(file("fails", "#!/bin/sh\nexit 3\n")), 0);
    EXPECT_EQ(execute(file("killed", "#!/bin/sh\nkill -KILL $$\n")), 0);
    EXPECT_TRUE(stand_ins::critical_errors.empty());
}

TEST_F(ExecuteTest, CriticalErrorsReachVector24hAfterTheChildEnded)
{
    // Each byte written is one code, in octal here: 2 and 12, then 0 after a pause. The late byte
    // checks that reading goes on until the child has ended, and the zero that it counts as a code
    // and does not end the list.
    const std::string program = file("reporter",
        "#!/bin/sh\n"
        "printf '\\002\\014' >&\"$DOSCMD_CRITICAL_FD\"\n"
        "sleep 0.2\n"
        "printf '\\000' >&\"$DOSCMD_CRITICAL_FD\"\n");
    EXPECT_EQ(execute(program), 0);
    EXPECT_EQ(stand_ins::critical_errors, (std::vector<uint16_t> { 2, 12, 0 }));
}

TEST_F(ExecuteTest, CriticalErrorsGoToTheSystemWhenVector24hIsNotOurs)
{
    // With the vector back at the system's handler, the child's code must not reach the core, and
    // the start still counts as a success.
    platform::write_vector(0x24, platform::far_address(host::system_handler_segment, 0x24 * 4));
    EXPECT_EQ(execute(file("reporter", "#!/bin/sh\nprintf '\\002' >&\"$DOSCMD_CRITICAL_FD\"\n")), 0);
    EXPECT_TRUE(stand_ins::critical_errors.empty());
}

}  // namespace
