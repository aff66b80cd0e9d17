// The Windows back-end: the hosted PC (platform/hosted/) as a Windows console
// program. Windows speaks UTF-16; the core speaks bytes. These convert
// between the two.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Each UTF-16 unit below 80h as its byte, every other character as '?'
// (a surrogate pair as one '?').
std::string ascii_of(std::wstring_view text);

// Each byte as the character the PC shows for it: ASCII as itself, the
// upper half through the code page 437 table.
std::wstring wide_of(std::string_view text);

}  // namespace host
