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

// What the screen has done to the terminal, kept where a handler can read it.
struct TerminalState {
    // Escape sequences have been written: the terminal may need its modes back.
    volatile sig_atomic_t touched = 0;
    // The terminal is in the screen's modes (line wrapping off).
    volatile sig_atomic_t held = 0;
    volatile sig_atomic_t cursor_hidden = 0;
    // Set when something else has used the terminal in between (a stop with
    // Ctrl-Z): colours and the cursor's place are no longer known.
    volatile sig_atomic_t disturbed = 0;
    // Where the screen writes.
    volatile sig_atomic_t descriptor = 1;
};

extern TerminalState terminal_state;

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
