// How the last command line went, as far as the hosted process can tell:
// the core's error numbers alone do not say whether the interpreter ran. Each
// system back-end tells it (os::last_command_outcome, system_upcalls.h).
#pragma once

namespace host {

enum class CommandOutcome {
    none_run,        // no program started yet
    start_refused,   // the program could not be started
    ran,             // it ran and reported no critical error
    critical_error,  // it ran and reported at least one critical error
};

}  // namespace host
