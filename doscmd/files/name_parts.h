// The parts of names and paths, read without looking at any file.
#pragma once

#include "doscmd/text/text.h"

namespace doscmd {

inline constexpr char host_separator = '/';
inline constexpr char dos_separator = '\\';
// Both separate the folders of a DOS name.
inline constexpr Text dos_separators = "/\\";

// A part of a name without the dots and blanks at its end; ".", ".." and a
// part made of nothing else stay as they are.
Text without_trailing_dots(Text part);

// The folder part of a host path, with its closing "/" (nothing for none).
Text folder_of(Text path);
Text last_part_of(Text path);

bool has_folder(Text dos_name);

}  // namespace doscmd
