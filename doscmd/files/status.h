// What doscmd asks the system about files and changes in their modes; each
// failure reported where it is a critical one and given its DOS message.
#pragma once

#include "doscmd/files/descriptor.h"
#include "doscmd/text/result.h"

#include <sys/stat.h>

namespace doscmd {

Result<struct stat> file_status(const char* path);
Result<struct stat> descriptor_status(const Descriptor& file);
Result<Done> check_writable(const char* path);
Result<Done> set_permissions(const Descriptor& file, mode_t permissions);

}  // namespace doscmd
