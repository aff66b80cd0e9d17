#include "doscmd/files/linux_calls.h"

#include "doscmd/files/descriptor.h"
#include "doscmd/text/text_buffer.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace doscmd {
namespace {

// RENAME_NOREPLACE of renameat2, called through syscall, which every C
// library offers.
constexpr unsigned rename_no_replace = 1U << 0;

constexpr Text open_descriptors = "/proc/self/fd/";
// The longest entry of it: its name and the digits of an int.
constexpr size_t descriptor_entry_size = open_descriptors.size() + 10;

// Whether an answer of linkat from /proc/self/fd means that /proc is not
// mounted, looked at only then, so that a copy never asks in vain.
bool lacks_open_descriptors(int error_number)
{
    return error_number == ENOENT && access(open_descriptors.data(), X_OK) != 0;
}

}  // namespace

int rename_exclusively_in_kernel(const char* old_path, const char* new_path)
{
#ifdef SYS_renameat2
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, old_path, AT_FDCWD, new_path, rename_no_replace));
#else
    static_cast<void>(old_path);
    static_cast<void>(new_path);
    static_cast<void>(rename_no_replace);
    errno = ENOSYS;
    return -1;
#endif
}

int open_unnamed_file(const char* folder, mode_t permissions)
{
#ifdef O_TMPFILE
    return open_closed_on_exec(folder, O_RDWR | O_TMPFILE, permissions);
#else
    static_cast<void>(folder);
    static_cast<void>(permissions);
    errno = EOPNOTSUPP;
    return -1;
#endif
}

int name_unnamed_file(int descriptor, const char* path)
{
    TextBuffer<descriptor_entry_size> entry;
    entry.append(open_descriptors);
    entry.append_decimal(static_cast<unsigned long>(descriptor));
    if (linkat(AT_FDCWD, entry.c_string(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    const int error_number = errno;
    return lacks_open_descriptors(error_number) ? EOPNOTSUPP : error_number;
}

int duplicate_closed_on_exec(int descriptor, int lowest)
{
    return static_cast<int>(syscall(SYS_fcntl, descriptor, F_DUPFD_CLOEXEC, lowest));
}

int set_close_on_exec(int descriptor)
{
    return fcntl(descriptor, F_SETFD, FD_CLOEXEC);
}

MediumFault medium_fault_of(int error_number)
{
#ifdef ENOMEDIUM
    if (error_number == ENOMEDIUM) {
        return MediumFault::missing;
    }
#endif
#ifdef EMEDIUMTYPE
    if (error_number == EMEDIUMTYPE) {
        return MediumFault::unknown_type;
    }
#endif
    static_cast<void>(error_number);
    return MediumFault::none;
}

}  // namespace doscmd
