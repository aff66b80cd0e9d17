// The program's arguments as Windows programs take them from their command
// line (GetCommandLineW), split by the C run-time's rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// The arguments after the program's name, as CommandLineToArgvW splits the
// command line: at blanks and tabs outside double quotes, the quotes
// dropped, backslashes doubled before a quote halved. So the blank that
// cmd.exe leaves before "||", "&" or a redirection is no part of an
// argument, as it is none of a POSIX program's argv.
std::vector<std::wstring> arguments_of(std::wstring_view command_line);

}  // namespace host
