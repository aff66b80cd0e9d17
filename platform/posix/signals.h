// Signals that concern the terminal, and the state their handlers need.
//
// A run ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT gives the terminal back
// (colours reset, line wrapping on, cursor shown) and then dies of the same
// signal. Ctrl-Z (SIGTSTP) shows the cursor while the process is stopped;
// SIGCONT hides it again when it was hidden. SIGPIPE is ignored, so that a
// vanished reader makes writes fail instead of ending the run.
//
// A signal that was ignored when the process started stays ignored, in the
// process and in its children (nohup, or a shell's trap '' INT, protects
// the whole run): no handler is installed over it.
#pragma once

#include <csignal>

namespace host {

// The sequence that gives the terminal back its ordinary modes.
extern const char terminal_restore_sequence[];

// Writes terminal_restore_sequence when the terminal was touched.
// Async-signal-safe.
void restore_terminal();

enum class TerminalSignals { handled, left_alone };

// Ignores SIGPIPE, catches SIGFPE as the divide-error interrupt and, when the
// screen uses escape sequences, the terminal signals above; each one only
// when it is not ignored already.
void install_signal_handlers(TerminalSignals terminal_signals);

// The signals whose disposition install_signal_handlers changed: a child
// program gets these back at their default, and inherits every other one.
const sigset_t& signals_taken_over();

}  // namespace host
