/*
 * Wraps the POSIX file calls so that a failure comes back as a value instead of in errno. A
 * wrapper whose call returns -1 goes straight to failed(), which reads errno, passes it to the
 * critical-error channel and pairs it with a DOS message through file_failure(). Nothing may
 * disturb errno between the call and failed(). Interrupted reads and writes are tried again rather
 * than reported. Opened files travel as Descriptor objects, so an early return closes them.
 */
#include "doscmd/files.h"

#include "doscmd/rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace doscmd {
namespace {

constexpr mode_t new_file_permissions = 0666;

struct MessageRow {
    int error_number;
    std::string_view message;
};

// An errno without a row here gets its message from the access instead: EIO while reading becomes
// "Read fault", and EEXIST from a rename becomes "General failure".
constexpr MessageRow message_table[] = {
    { ENOENT, "File not found" },
    { ENOTDIR, "File not found" },
    { ENAMETOOLONG, "File not found" },
    { EACCES, "Access denied" },
    { EPERM, "Access denied" },
    { EROFS, "Access denied" },
    { EISDIR, "Access denied" },
    { EBUSY, "Access denied" },
    { ETXTBSY, "Access denied" },
    { ENOSPC, "Insufficient disk space" },
    { EFBIG, "Insufficient disk space" },
    { EDQUOT, "Insufficient disk space" },
};

std::string_view fault_message(Access access)
{
    switch (access) {
    case Access::reading:
        return "Read fault";
    case Access::writing:
        return "Write fault";
    case Access::other:
        break;
    }
    return "General failure";
}

// Reports the failure that errno holds and returns its DOS message.
Failure failed(Access access)
{
    const int error_number = errno;
    report_critical_error(error_number, access);
    return file_failure(error_number, access);
}

}  // namespace

Failure file_failure(int error_number, Access access)
{
    for (const MessageRow& row : message_table) {
        if (row.error_number == error_number) {
            return Failure { std::string(row.message), error_number };
        }
    }
    return Failure { std::string(fault_message(access)), error_number };
}

Result<Descriptor> open_file(const std::string& path, int flags, Access access)
{
    // The permissions matter only when flags make open() create the file, and the umask still
    // narrows them.
    const int number = open(path.c_str(), flags | O_CLOEXEC, new_file_permissions);
    if (number == -1) {
        return failed(access);
    }
    return Descriptor(number);
}

// Opening without waiting lets a FIFO that no one writes to be opened and
// refused like any other file that is not a regular one.
Result<Descriptor> open_regular_file(const std::string& path)
{
    Descriptor file = TRY(open_file(path, O_RDONLY | O_NONBLOCK, Access::reading));
    // Asking the open descriptor, not the path, makes the checked file the one that is read, even
    // if the name changes hands meanwhile.
    const struct stat status = TRY(descriptor_status(file));
    if (!S_ISREG(status.st_mode)) {
        // No call failed here, so errno means nothing and failed() would report a stale value.
        return file_failure(EACCES, Access::reading);
    }
    const int status_flags = fcntl(file.number(), F_GETFL);
    if (status_flags == -1 || fcntl(file.number(), F_SETFL, status_flags & ~O_NONBLOCK) == -1) {
        return failed(Access::reading);
    }
    return file;
}

Result<struct stat> file_status(const std::string& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) == -1) {
        return failed(Access::other);
    }
    return status;
}

Result<struct stat> descriptor_status(const Descriptor& file)
{
    struct stat status { };
    if (fstat(file.number(), &status) == -1) {
        return failed(Access::other);
    }
    return status;
}

Result<std::size_t> read_some(const Descriptor& file, std::span<char> buffer)
{
    for (;;) {
        const ssize_t count = read(file.number(), buffer.data(), buffer.size());
        if (count >= 0) {
            // Zero is no failure: it marks the end of the file when buffer is not empty.
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            return failed(Access::reading);
        }
    }
}

Result<Done> write_all(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor, bytes.data(), bytes.size());
        if (count == -1 && errno == EINTR) {
            continue;
        }
        if (count == -1) {
            return failed(Access::writing);
        }
        // write() may take fewer bytes than offered: of 10 bytes with 4 taken, the next round
        // offers the last 6.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return Done {};
}

Result<Done> sync_and_close(Descriptor& file)
{
    if (fsync(file.number()) == -1) {
        // The descriptor stays with file here, so its destructor still closes it.
        return failed(Access::writing);
    }
    // Released first, so the destructor cannot close the number a second time, even when close()
    // fails.
    if (close(file.release()) == -1) {
        return failed(Access::writing);
    }
    return Done {};
}

Result<Done> check_writable(const std::string& path)
{
    if (access(path.c_str(), W_OK) == -1) {
        return failed(Access::other);
    }
    return Done {};
}

Result<Done> set_permissions(const Descriptor& file, mode_t permissions)
{
    if (fchmod(file.number(), permissions) == -1) {
        return failed(Access::other);
    }
    return Done {};
}

Result<Done> remove_file(const std::string& path)
{
    if (unlink(path.c_str()) == -1) {
        return failed(Access::other);
    }
    return Done {};
}

Result<Done> rename_without_replacing(const std::string& old_path, const std::string& new_path)
{
    const int error_number = doscmd::rename_without_replacing(old_path.c_str(), new_path.c_str(), system_rename_calls);
    if (error_number == 0) {
        return Done {};
    }
    // The number came back as a return value, but failed() takes it from errno.
    errno = error_number;
    return failed(Access::other);
}

Result<Done> rename_replacing(const std::string& old_path, const std::string& new_path)
{
    if (rename(old_path.c_str(), new_path.c_str()) == -1) {
        return failed(Access::other);
    }
    return Done {};
}

}  // namespace doscmd
