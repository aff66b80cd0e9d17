// Runs in one game folder take turns: two at once (a launcher or a shortcut
// started twice) would interleave their command lines and could lose the
// live data. How the lock is taken is each hosted back-end's (a lock on the
// folder itself on POSIX, a named mutex for it on Windows, each in its
// folder_lock.cpp, declared in system_upcalls.h); how long a run waits, what it says and how it stops
// without the lock are the same everywhere.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// How long a run waits for another run in the same folder before it gives
// up: long enough for any run that is working, short enough that a folder
// held for ever (on POSIX any process that can read the folder can lock it)
// never keeps a launcher waiting in silence.
constexpr int lock_wait_seconds = 60;

enum class LockOutcome {
    held,             // the lock is this process's to its end
    cannot_lock,      // the folder (or its lock) could not be had
    held_by_another,  // another process kept it for all of lock_wait_seconds
};

struct FolderLock {
    LockOutcome outcome;
    uint32_t error;  // with cannot_lock, the system's own code (errno, or Windows's)
};

// The bound of the wait, as the sentences give it.
std::string lock_wait_bound();

// The notice that a run waits, on standard error, the moment it begins to.
void say_waiting_for_another_run();

// Ends the process with status 1 and os::lock_failure_sentence, touching
// nothing, unless lock is held: a run that never began its work ends as one
// that ended in an error report.
void stop_unless_locked(const FolderLock& lock);

}  // namespace host
