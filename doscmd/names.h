// DOS names on a case-sensitive file system: a name finds an existing file
// whatever the case of its letters; a name that finds nothing stays as written.
// As on DOS, the dots and blanks at the end of a name are not part of it.
#pragma once

#include <string>
#include <string_view>

#include "doscmd/result.h"

namespace doscmd {

enum class Kind { missing, file, folder };

struct HostName {
    std::string path;
    Kind kind = Kind::missing;
};

// The host path for a DOS name; both "\" and "/" separate folders.
Result<HostName> find_name(std::string_view dos_name);

// A part of a name without the dots and blanks at its end; ".", ".." and a
// part made of nothing else stay as they are.
std::string_view without_trailing_dots(std::string_view part);

// The folder part of a host path, with its closing "/" ("" for none).
std::string_view folder_of(std::string_view path);
std::string_view last_part_of(std::string_view path);

bool has_folder(std::string_view dos_name);

// NUL and NUL:, in any case, name the null device.
bool is_null_device(std::string_view dos_name);

}  // namespace doscmd
