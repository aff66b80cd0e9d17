#include "platform/hosted/folder_lock.h"

#include "platform/hosted/system_upcalls.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace host {
namespace {

constexpr long poll_interval_nanoseconds = 100'000'000;

double monotonic_seconds()
{
    struct timespec now { };
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void pause_between_tries()
{
    const struct timespec interval {
        0, poll_interval_nanoseconds
    };
    ::nanosleep(&interval, nullptr);
}

// 0 once locked, EWOULDBLOCK while another process holds the lock, or the
// errno of a refusal.
int try_lock(int folder)
{
    while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Tries again every tenth of a second, going by the monotonic clock, so
// that the wait ends on time whatever happens to the time of day, and at
// most as many times as tenths fit in the bound, so that it ends even where
// the clock stands still (under a frozen faketime).
FolderLock wait_for_lock(int folder)
{
    say_waiting_for_another_run();
    const double deadline = monotonic_seconds() + lock_wait_seconds;
    const long tries = lock_wait_seconds * (1'000'000'000 / poll_interval_nanoseconds);
    for (long tried = 0; tried < tries && monotonic_seconds() < deadline; ++tried) {
        pause_between_tries();
        const int error = try_lock(folder);
        if (error == 0) {
            return FolderLock { LockOutcome::held, 0 };
        }
        if (error != EWOULDBLOCK) {
            return FolderLock { LockOutcome::cannot_lock, static_cast<uint32_t>(error) };
        }
    }
    return FolderLock { LockOutcome::held_by_another, 0 };
}

}  // namespace

// The descriptor stays open, and the lock held, to the end of the process.
// It is not closed on exec: each command interpreter inherits it, and with
// it the lock (which belongs to the open folder, not to one process), so
// that the lock ends with the last process of the run that may still change
// the folder, an interpreter that outlives a killed run and anything it
// leaves behind included.
FolderLock os::lock_game_folder()
{
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
    if (folder < 0) {
        return FolderLock { LockOutcome::cannot_lock, static_cast<uint32_t>(errno) };
    }
    const int error = try_lock(folder);
    if (error == 0) {
        return FolderLock { LockOutcome::held, 0 };
    }
    if (error != EWOULDBLOCK) {
        return FolderLock { LockOutcome::cannot_lock, static_cast<uint32_t>(error) };
    }
    return wait_for_lock(folder);
}

std::string os::lock_failure_sentence(const FolderLock& lock)
{
    if (lock.outcome == LockOutcome::held_by_another) {
        return "randomizer: another process has held this folder's lock for " + lock_wait_bound()
            + ", so nothing was touched; let the other run end (or end the program that holds the folder locked) "
              "and run randomizer again";
    }
    if (lock.error == EACCES || lock.error == EPERM) {
        return std::string("randomizer: the game folder could not be opened to lock it (")
            + std::strerror(static_cast<int>(lock.error))
            + "), so nothing was touched: without the lock another run could work in it at the same time; "
              "allow yourself to read the folder (chmod u+r .) and run randomizer again";
    }
    return std::string("randomizer: the game folder could not be locked (")
        + std::strerror(static_cast<int>(lock.error))
        + "), so nothing was touched: without the lock another run could work in it at the same time";
}

}  // namespace host
