#include "doscmd/files/leftovers.h"

#include "doscmd/files/descriptor.h"
#include "doscmd/files/name_parts.h"
#include "doscmd/files/status.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace doscmd {
namespace {

// The longest part of the destination's name that a temporary name carries:
// the rest of the temporary name is the prefix, a hyphen, one digit and the
// suffix.
constexpr size_t longest_destination_part = NAME_MAX - temporary_prefix.size() - 2 - temporary_suffix.size();

// Whether path is still the name of the file open on descriptor.
bool still_named(int descriptor, const char* path)
{
    struct stat opened { };
    struct stat named { };
    return fstat(descriptor, &opened) == 0 && lstat(path, &named) == 0 && is_same_file(opened, named);
}

bool is_own_regular_file(int descriptor)
{
    struct stat status { };
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid();
}

// The lock is taken only to find out whether a writer holds it, and goes
// with the descriptor; a shared one, which a file opened for reading can
// take on every file system (NFS emulates these locks by byte-range ones).
// While it is held, no writer can hold the file, and no writer removes or
// renames a file it does not hold, so the name stays the file's until it is
// removed here, or by another doscmd that found the same.
void remove_if_left_over(const char* path)
{
    const int descriptor = open_closed_on_exec(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (descriptor == -1) {
        return;
    }
    if (is_own_regular_file(descriptor) && flock(descriptor, LOCK_SH | LOCK_NB) == 0 && still_named(descriptor, path)) {
        static_cast<void>(unlink(path));
    }
    close(descriptor);
}

bool has_no_locks(int error_number)
{
    return error_number == ENOLCK || error_number == EINVAL || error_number == EOPNOTSUPP || error_number == ENOSYS;
}

}  // namespace

Fit put_temporary_slot_path(Text destination_path, unsigned slot, Path& path)
{
    path.clear();
    path.append(folder_of(destination_path));
    path.append(temporary_prefix);
    path.append(last_part_of(destination_path).first(longest_destination_part));
    path.append('-');
    path.append_decimal(slot);
    return path.append(temporary_suffix);
}

void remove_leftover_temporaries(Text destination_path, Path& slot_path)
{
    for (unsigned slot = 1; slot <= temporary_slots; ++slot) {
        if (put_temporary_slot_path(destination_path, slot, slot_path) == Fit::whole) {
            remove_if_left_over(slot_path.c_string());
        }
    }
}

Locking lock_new_temporary(int descriptor, const char* path)
{
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 && !has_no_locks(errno)) {
        return Locking::taken_by_another;
    }
    return still_named(descriptor, path) ? Locking::held : Locking::taken_by_another;
}

void lock_unnamed_temporary(int descriptor)
{
    static_cast<void>(flock(descriptor, LOCK_EX | LOCK_NB));
}

}  // namespace doscmd
