// Renaming a file without ever replacing what is at the new name, on any file
// system: the calls it makes are passed in, so that each way a file system can
// answer them can be tried.
#pragma once

namespace doscmd {

// Each call returns 0, or -1 with errno set, as the system calls do.
struct RenameCalls {
    int (*rename_exclusively)(const char* old_path, const char* new_path);  // fails with EEXIST over an entry
    int (*link)(const char* old_path, const char* new_path);
    int (*unlink)(const char* path);
    int (*look_up)(const char* path);  // 0 when there is an entry at path, even a dangling link
    int (*rename)(const char* old_path, const char* new_path);
};

// renameat2 with RENAME_NOREPLACE, link, unlink, lstat and rename.
extern const RenameCalls system_rename_calls;

// Gives the file at old_path the name new_path, and returns 0, or the errno
// of the failure: EEXIST when something is at new_path.
[[nodiscard]] int exclusive_rename(const char* old_path, const char* new_path, const RenameCalls& calls);

}  // namespace doscmd
