// File operations as doscmd needs them: each failure reports a critical error
// where it is one and comes back with the DOS message for it.
#pragma once

#include "doscmd/critical.h"
#include "doscmd/descriptor.h"
#include "doscmd/result.h"

#include <sys/stat.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace doscmd {

// The failure of an operation that ended with error_number.
Failure file_failure(int error_number, Access access);

Result<Descriptor> open_file(const std::string& path, int flags, Access access);
// Opens a regular file for reading; any other file (a FIFO, a device, a
// folder) is refused with "Access denied" before anything is read from it.
Result<Descriptor> open_regular_file(const std::string& path);
Result<struct stat> file_status(const std::string& path);
Result<struct stat> descriptor_status(const Descriptor& file);
Result<std::size_t> read_some(const Descriptor& file, std::span<char> buffer);
Result<Done> write_all(int descriptor, std::string_view bytes);
// Flushes a written file to the disk and closes it.
Result<Done> sync_and_close(Descriptor& file);
Result<Done> check_writable(const std::string& path);
Result<Done> set_permissions(const Descriptor& file, mode_t permissions);
Result<Done> remove_file(const std::string& path);
// Renames only when nothing is at new_path; fails with EEXIST otherwise.
Result<Done> rename_without_replacing(const std::string& old_path, const std::string& new_path);
Result<Done> rename_replacing(const std::string& old_path, const std::string& new_path);

}  // namespace doscmd
