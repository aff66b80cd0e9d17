// The two words a POSIX program answers without doing its work: --help and
// --version. Every other argument is the utility's own, as DOS hands it on.
#pragma once

namespace host {

enum class Request { run, show_help, show_version };

// show_help or show_version when the one argument is exactly --help or
// --version; run otherwise.
Request request_of(int argc, char** argv);

// Writes the help or the version to standard output. The exit status.
int answer(Request request);

}  // namespace host
