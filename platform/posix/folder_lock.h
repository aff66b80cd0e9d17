// Runs in one game folder take turns: two at once (a launcher started twice)
// would interleave their command lines and could lose the live data.
#pragma once

#include <string>

namespace host {

// How long a run waits for another run in the same folder before it gives
// up: long enough for any run that is working, short enough that a folder
// held for ever (any process that can read the folder can lock it) never
// keeps a launcher waiting in silence.
constexpr int lock_wait_seconds = 60;

enum class LockOutcome {
    held,             // the lock is this process's to its end
    cannot_lock,      // the folder could not be opened, or refused the lock
    held_by_another,  // another process kept it for all of lock_wait_seconds
};

struct FolderLock {
    LockOutcome outcome;
    int error;  // errno of cannot_lock
};

// Takes an exclusive lock on the current folder itself, and keeps it until
// the process ends. No lock file is made. While another process holds it,
// says so at once on standard error and waits at most lock_wait_seconds.
[[nodiscard]] FolderLock lock_game_folder();

// The sentence, without a line end, for a lock that was not taken.
std::string lock_failure_sentence(const FolderLock& lock);

}  // namespace host
