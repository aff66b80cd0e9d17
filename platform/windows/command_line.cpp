#include "platform/windows/command_line.h"

namespace host {

std::wstring_view text_after_program_name(std::wstring_view command_line)
{
    if (command_line.starts_with(L'"')) {
        const std::size_t closing = command_line.find(L'"', 1);
        return closing == std::wstring_view::npos ? std::wstring_view() : command_line.substr(closing + 1);
    }
    const std::size_t blank = command_line.find_first_of(L" \t");
    return blank == std::wstring_view::npos ? std::wstring_view() : command_line.substr(blank);
}

}  // namespace host
