// What doscmd asks the system about files and changes in their modes; each
// failure reported where it is a critical one and given its DOS message.
#pragma once

#include "doscmd/files/descriptor.h"
#include "doscmd/text/result.h"

#include <sys/stat.h>

namespace doscmd {

// A file's permissions with its set-user-ID, set-group-ID and sticky bits.
inline constexpr mode_t kept_permission_bits = 07777;
// Read, write and execute for owner, group and others alone.
inline constexpr mode_t access_permission_bits = 0777;

Result<struct stat> descriptor_status(const Descriptor& file);
Result<Done> check_writable(const char* path);
Result<Done> set_permissions(const Descriptor& file, mode_t permissions);

// Whether two statuses are of one file.
[[nodiscard]] bool is_same_file(const struct stat& left, const struct stat& right);

}  // namespace doscmd
