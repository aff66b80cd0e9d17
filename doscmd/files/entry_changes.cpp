/*
 * Removes and renames folder entries, turning a failed call into a Failure through failed(), which
 * reads errno and so must run before anything else changes it.
 */
#include "doscmd/files/entry_changes.h"

#include "doscmd/files/exclusive_rename.h"
#include "doscmd/files/file_failure.h"

#include <errno.h>
#include <stdio.h>
#include <unistd.h>

namespace doscmd {

Result<Done> remove_file(const char* path)
{
    if (unlink(path) == -1) {
        return failed(Access::other);
    }
    return Done {};
}

Result<Done> rename_without_replacing(const char* old_path, const char* new_path)
{
    const int error_number = exclusive_rename(old_path, new_path, system_rename_calls);
    if (error_number == 0) {
        return Done {};
    }
    // exclusive_rename() returns its error number, so errno is set from it for failed() to read.
    errno = error_number;
    return failed(Access::other);
}

Result<Done> rename_replacing(const char* old_path, const char* new_path)
{
    if (rename(old_path, new_path) == -1) {
        return failed(Access::other);
    }
    return Done {};
}

}  // namespace doscmd
