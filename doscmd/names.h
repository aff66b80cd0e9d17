// DOS names on a case-sensitive file system: a name finds an existing file
// whatever the case of its letters; a name that finds nothing stays as written.
// As on DOS, the dots and blanks at the end of a name are not part of it, and
// the device names mean devices in every folder.
#pragma once

#include "doscmd/result.h"

#include <string>
#include <string_view>

namespace doscmd {

enum class Kind {
    missing,
    file,  // a file of any type but a folder
    folder,
    dangling_link,       // a symbolic link that leads to nothing
    null_device,         // NUL
    unavailable_device,  // CON, PRN, AUX, COM1 to COM4, LPT1 to LPT3: no device stands behind them
};

// Whether the entry of the name is itself a symbolic link, whatever it leads to.
enum class Entry { plain, symbolic_link };

struct HostName {
    std::string path;
    Kind kind = Kind::missing;
    Entry entry = Entry::plain;
};

// The host path for a DOS name; both "\" and "/" separate folders.
Result<HostName> find_name(std::string_view dos_name);

// The device that the last part of a name means, in any case, with or
// without an extension and a closing ":" (NUL, nul.txt, Com1:), or
// Kind::missing for a name that is no device.
Kind device_kind(std::string_view part);

// A part of a name without the dots and blanks at its end; ".", ".." and a
// part made of nothing else stay as they are.
std::string_view without_trailing_dots(std::string_view part);

bool is_device(Kind kind);

// The folder part of a host path, with its closing "/" ("" for none).
std::string_view folder_of(std::string_view path);
std::string_view last_part_of(std::string_view path);

bool has_folder(std::string_view dos_name);

}  // namespace doscmd
