/*
 * Decides whether a hosted program answers a help or version word in place of running the utility,
 * and writes that answer. request_of classifies the arguments, answer_text builds the text with
 * plain newlines and converts them last, and answer writes it and turns a failed write into an
 * exit status. The calling system supplies its own notes and line end.
 */
#include "programs/hosted/options.h"

#include "platform/hosted/output.h"

namespace host {
namespace {

constexpr int answered = 0;
constexpr int unanswered = 1;
// Standard output's descriptor on every hosted system (write_all takes it
// on Windows too).
constexpr int standard_output_descriptor = 1;

constexpr std::string_view help_words[] = { "-h", "-?", "/?", "--help" };
constexpr std::string_view version_words[] = { "-V", "--version" };

// The count is deduced from the array, so a word added to either list is compared without further
// change.
template <std::size_t count> bool is_one_of(std::string_view word, const std::string_view (&words)[count])
{
    for (const std::string_view candidate : words) {
        if (word == candidate) {
            return true;
        }
    }
    return false;
}

// The notes continue sentences begun here, and the full stop behind each is added here too, so a
// note must not end with one.
std::string help(const SystemNotes& notes)
{
    return std::string("Usage: randomizer [2|3|4]\n"
                       "Swaps a version of kenemy.dat drawn at random from kenemy.1 to kenemy.N into\n"
                       "place in the current folder, keeping the previous kenemy.dat as kenemy.bak.\n"
                       "N is the argument, exactly 2, 3 or 4; anything else, or nothing, means 2.\n"
                       "\n"
                       "The file work is done by the command interpreter that COMSPEC names")
        + std::string(notes.without_comspec)
        + ".\n"
          "\n"
          "  -h, -?, /?, --help  show this help and exit\n"
          "  -V, --version       show the version and exit\n"
          "\n"
          "Exit status: 0 after a complete run, 1 after an error report"
        + std::string(notes.further_statuses) + ".\n";
}

// With "\r\n" as line_end, "a\nb" becomes "a\r\nb". Other characters, a '\r' among them, are
// copied as they are, so a text must pass through only once.
std::string with_line_ends(std::string_view text, std::string_view line_end)
{
    std::string ended;
    for (const char c : text) {
        if (c == '\n') {
            ended += line_end;
        } else {
            ended += c;
        }
    }
    return ended;
}

}  // namespace

Request request_of(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        return Request::run;
    }
    if (is_one_of(arguments.front(), help_words)) {
        return Request::show_help;
    }
    if (is_one_of(arguments.front(), version_words)) {
        return Request::show_version;
    }
    return Request::run;
}

std::string answer_text(Request request, const SystemNotes& notes, std::string_view line_end)
{
    switch (request) {
    case Request::show_help:
        return with_line_ends(help(notes), line_end);
    case Request::show_version:
        return with_line_ends("randomizer (Kesk ENEMY Randomizer) " RANDOMIZER_VERSION "\n", line_end);
    case Request::run:
        break;
    }
    return {};
}

int answer(Request request, const SystemNotes& notes, std::string_view line_end)
{
    const std::string text = answer_text(request, notes, line_end);
    write_all(standard_output_descriptor, text.data(), text.size());
    // Asked after the write, because the outcome is taken from here and not from write_all's call.
    if (const int error = standard_output_error(); error != 0) {
        say_on_standard_error(
            "randomizer: the answer could not be written to standard output (" + output_error_text(error) + ")\n");
        return unanswered;
    }
    return answered;
}

}  // namespace host
