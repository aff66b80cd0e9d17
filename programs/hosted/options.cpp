#include "programs/hosted/options.h"

#include "platform/hosted/output.h"

namespace programs {
namespace {

constexpr int answered = 0;
constexpr int unanswered = 1;
constexpr int refused = 2;
// Standard output's descriptor on every hosted system (write_all takes it
// on Windows too).
constexpr int standard_output_descriptor = 1;

constexpr std::string_view usage_line = "Usage: randomizer [2|3|4]\n";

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

bool looks_like_option(std::string_view word, OptionMarks marks)
{
    return !word.empty() && marks.starts.find(word.front()) != std::string_view::npos;
}

// The marks as the help names them: "-" or "- or /".
std::string marks_in_words(OptionMarks marks)
{
    std::string words;
    for (const char mark : marks.starts) {
        words += words.empty() ? "" : " or ";
        words += mark;
    }
    return words;
}

std::string help(const SystemNotes& notes)
{
    return std::string(usage_line)
        + "Swaps a version of kenemy.dat drawn at random from kenemy.1 to kenemy.N into\n"
          "place in the current folder, keeping the previous kenemy.dat as kenemy.bak.\n"
          "N is the argument, exactly 2, 3 or 4; anything else, or nothing, means 2.\n"
          "An argument that starts with "
        + marks_in_words(notes.marks)
        + " and is not one of the words below is refused.\n"
          "\n"
          "The file work is done by the command interpreter that COMSPEC names"
        + std::string(notes.without_comspec)
        + ".\n"
          "\n"
          "  -h, -?, /?, --help  show this help and exit\n"
          "  -V, --version       show the version and exit\n"
          "\n"
          "Exit status: 0 after a complete run, 1 after an error report, 2 after a\n"
          "refused argument"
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

Request request_of(const std::vector<std::string>& arguments, OptionMarks marks)
{
    if (arguments.size() == 1 && is_one_of(arguments.front(), help_words)) {
        return Request::show_help;
    }
    if (arguments.size() == 1 && is_one_of(arguments.front(), version_words)) {
        return Request::show_version;
    }
    for (const std::string& argument : arguments) {
        if (looks_like_option(argument, marks)) {
            return Request::refuse_option;
        }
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
    case Request::refuse_option:
        break;
    }
    return {};
}

int answer(Request request, const SystemNotes& notes, std::string_view line_end)
{
    const std::string text = answer_text(request, notes, line_end);
    host::os::write_all(standard_output_descriptor, text.data(), text.size());
    if (const int error = host::standard_output_error(); error != 0) {
        host::say_on_standard_error("randomizer: the answer could not be written to standard output ("
            + host::os::output_error_text(error) + ")\n");
        return unanswered;
    }
    return answered;
}

std::string refusal_text(const RefusedArguments& arguments, OptionMarks marks, std::string_view line_end)
{
    std::size_t refused_at = 0;
    while (refused_at < arguments.words.size() && !looks_like_option(arguments.words[refused_at], marks)) {
        ++refused_at;
    }
    if (refused_at == arguments.words.size()) {
        return {};
    }
    const std::string& word = arguments.words[refused_at];
    const bool answer_word = is_one_of(word, help_words) || is_one_of(word, version_words);
    const std::string sentence
        = answer_word ? " is not given alone" : " is no option of randomizer (--help lists them)";
    return with_line_ends(
        "randomizer: " + arguments.shown[refused_at] + sentence + "\n" + std::string(usage_line), line_end);
}

int refuse(const RefusedArguments& arguments, OptionMarks marks, std::string_view line_end)
{
    host::say_on_standard_error(refusal_text(arguments, marks, line_end));
    return refused;
}

}  // namespace programs
