/*
 * Reads the arguments as a request and answers it. The wide arguments become byte strings for
 * another request_of to judge; answer writes the text and turns the result of the write into an
 * exit status.
 */
#include "platform/windows/options.h"

#include "platform/hosted/output.h"

namespace host {
namespace {

constexpr int answered = 0;
constexpr int unanswered = 1;
constexpr int standard_error_descriptor = 2;
constexpr int standard_output_descriptor = 1;
constexpr wchar_t last_ascii = 0x7F;

constexpr SystemNotes windows_notes { "", "" };

}  // namespace

Request request_of(const std::vector<std::wstring>& arguments)
{
    std::vector<std::string> words;
    for (const std::wstring& argument : arguments) {
        std::string word;
        for (const wchar_t c : argument) {
            // One character above 7Fh settles the whole list as a run, so the cast below never
            // cuts a character short.
            if (c > last_ascii) {
                return Request::run;
            }
            word += static_cast<char>(c);
        }
        words.push_back(word);
    }
    return request_of(words);
}

int answer(Request request)
{
    const std::string text = answer_text(request, windows_notes, "\r\n");
    write_all(standard_output_descriptor, text.data(), text.size());
    // write_all returns nothing but records a failure on standard output, so this test must follow
    // it.
    if (const int error = standard_output_error(); error != 0) {
        const std::string sentence
            = "randomizer: the answer could not be written to standard output (" + output_error_text(error) + ")\n";
        write_all(standard_error_descriptor, sentence.data(), sentence.size());
        return unanswered;
    }
    return answered;
}

}  // namespace host
