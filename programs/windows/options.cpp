/*
 * Narrows the Windows arguments for the shared request_of and has answers written with CR LF line
 * ends.
 */
#include "programs/windows/options.h"

namespace host {
namespace {

constexpr wchar_t last_ascii = 0x7F;

constexpr SystemNotes windows_notes { "", "" };

}  // namespace

Request request_of(const std::vector<std::wstring>& arguments)
{
    std::vector<std::string> words;
    for (const std::wstring& argument : arguments) {
        std::string word;
        for (const wchar_t c : argument) {
            // Tested before the cast, which would cut U+0168 down to 'h' and let a foreign word
            // pass for -h.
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
    return answer(request, windows_notes, "\r\n");
}

}  // namespace host
