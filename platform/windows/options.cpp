#include "platform/windows/options.h"

#include "platform/hosted/output.h"

#include <string>

namespace host {
namespace {

constexpr int answered = 0;
constexpr int unanswered = 1;
constexpr int standard_error_descriptor = 2;
constexpr int standard_output_descriptor = 1;
constexpr wchar_t blanks[] = L" \t";

constexpr char help_text[] = "Usage: randomizer [2|3|4]\r\n"
                             "Swaps a version of kenemy.dat drawn at random from kenemy.1 to kenemy.N into\r\n"
                             "place in the current folder, keeping the previous kenemy.dat as kenemy.bak.\r\n"
                             "N is the argument, exactly 2, 3 or 4; anything else, or nothing, means 2.\r\n"
                             "\r\n"
                             "The file work is done by the command interpreter that COMSPEC names.\r\n"
                             "\r\n"
                             "  /?, --help  show this help and exit\r\n"
                             "  --version   show the version and exit\r\n"
                             "\r\n"
                             "Exit status: 0 after a complete run, 1 after an error report.\r\n";

void say(const std::string& text)
{
    write_all(standard_output_descriptor, text.data(), text.size());
}

std::wstring_view trimmed(std::wstring_view text)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

Request request_of(std::wstring_view arguments_as_typed)
{
    const std::wstring_view word = trimmed(arguments_as_typed);
    if (word == L"/?" || word == L"--help") {
        return Request::show_help;
    }
    if (word == L"--version") {
        return Request::show_version;
    }
    return Request::run;
}

int answer(Request request)
{
    if (request == Request::show_help) {
        say(help_text);
    }
    if (request == Request::show_version) {
        say(std::string("randomizer (Kesk ENEMY Randomizer) ") + RANDOMIZER_VERSION + "\r\n");
    }
    if (const int error = standard_output_error(); error != 0) {
        const std::string sentence
            = "randomizer: the answer could not be written to standard output (" + output_error_text(error) + ")\n";
        write_all(standard_error_descriptor, sentence.data(), sentence.size());
        return unanswered;
    }
    return answered;
}

}  // namespace host
