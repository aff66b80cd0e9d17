#include "platform/windows/startup.h"

#include "platform/hosted/dos.h"
#include "platform/hosted/environment.h"
#include "platform/hosted/output.h"
#include "platform/hosted/psp.h"
#include "platform/windows/folder_lock.h"
#include "platform/windows/screen.h"
#include "platform/windows/text.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

namespace host {
namespace {

// A run that never began its work ends as one that ended in an error report.
constexpr int lock_refused_status = 1;
constexpr int standard_error_descriptor = 2;

// The entries of the block that GetEnvironmentStringsW gives: each ended by
// a zero, the block by an empty entry.
std::vector<std::string> process_environment()
{
    std::vector<std::string> entries;
    wchar_t* const block = GetEnvironmentStringsW();
    if (block == nullptr) {
        return entries;
    }
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        entries.push_back(dos_environment_entry(entry));
    }
    FreeEnvironmentStringsW(block);
    return entries;
}

}  // namespace

void start_machine(const std::vector<std::wstring>& arguments)
{
    if (const FolderLock lock = lock_game_folder(); lock.outcome != LockOutcome::held) {
        const std::string sentence = lock_failure_sentence(lock) + "\n";
        write_all(standard_error_descriptor, sentence.data(), sentence.size());
        std::exit(lock_refused_status);
    }
    std::vector<std::string> ascii_arguments;
    for (const std::wstring& argument : arguments) {
        ascii_arguments.push_back(ascii_of(argument));
    }
    set_command_tail(command_tail(ascii_arguments));
    set_environment(process_environment());
    const std::optional<std::string> no_color = variable_value(inherited_environment(), "NO_COLOR");
    windows_screen::start(no_color ? no_color->c_str() : nullptr);
}

}  // namespace host
