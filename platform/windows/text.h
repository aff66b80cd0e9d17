// Windows speaks UTF-16; the core speaks bytes. These convert between the
// two.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Each UTF-16 unit below 80h as its byte, every other character as '?'
// (a surrogate pair as one '?').
std::string ascii_of(std::wstring_view text);

// An entry "name=value" of the Windows environment as DOS keeps it: in
// ASCII, the name in capitals (Windows's names ignore case, DOS's SET writes
// them in capitals, and the core looks for COMSPEC where Windows writes
// ComSpec). An entry that starts with "=" (a drive's current folder) keeps
// that "=" as part of its name.
std::string dos_environment_entry(std::wstring_view entry);

// Each byte as the character the PC shows for it: ASCII as itself, the
// upper half through the code page 437 table.
std::wstring wide_of(std::string_view text);

}  // namespace host
