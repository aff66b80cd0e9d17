// The words a hosted program answers without doing its work, the same on
// every hosted system: the help and the version. Every other argument is the
// utility's own, as DOS hands it on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class Request { run, show_help, show_version };

// show_help when the one argument is -h, -?, /? or --help; show_version when
// it is -V or --version; run otherwise, also when there is more than one.
Request request_of(const std::vector<std::string>& arguments);

// What the help says of this system: who does the file work when COMSPEC is
// not set, and the exit statuses beyond 0 and 1, each an end of a sentence
// (empty, or starting with "; " or ", ") whose lines are ended by '\n'.
struct SystemNotes {
    std::string_view without_comspec;
    std::string_view further_statuses;
};

// The text that answers the request (nothing for run), its lines ended by
// line_end.
std::string answer_text(Request request, const SystemNotes& notes, std::string_view line_end);

// Writes that text to standard output; where standard output does not take
// it, says so on standard error. The exit status: 0 once it is written, 1
// otherwise.
int answer(Request request, const SystemNotes& notes, std::string_view line_end);

}  // namespace host
