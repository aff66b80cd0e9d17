#include "platform/windows/command_line.h"

#include <windows.h>
// shellapi.h needs the definitions of windows.h before it.
#include <shellapi.h>

namespace host {

std::vector<std::wstring> arguments_of(std::wstring_view command_line)
{
    std::vector<std::wstring> arguments;
    // CommandLineToArgvW answers an empty line with the program's own path:
    // there is nothing after a name there.
    if (command_line.empty()) {
        return arguments;
    }
    const std::wstring line(command_line);
    int count = 0;
    wchar_t** const words = CommandLineToArgvW(line.c_str(), &count);
    if (words == nullptr) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.emplace_back(words[i]);
    }
    LocalFree(words);
    return arguments;
}

}  // namespace host
