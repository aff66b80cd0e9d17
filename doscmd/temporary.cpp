#include "doscmd/temporary.h"

#include "doscmd/entries.h"
#include "doscmd/file_failure.h"
#include "doscmd/leftovers.h"
#include "doscmd/name_parts.h"
#include "doscmd/open.h"
#include "doscmd/signals.h"
#include "doscmd/transfer.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace doscmd {
namespace {

constexpr int temporary_name_attempts = 100;
constexpr mode_t new_file_permissions = 0666;
constexpr Text open_descriptors = "/proc/self/fd/";

// Counts the temporary files of this process, so that each has a name of its own.
unsigned temporary_serial = 0;

// FOLDER.doscmd-PID-SERIAL.tmp
Path temporary_path(Text folder)
{
    Path path = joined(folder, temporary_prefix);
    path.append_decimal(static_cast<unsigned long>(getpid()));
    path.append('-');
    path.append_decimal(++temporary_serial);
    path.append(temporary_suffix);
    return path;
}

// Creates the file exclusively and never through a link, with its path
// recorded first, so that an ending signal always finds it.
Result<Descriptor> create_recorded(const Path& path)
{
    const EndingSignalsHeld held;
    if (record_temporary(path.text()) == Recorded::too_long) {
        return file_failure(ENAMETOOLONG, Access::writing);
    }
    auto file = open_file(path.c_string(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, Access::writing);
    if (!file.ok()) {
        forget_temporary();
    }
    return file;
}

Result<Temporary> create_named(Text folder)
{
    for (int attempt = 0;; ++attempt) {
        Path path = temporary_path(folder);
        auto file = create_recorded(path);
        if (file.ok()) {
            return Temporary { Naming::named, path, file.take() };
        }
        if (file.failure().error_number != EEXIST || attempt == temporary_name_attempts) {
            return file.failure();
        }
    }
}

// A file in folder that has no name: O_TMPFILE, on Linux 3.11 and later, on
// the file systems that offer it, and named through /proc/self/fd (see
// give_name). Another POSIX system has no file that can be named once it is
// written, and would make the named file at once. -1 with errno set
// otherwise.
int open_unnamed_file(Text folder)
{
#ifdef O_TMPFILE
    if (access(open_descriptors.data(), X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const Path folder_path = path_of(folder.empty() ? Text(".") : folder);
    return open(folder_path.c_string(), O_RDWR | O_TMPFILE | O_CLOEXEC, new_file_permissions);
#else
    static_cast<void>(folder);
    errno = EOPNOTSUPP;
    return -1;
#endif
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

// Gives the unnamed file a name, which fails with EEXIST where something is:
// linkat of its entry in /proc/self/fd, following that link (Linux; see
// open_unnamed_file).
int give_name(const Descriptor& file, const char* path)
{
    Path entry = path_of(open_descriptors);
    entry.append_decimal(static_cast<unsigned long>(file.number()));
    return linkat(AT_FDCWD, entry.c_string(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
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
// is there.
Result<Done> settle_named(Temporary& temporary, const Result<Done>& filled, const char* destination_path)
{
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

// Over an existing destination (or one that came meanwhile) the unnamed file
// passes through a name of the pattern of leftovers: a rename is the one
// call that replaces a file, and a link never does.
Result<Done> name_over_existing(Temporary& temporary, const char* destination_path)
{
    if (record_temporary(temporary.path.text()) == Recorded::too_long) {
        return file_failure(ENAMETOOLONG, Access::writing);
    }
    if (const int error_number = give_name(temporary.file, temporary.path.c_string()); error_number != 0) {
        forget_temporary();
        return failure_of(error_number);
    }
    Result<Done> settled = rename_replacing(temporary.path.c_string(), destination_path);
    if (!settled.ok()) {
        static_cast<void>(remove_file(temporary.path.c_string()));
    }
    forget_temporary();
    return settled;
}

// Where the unnamed file can be given no name, its bytes go into a named
// file after all, which then takes the destination's name; the ending
// signals wait meanwhile, as they do for every settling.
Result<Done> name_by_copying(Temporary& unnamed, const char* destination_path)
{
    if (lseek(unnamed.file.number(), 0, SEEK_SET) != 0) {
        return failed(Access::reading);
    }
    Temporary named = TRY(create_named(folder_of(unnamed.path.text())));
    Result<Done> filled = copy_all(unnamed.file, named.file.number());
    if (filled.ok()) {
        filled = flush_to_disk(named.file);
    }
    return settle_named(named, filled, destination_path);
}

// The file descriptor is closed only once the file has its name; closing a
// file that fsync has put on the disk reports nothing more on a local file
// system.
Result<Done> settle_unnamed(Temporary& temporary, const Result<Done>& filled, const char* destination_path)
{
    if (!filled.ok()) {
        return filled;
    }
    const int error_number = give_name(temporary.file, destination_path);
    Result<Done> settled = Done {};
    if (error_number == EEXIST) {
        settled = name_over_existing(temporary, destination_path);
    } else if (lacks_links(error_number)) {
        settled = name_by_copying(temporary, destination_path);
    } else if (error_number != 0) {
        settled = failure_of(error_number);
    }
    static_cast<void>(close(temporary.file.release()));
    return settled;
}

}  // namespace

Result<Temporary> create_temporary(Text folder)
{
    catch_ending_signals();
    const Path folder_path = path_of(folder);
    remove_leftover_temporaries(folder_path.c_string());
    const int unnamed = open_unnamed_file(folder);
    if (unnamed >= 0) {
        return Temporary { Naming::unnamed, temporary_path(folder), Descriptor(unnamed) };
    }
    if (!lacks_unnamed_files(errno)) {
        return failed(Access::writing);
    }
    return create_named(folder);
}

Result<Done> settle(Temporary& temporary, const Result<Done>& filled, const char* destination_path)
{
    const EndingSignalsHeld held;
    if (temporary.naming == Naming::unnamed) {
        return settle_unnamed(temporary, filled, destination_path);
    }
    return settle_named(temporary, filled, destination_path);
}

}  // namespace doscmd
