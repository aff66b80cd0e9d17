// The words a hosted program answers without doing its work, the same on
// every hosted system: the help and the version. An argument that looks like
// an option of the system (it starts with one of the system's option marks)
// and is neither is refused, so that a mistyped option never rotates the
// files. Every other argument is the utility's own, as DOS hands it on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace programs {

enum class Request { run, show_help, show_version, refuse_option };

// The characters that start an option on a system: "-" on POSIX, "-/" on
// Windows.
struct OptionMarks {
    std::string_view starts;
};

// show_help when the one argument is -h, -?, /? or --help; show_version when
// it is -V or --version; refuse_option when any argument starts with one of
// the marks and is not that one help or version word; run otherwise.
Request request_of(const std::vector<std::string>& arguments, OptionMarks marks);

// What the help says of this system: the marks of its options, who does the
// file work when COMSPEC is not set, and the exit statuses beyond 0, 1 and
// 2, each an end of a sentence (empty, or starting with "; " or ", ") whose
// lines are ended by '\n'.
struct SystemNotes {
    OptionMarks marks;
    std::string_view without_comspec;
    std::string_view further_statuses;
};

// The text that answers the request (nothing for run and refuse_option),
// its lines ended by line_end.
std::string answer_text(Request request, const SystemNotes& notes, std::string_view line_end);

// Writes that text to standard output; where standard output does not take
// it, says so on standard error. The exit status: 0 once it is written, 1
// otherwise.
int answer(Request request, const SystemNotes& notes, std::string_view line_end);

// The arguments of a refused request: as request_of compared them, and as
// the refusal shows them (the same on POSIX; on Windows with ? for each
// character beyond ASCII).
struct RefusedArguments {
    const std::vector<std::string>& words;
    const std::vector<std::string>& shown;
};

// The usage line, after a sentence that names the first argument that
// request_of refused, each ended by line_end; nothing when none was.
std::string refusal_text(const RefusedArguments& arguments, OptionMarks marks, std::string_view line_end);

// Writes that text to standard error. The exit status for a refused option: 2.
int refuse(const RefusedArguments& arguments, OptionMarks marks, std::string_view line_end);

}  // namespace programs
