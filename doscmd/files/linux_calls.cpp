#include "doscmd/files/linux_calls.h"

#include "doscmd/text/text_buffer.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace doscmd {
namespace {

// RENAME_NOREPLACE of renameat2, called through syscall, which every C
// library offers.
constexpr unsigned rename_no_replace = 1U << 0;

constexpr Text open_descriptors = "/proc/self/fd/";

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
    if (access(open_descriptors.data(), X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return open(folder, O_RDWR | O_TMPFILE | O_CLOEXEC, permissions);
#else
    static_cast<void>(folder);
    static_cast<void>(permissions);
    errno = EOPNOTSUPP;
    return -1;
#endif
}

int name_unnamed_file(int descriptor, const char* path)
{
    TextBuffer<PATH_MAX> entry;
    entry.append(open_descriptors);
    entry.append_decimal(static_cast<unsigned long>(descriptor));
    return linkat(AT_FDCWD, entry.c_string(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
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
