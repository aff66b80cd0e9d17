/*
 * Each wrapper makes one system call and turns its -1 into a Failure through failed(), which works
 * from errno, so no other call may come between the two.
 */
#include "doscmd/files/status.h"

#include "doscmd/files/file_failure.h"

#include <unistd.h>

namespace doscmd {

Result<struct stat> descriptor_status(const Descriptor& file)
{
    struct stat status { };
    if (fstat(file.number(), &status) == -1) {
        return failed(Access::other);
    }
    return status;
}

Result<Done> check_writable(const char* path)
{
    if (access(path, W_OK) == -1) {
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

bool is_same_file(const struct stat& left, const struct stat& right)
{
    // Inode numbers are unique only within one device, so both must match.
    return left.st_dev == right.st_dev && left.st_ino == right.st_ino;
}

}  // namespace doscmd
