// Signals that concern the terminal, and the state their handlers need.
//
// A run ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT gives the terminal back
// (colours reset, line wrapping on, cursor shown) and then dies of the same
// signal. While a child program runs, the signal is first passed on to it
// (a terminal's Ctrl-C has reached it already; a kill of this process alone
// has not), and the run dies only once the child has ended, so that the
// folder's lock covers all of the child's work. Ctrl-Z (SIGTSTP) shows the
// cursor while the process is stopped;
// SIGCONT hides it again when it was hidden. SIGPIPE is ignored, so that a
// vanished reader makes writes fail instead of ending the run.
//
// A signal that was ignored when the process started stays ignored, in the
// process and in its children (nohup, or a shell's trap '' INT, protects
// the whole run): no handler is installed over it.
#pragma once

#include <sys/types.h>

#include <csignal>

namespace host {

// The sequence that gives the terminal back its ordinary modes.
extern const char terminal_restore_sequence[];

// Writes terminal_restore_sequence when the terminal was touched.
// Async-signal-safe.
void restore_terminal();

enum class TerminalSignals { handled, left_alone };

// Ignores SIGPIPE, catches SIGFPE as the divide-error interrupt and the
// ending signals above and, when the screen uses escape sequences, SIGTSTP
// and SIGCONT; each one only when it is not ignored already.
void install_signal_handlers(TerminalSignals terminal_signals);

// The child program that an ending signal is passed on to, from its start
// (noted with every signal held) until it has ended, before it is collected.
void note_running_child(pid_t child);
void forget_running_child();

// Once the child has ended: when an ending signal arrived while it ran,
// gives the terminal back and dies of that signal.
void end_by_deferred_signal();

// The signals whose disposition install_signal_handlers changed: a child
// program gets these back at their default, and inherits every other one.
const sigset_t& signals_taken_over();

}  // namespace host
