#include "platform/posix/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace host {

// The descriptor stays open, and the lock held, to the end of the process;
// close-on-exec keeps it out of the command interpreter, so that the lock
// ends with the run even when an interpreter outlives it.
void lock_game_folder()
{
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return;
    }
    while (::flock(folder, LOCK_EX) != 0 && errno == EINTR) { }
}

}  // namespace host
