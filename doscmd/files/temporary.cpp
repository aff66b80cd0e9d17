#include "doscmd/files/temporary.h"

#include "doscmd/files/entry_changes.h"
#include "doscmd/files/file_failure.h"
#include "doscmd/files/leftovers.h"
#include "doscmd/files/linux_calls.h"
#include "doscmd/files/name_parts.h"
#include "doscmd/files/open.h"
#include "doscmd/files/signals.h"
#include "doscmd/files/status.h"
#include "doscmd/files/transfer.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace doscmd {
namespace {

// Creates the file exclusively and never through a link, with its path
// recorded first and its lock taken, so that an ending signal always finds
// it and no other doscmd takes it for a leftover; a file that another doscmd
// took for one meanwhile is given up (that doscmd removes it).
Result<Descriptor> create_recorded(const Path& path, mode_t permissions)
{
    const EndingSignalsHeld held;
    catch_ending_signals();
    if (record_temporary(path.text()) == Recorded::too_long) {
        return file_failure(ENAMETOOLONG, Access::writing);
    }
    auto file = open_file(path.c_string(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, Access::writing, permissions);
    if (!file.ok()) {
        forget_temporary();
        return file;
    }
    if (lock_new_temporary(file->number(), path.c_string()) == Locking::taken_by_another) {
        forget_temporary();
        return file_failure(EEXIST, Access::writing);
    }
    return file;
}

// Makes temporary the file of the first of the destination's temporary names
// that is free.
Result<Done> create_named(Text destination_path, mode_t permissions, Temporary& temporary)
{
    temporary.naming = Naming::named;
    temporary.permissions = permissions;
    for (unsigned slot = 1;; ++slot) {
        if (put_temporary_slot_path(destination_path, slot, temporary.path) == Fit::cut) {
            return file_failure(ENAMETOOLONG, Access::writing);
        }
        auto file = create_recorded(temporary.path, permissions);
        if (file.ok()) {
            temporary.file = file.take();
            return Done {};
        }
        if (file.failure().error_number != EEXIST || slot == temporary_slots) {
            return file.failure();
        }
    }
}

// A file in folder that has no name (see linux_calls.h), locked from the
// start, so that the name it may take for a moment is never taken for a
// leftover's; -1 with errno set where there is none. The folder's path is
// put in folder_path.
int open_unnamed_in(Text folder, mode_t permissions, Path& folder_path)
{
    folder_path.clear();
    folder_path.append(folder.empty() ? Text(".") : folder);
    const int descriptor = open_unnamed_file(folder_path.c_string(), permissions);
    if (descriptor >= 0) {
        lock_unnamed_temporary(descriptor);
    }
    return descriptor;
}

// The answers of an open with O_TMPFILE where the kernel or the file system
// has no unnamed files.
bool lacks_unnamed_files(int error_number)
{
    return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL;
}

// The answers of linkat on a file system that cannot give a file a second
// name, or any name after its creation (some FUSE file systems).
bool lacks_links(int error_number)
{
    return error_number == EPERM || error_number == EXDEV || error_number == ENOSYS || error_number == EOPNOTSUPP
        || error_number == EMLINK;
}

// The failure of a call that ended with error_number, reported where it is
// a critical one.
Failure failure_of(int error_number)
{
    errno = error_number;
    return failed(Access::writing);
}

Result<Done> close_file(Descriptor& file)
{
    if (close(file.release()) == -1) {
        return failed(Access::writing);
    }
    return Done {};
}

// A named file takes the destination's name by a rename, which replaces what
// is there. It is closed first, so that a failure the close reports (of a
// network file system) is the copy's; a second descriptor of it keeps its
// lock until it has left its temporary name.
Result<Done> settle_named(Temporary& temporary, const Result<Done>& filled, const char* destination_path)
{
    const Descriptor lock_keeper(duplicate_closed_on_exec(temporary.file.number(), 0));
    Result<Done> settled = filled.ok() ? close_file(temporary.file) : filled;
    if (settled.ok()) {
        settled = rename_replacing(temporary.path.c_string(), destination_path);
    }
    if (!settled.ok()) {
        static_cast<void>(remove_file(temporary.path.c_string()));
    }
    forget_temporary();
    return settled;
}

// Gives the unnamed file the first free one of the destination's temporary
// names, recorded for the ending signals: 0, or the errno of the failure.
int name_temporarily(Temporary& temporary, Text destination_path)
{
    for (unsigned slot = 1; slot <= temporary_slots; ++slot) {
        Path& path = temporary.path;
        if (put_temporary_slot_path(destination_path, slot, path) == Fit::cut
            || record_temporary(path.text()) == Recorded::too_long) {
            return ENAMETOOLONG;
        }
        const int error_number = name_unnamed_file(temporary.file.number(), path.c_string());
        if (error_number == 0) {
            return 0;
        }
        forget_temporary();
        if (error_number != EEXIST) {
            return error_number;
        }
    }
    return EEXIST;
}

// Over an existing destination (or one that came meanwhile) the unnamed file
// passes through one of the destination's temporary names: a rename is the
// one call that replaces a file, and a link never does.
Result<Done> name_over_existing(Temporary& temporary, const char* destination_path)
{
    if (const int error_number = name_temporarily(temporary, destination_path); error_number != 0) {
        return failure_of(error_number);
    }
    Result<Done> settled = rename_replacing(temporary.path.c_string(), destination_path);
    if (!settled.ok()) {
        static_cast<void>(remove_file(temporary.path.c_string()));
    }
    forget_temporary();
    return settled;
}

// Gives file the permissions of model where they differ (an existing
// destination's, which the copy keeps).
Result<Done> take_permissions(const Descriptor& file, const Descriptor& model)
{
    const struct stat wanted = TRY(descriptor_status(model));
    const struct stat current = TRY(descriptor_status(file));
    if ((wanted.st_mode & kept_permission_bits) == (current.st_mode & kept_permission_bits)) {
        return Done {};
    }
    return set_permissions(file, wanted.st_mode & kept_permission_bits);
}

// Where the unnamed file can be given no name, its bytes go into a named
// file after all, which then takes the destination's name.
Result<Done> name_by_copying(Temporary& unnamed, const char* destination_path)
{
    if (lseek(unnamed.file.number(), 0, SEEK_SET) != 0) {
        return failed(Access::reading);
    }
    Temporary named;
    TRY(create_named(destination_path, unnamed.permissions, named));
    Result<Done> filled = copy_all(unnamed.file, named.file.number());
    if (filled.ok()) {
        filled = take_permissions(named.file, unnamed.file);
    }
    if (filled.ok()) {
        filled = flush_to_disk(named.file);
    }
    return settle_named(named, filled, destination_path);
}

// Where the unnamed file cannot take the destination's name at once, it
// passes through a named file, with the ending signals held meanwhile, so
// that the named file and the record of it change together.
Result<Done> name_through_named_file(Temporary& temporary, int error_number, const char* destination_path)
{
    const EndingSignalsHeld held;
    if (error_number == EEXIST) {
        return name_over_existing(temporary, destination_path);
    }
    return name_by_copying(temporary, destination_path);
}

// The file descriptor is closed only once the file has its name; closing a
// file that fsync has put on the disk reports nothing more on a local file
// system. Until it passes through a named file, an ending signal takes the
// file away with doscmd and needs no handler.
Result<Done> settle_unnamed(Temporary& temporary, const Result<Done>& filled, const char* destination_path)
{
    if (!filled.ok()) {
        return filled;
    }
    const int error_number = name_unnamed_file(temporary.file.number(), destination_path);
    Result<Done> settled = Done {};
    if (error_number == EEXIST || lacks_links(error_number)) {
        settled = name_through_named_file(temporary, error_number, destination_path);
    } else if (error_number != 0) {
        settled = failure_of(error_number);
    }
    static_cast<void>(close(temporary.file.release()));
    return settled;
}

}  // namespace

Result<Done> create_temporary(Text destination_path, mode_t permissions, Temporary& temporary)
{
    remove_leftover_temporaries(destination_path, temporary.path);
    const int unnamed = open_unnamed_in(folder_of(destination_path), permissions, temporary.path);
    temporary.path.clear();
    if (unnamed >= 0) {
        temporary.naming = Naming::unnamed;
        temporary.file = Descriptor(unnamed);
        temporary.permissions = permissions;
        return Done {};
    }
    if (!lacks_unnamed_files(errno)) {
        return failed(Access::writing);
    }
    return create_named(destination_path, permissions, temporary);
}

Result<Done> settle(Temporary& temporary, const Result<Done>& filled, const char* destination_path)
{
    if (temporary.naming == Naming::unnamed) {
        return settle_unnamed(temporary, filled, destination_path);
    }
    const EndingSignalsHeld held;
    return settle_named(temporary, filled, destination_path);
}

}  // namespace doscmd
