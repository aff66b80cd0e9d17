#include "programs/windows/options.h"

namespace programs {
namespace {

constexpr wchar_t last_ascii = 0x7F;
// Stands for a character beyond ASCII: a character of none of the words.
constexpr char beyond_ascii = '\x7F';

constexpr OptionMarks windows_marks { "-/" };

constexpr SystemNotes windows_notes { windows_marks, "", "" };

std::vector<std::string> ascii_words(const std::vector<std::wstring>& arguments, char in_place_of_others)
{
    std::vector<std::string> words;
    for (const std::wstring& argument : arguments) {
        std::string word;
        for (const wchar_t c : argument) {
            word += c > last_ascii ? in_place_of_others : static_cast<char>(c);
        }
        words.push_back(word);
    }
    return words;
}

}  // namespace

Request request_of(const std::vector<std::wstring>& arguments)
{
    return request_of(ascii_words(arguments, beyond_ascii), windows_marks);
}

int answer(Request request, const std::vector<std::wstring>& arguments)
{
    if (request == Request::refuse_option) {
        const std::vector<std::string> words = ascii_words(arguments, beyond_ascii);
        const std::vector<std::string> shown = ascii_words(arguments, '?');
        return refuse({ words, shown }, windows_marks, "\r\n");
    }
    return answer(request, windows_notes, "\r\n");
}

}  // namespace programs
