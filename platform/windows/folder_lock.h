// Runs in one game folder take turns: two at once (a shortcut started twice)
// would interleave their command lines and could lose the live data.
#pragma once

#include <string>

namespace host {

// How long a run waits for another run in the same folder before it gives
// up, so that a lock held for ever never keeps a shortcut waiting in silence.
constexpr unsigned long lock_wait_milliseconds = 60'000;

enum class LockOutcome {
    held,             // the lock is this process's to its end
    cannot_lock,      // the folder's path or the lock could not be had
    held_by_another,  // another run kept it for all of the wait
};

struct FolderLock {
    LockOutcome outcome;
    unsigned long error;  // Windows's error code of cannot_lock
};

// Takes the lock that stands for the current folder and keeps it until the
// process ends. No lock file is made. While another run holds it, says so at
// once on standard error and waits at most lock_wait_milliseconds.
[[nodiscard]] FolderLock lock_game_folder();

// The sentence, without a line end, for a lock that was not taken.
std::string lock_failure_sentence(const FolderLock& lock);

}  // namespace host
