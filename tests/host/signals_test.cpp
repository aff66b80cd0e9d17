// Signals while the screen holds the terminal, and the integer divide fault,
// each in a child process of the test.
#include "platform/hosted/vectors.h"
#include "platform/machine.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal_screen.h"
#include "tests/support/core_stand_ins.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

// A child that holds the terminal (cursor hidden, one cell written) on the
// write end of a pipe; the parent reads what reaches the "terminal".
class HeldTerminal {
public:
    HeldTerminal()
    {
        if (::pipe(ends_) != 0) {
            ADD_FAILURE() << "pipe";
        }
    }
    ~HeldTerminal() { ::close(ends_[0]); }

    // Runs body in a child whose screen is held, with the signals given
    // ignored before the handlers are installed; returns in the parent.
    template <typename Body> void start(Body body, std::initializer_list<int> ignored_at_start = {})
    {
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ends_[0]);
            // A signal that dumps core must leave no core file behind.
            const rlimit no_core {};
            ::setrlimit(RLIMIT_CORE, &no_core);
            for (const int signal_number : ignored_at_start) {
                std::signal(signal_number, SIG_IGN);
            }
            // A process group of its own, with its parent outside it, so that
            // the system does not discard a stop signal.
            ::setpgid(0, 0);
            host::start_screen(host::Presentation::colour, host::OutputKind::terminal, ends_[1]);
            host::install_signal_handlers(host::TerminalSignals::handled);
            host::screen().set_cursor_shape(0x2607);
            host::screen().store(host::colour_text_segment, 0, 0x0A00 | 'K');
            host::screen().place_cursor(0, 0, 1);
            body();
            ::_exit(0);
        }
        ::close(ends_[1]);
    }

    // What the child has written so far, waiting for at least one byte or
    // the end of the pipe.
    std::string read_some()
    {
        char buffer[512];
        const ssize_t got = ::read(ends_[0], buffer, sizeof buffer);
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    }

    std::string read_all()
    {
        std::string text;
        for (std::string piece = read_some(); !piece.empty(); piece = read_some()) {
            text += piece;
        }
        return text;
    }

    int wait(int options = 0)
    {
        int status = 0;
        ::waitpid(child_, &status, options);
        return status;
    }

    pid_t child() const { return child_; }

private:
    int ends_[2] = { -1, -1 };
    pid_t child_ = -1;
};

TEST(TerminalSignals, EndingSignalsRestoreTheTerminalAndStillEndTheRun)
{
    for (const int signal_number : { SIGINT, SIGTERM, SIGHUP, SIGQUIT }) {
        HeldTerminal terminal;
        terminal.start([signal_number] { ::raise(signal_number); });
        const std::string written = terminal.read_all();
        const int status = terminal.wait();
        EXPECT_TRUE(written.ends_with(host::terminal_restore_sequence)) << signal_number;
        ASSERT_TRUE(WIFSIGNALED(status)) << signal_number;
        EXPECT_EQ(WTERMSIG(status), signal_number);
    }
}

TEST(TerminalSignals, SignalsIgnoredAtStartStayIgnored)
{
    constexpr int taken_over_status = 3;
    for (const int signal_number : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP }) {
        HeldTerminal terminal;
        terminal.start(
            [signal_number] {
                ::raise(signal_number);
                if (sigismember(&host::signals_taken_over(), signal_number)) {
                    ::_exit(taken_over_status);
                }
                host::screen().finish();
            },
            { signal_number });
        const std::string written = terminal.read_all();
        const int status = terminal.wait(WUNTRACED);
        ASSERT_TRUE(WIFEXITED(status)) << signal_number;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a child would get it at its default: " << signal_number;
        EXPECT_TRUE(written.ends_with("\x1b[1;2H\x1b[?25h")) << "the run went on to its end: " << signal_number;
    }
}

TEST(TerminalSignals, StopShowsTheCursorAndContinueHidesItAgain)
{
    HeldTerminal terminal;
    terminal.start([] {
        ::raise(SIGTSTP);
        host::screen().store(host::colour_text_segment, 2, 0x0A00 | 'L');
        host::screen().finish();
    });
    const int stopped = terminal.wait(WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(stopped));
    EXPECT_TRUE(terminal.read_some().ends_with("\x1b[1;2H\x1b[0m\x1b[?7h\x1b[?25h"));
    ::kill(terminal.child(), SIGCONT);
    // Once continued, the screen no longer trusts the terminal's cursor and
    // colours: the next cell is placed and coloured afresh.
    EXPECT_EQ(terminal.read_all(),
        "\x1b[?7l\x1b[?25l"
        "\x1b[1;2H\x1b[0;92;40mL"
        "\x1b[0m\x1b[?7h\x1b[1;2H\x1b[?25h");
    const int status = terminal.wait();
    EXPECT_TRUE(WIFEXITED(status));
}

// A real divide fault, which the sanitizer must not catch first.
[[gnu::no_sanitize_undefined]] void divide_by(int divisor)
{
    volatile int dividend = 7;
    volatile int by = divisor;
    volatile int quotient = dividend / by;
    static_cast<void>(quotient);
}

TEST(DivideFault, ReachesTheDivideErrorHandlerWhenVector0IsOurs)
{
    host::start_screen(host::Presentation::plain_text, host::OutputKind::other, STDERR_FILENO);
    EXPECT_EXIT(
        {
            host::install_signal_handlers(host::TerminalSignals::left_alone);
            platform::write_vector(0, platform::handler_address(platform::Handler::divide_error));
            divide_by(0);
        },
        testing::ExitedWithCode(stand_ins::divide_error_exit_status), "");
    EXPECT_EXIT(
        {
            host::install_signal_handlers(host::TerminalSignals::left_alone);
            platform::write_vector(0, platform::far_address(host::system_handler_segment, 0));
            divide_by(0);
        },
        testing::KilledBySignal(SIGFPE), "");
}

}  // namespace
