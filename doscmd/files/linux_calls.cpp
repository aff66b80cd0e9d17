/*
 * Wraps Linux calls for a rename that never replaces and for a file that open_unnamed_file creates
 * nameless and name_unnamed_file later links to a path.
 */
#include "doscmd/files/linux_calls.h"

#include "doscmd/text/text_buffer.h"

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
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, old_path, AT_FDCWD, new_path, rename_no_replace));
}

int open_unnamed_file(const char* folder, mode_t permissions)
{
#ifdef O_TMPFILE
    // The naming goes through this folder, so without it the open is refused at once, before
    // anything is written to a file that could not be named.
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
    // Descriptor 5 gives /proc/self/fd/5.
    entry.append_decimal(static_cast<unsigned long>(descriptor));
    return linkat(AT_FDCWD, entry.c_string(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

}  // namespace doscmd
