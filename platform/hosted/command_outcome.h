// How the last command line went, as far as the hosted process can tell:
// the core's error numbers alone do not say whether the interpreter ran.
#pragma once

#include <optional>

namespace host {

enum class CommandOutcome {
    none_run,        // no program started yet
    start_refused,   // the program could not be started
    ran,             // it ran and reported no critical error
    critical_error,  // it ran and reported at least one critical error
};

// How the last command line went, and the exit status of the last program
// that ran (nothing when none ran, or a signal or an exception ended it):
// each hosted back-end defines them beside its start of a child program
// (execute.cpp).
CommandOutcome last_command_outcome();
std::optional<int> last_command_exit_status();

}  // namespace host
