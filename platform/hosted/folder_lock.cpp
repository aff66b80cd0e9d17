/*
 * Says on standard error that a run waits for the folder lock, and ends the process when the lock
 * was not obtained.
 */
#include "platform/hosted/folder_lock.h"

#include "platform/hosted/output.h"

#include <cstdlib>

namespace host {
namespace {

constexpr int lock_refused_status = 1;

}  // namespace

std::string lock_wait_bound()
{
    return std::to_string(lock_wait_seconds) + " seconds";
}

void say_waiting_for_another_run()
{
    say_on_standard_error(
        "randomizer: waiting for another run in this folder to end (at most " + lock_wait_bound() + ")\n");
}

void stop_unless_locked(const FolderLock& lock)
{
    // cannot_lock and held_by_another stop the run alike, with the same status.
    if (lock.outcome != LockOutcome::held) {
        say_on_standard_error(os::lock_failure_sentence(lock) + "\n");
        std::exit(lock_refused_status);
    }
}

}  // namespace host
