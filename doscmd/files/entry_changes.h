// The changes that DEL, REN and COPY make to the entries of folders: removing
// and renaming them, each failure reported where it is a critical one and
// given its DOS message.
#pragma once

#include "doscmd/text/result.h"

namespace doscmd {

Result<Done> remove_file(const char* path);
// Renames only when nothing is at new_path; fails with EEXIST otherwise.
Result<Done> rename_without_replacing(const char* old_path, const char* new_path);
Result<Done> rename_replacing(const char* old_path, const char* new_path);

}  // namespace doscmd
