#include "platform/posix/signals.h"

#include "platform/hosted/output.h"
#include "platform/hosted/vectors.h"
#include "platform/posix/terminal_screen.h"

#include <unistd.h>

#include <cerrno>

namespace host {

const char terminal_restore_sequence[] = "\x1b[0m\x1b[?7h\x1b[?25h";

namespace {

constexpr char wrapping_off[] = "\x1b[?7l";
constexpr char cursor_off[] = "\x1b[?25l";

// Holds only the signals whose action was changed here: become_child resets just these, so one
// ignored from the start stays ignored in the child.
sigset_t taken_over;

static_assert(sizeof(pid_t) <= sizeof(sig_atomic_t), "a child's number is read by the signal handlers");
volatile sig_atomic_t running_child = 0;
volatile sig_atomic_t deferred_signal = 0;

void write_literal(const char* text, std::size_t size_with_zero)
{
    os::write_all(terminal_state.descriptor, text, size_with_zero - 1);
}

// Ends the process by the signal's own default action, as if it had never
// been caught.
void die_of(int signal_number)
{
    struct sigaction action { };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal_number);
    raise(signal_number);
    // Inside its own handler the signal is blocked, so raise only leaves it pending; unblocking it
    // lets the default action happen.
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
}

void on_termination(int signal_number)
{
    if (const pid_t child = running_child; child > 0) {
        // kill can change errno, which the interrupted code may be about to read.
        const int interrupted_errno = errno;
        ::kill(child, signal_number);
        deferred_signal = signal_number;
        errno = interrupted_errno;
        return;
    }
    restore_terminal();
    die_of(signal_number);
}

// Gives signal_number handler and tells the disposition it had before.
struct sigaction install(int signal_number, void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction before { };
    sigaction(signal_number, &action, &before);
    return before;
}

// Gives signal_number its handler (or SIG_IGN) unless it is ignored already,
// in one call where it is not: the disposition before is read as the new
// one is set, and an ignored one is put back at once. The caller holds the
// signals meanwhile, so that none meets a handler it was not meant for.
void take_over(int signal_number, void (*handler)(int))
{
    const struct sigaction before = install(signal_number, handler);
    if (before.sa_handler == SIG_IGN) {
        if (handler != SIG_IGN) {
            sigaction(signal_number, &before, nullptr);
        }
        return;
    }
    sigaddset(&taken_over, signal_number);
}

void on_stop(int signal_number)
{
    if (terminal_state.touched) {
        write_literal(terminal_restore_sequence, sizeof terminal_restore_sequence);
        terminal_state.disturbed = 1;
    }
    die_of(signal_number);
    // Continued: the handler is needed again for the next Ctrl-Z.
    static_cast<void>(install(SIGTSTP, on_stop));
}

void on_continue(int)
{
    // on_stop's restore sequence turned wrapping and the cursor back on; only what the screen had
    // switched off is switched off again.
    if (terminal_state.held) {
        write_literal(wrapping_off, sizeof wrapping_off);
    }
    if (terminal_state.cursor_hidden) {
        write_literal(cursor_off, sizeof cursor_off);
    }
}

void on_arithmetic_fault(int signal_number)
{
    deliver_divide_error();
    restore_terminal();
    die_of(signal_number);
}

}  // namespace

void restore_terminal()
{
    if (terminal_state.touched) {
        write_literal(terminal_restore_sequence, sizeof terminal_restore_sequence);
    }
}

void install_signal_handlers(TerminalSignals terminal_signals)
{
    sigset_t all_signals;
    sigset_t before;
    sigfillset(&all_signals);
    sigprocmask(SIG_SETMASK, &all_signals, &before);
    sigemptyset(&taken_over);
    take_over(SIGPIPE, SIG_IGN);
    take_over(SIGFPE, on_arithmetic_fault);
    for (const int ending : { SIGINT, SIGTERM, SIGHUP, SIGQUIT }) {
        take_over(ending, on_termination);
    }
    if (terminal_signals == TerminalSignals::handled) {
        take_over(SIGTSTP, on_stop);
        take_over(SIGCONT, on_continue);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

const sigset_t& signals_taken_over()
{
    return taken_over;
}

void note_running_child(pid_t child)
{
    // start_child calls this with all signals blocked, so no ending signal can arrive between the
    // child's start and the noting of its number.
    running_child = child;
}

void forget_running_child()
{
    running_child = 0;
}

void end_by_deferred_signal()
{
    if (const int signal_number = deferred_signal; signal_number != 0) {
        restore_terminal();
        die_of(signal_number);
    }
}

}  // namespace host
