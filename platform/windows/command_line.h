// The program's command line as Windows keeps it (GetCommandLineW): the
// program's name, then the rest as typed.
#pragma once

#include <string_view>

namespace host {

// What follows the program's name, as typed: the blanks behind the name
// included, as DOS keeps them in the command tail. The name ends, as Windows
// reads it, at the closing quote when it starts with one, otherwise at the
// first blank or tab.
std::wstring_view text_after_program_name(std::wstring_view command_line);

}  // namespace host
