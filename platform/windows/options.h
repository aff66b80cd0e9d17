// The words the Windows program answers without doing its work: /?, --help
// and --version. Every other argument is the utility's own, as DOS hands it on.
#pragma once

#include <string_view>

namespace host {

enum class Request { run, show_help, show_version };

// show_help for "/?" or "--help", show_version for "--version", each the
// whole text after the program's name but for blanks around it; run otherwise.
Request request_of(std::wstring_view arguments_as_typed);

// Writes the help or the version to standard output. The exit status.
int answer(Request request);

}  // namespace host
