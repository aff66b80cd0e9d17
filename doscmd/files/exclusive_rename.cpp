// The ways tried, in order:
//
//   1. renameat2 with RENAME_NOREPLACE, which the kernel carries out at once;
//   2. where the file system does not offer that, a second link under the new
//      name (which fails when the name is taken) and the removal of the old,
//      with the ending signals held from the one to the other;
//   3. where it has no links either (some FUSE file systems), a plain rename,
//      but only once a look-up right before it found nothing at the new name.
//
// The third way leaves a moment between the look-up and the rename in which
// another process could create the new name, which the rename would then
// replace; doscmd takes that chance only where the file system leaves no
// other way, and refuses when the look-up cannot tell that the name is free.
#include "doscmd/files/exclusive_rename.h"

#include "doscmd/files/linux_calls.h"
#include "doscmd/files/signals.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace doscmd {
namespace {

int look_up_entry(const char* path)
{
    struct stat status { };
    return lstat(path, &status);
}

// The answers of renameat2 on a file system that cannot rename without replacing.
bool lacks_exclusive_rename(int error_number)
{
    return error_number == EINVAL || error_number == ENOSYS || error_number == EOPNOTSUPP;
}

// The answers of link on a file system, or for a file, that cannot have a second link.
bool lacks_links(int error_number)
{
    return error_number == EPERM || error_number == EXDEV || error_number == ENOSYS || error_number == EOPNOTSUPP
        || error_number == EMLINK;
}

int checked_rename(const char* old_path, const char* new_path, const RenameCalls& calls)
{
    if (calls.look_up(new_path) == 0) {
        return EEXIST;
    }
    if (errno != ENOENT) {
        return errno;
    }
    return calls.rename(old_path, new_path) == 0 ? 0 : errno;
}

// The second name and the removal of the first, with the ending signals held
// between them, so that an interrupt never leaves the file under both names;
// when the first cannot be removed, the second goes again and the file keeps
// its old name alone.
int renamed_by_link(const char* old_path, const char* new_path, const RenameCalls& calls)
{
    const EndingSignalsHeld held;
    if (calls.link(old_path, new_path) != 0) {
        return errno;
    }
    if (calls.unlink(old_path) == 0) {
        return 0;
    }
    const int error_number = errno;
    static_cast<void>(calls.unlink(new_path));
    return error_number;
}

}  // namespace

const RenameCalls system_rename_calls = {
    rename_exclusively_in_kernel,
    link,
    unlink,
    look_up_entry,
    rename,
};

int exclusive_rename(const char* old_path, const char* new_path, const RenameCalls& calls)
{
    if (calls.rename_exclusively(old_path, new_path) == 0) {
        return 0;
    }
    if (!lacks_exclusive_rename(errno)) {
        return errno;
    }
    const int error_number = renamed_by_link(old_path, new_path, calls);
    if (!lacks_links(error_number)) {
        return error_number;
    }
    return checked_rename(old_path, new_path, calls);
}

}  // namespace doscmd
