/*
 * Sets up the hosted machine in a fixed order. The folder lock comes first, so a refused start has
 * changed nothing else. NO_COLOR is looked up in the inherited environment, hence after
 * set_environment, and decides the screen's colouring last.
 */
#include "platform/windows/startup.h"

#include "platform/hosted/dos.h"
#include "platform/hosted/environment.h"
#include "platform/hosted/folder_lock.h"
#include "platform/hosted/psp.h"
#include "platform/hosted/system_upcalls.h"
#include "platform/windows/screen.h"
#include "platform/windows/text.h"

#include <windows.h>

#include <cwchar>

namespace host {
namespace {

// The entries of the block that GetEnvironmentStringsW gives: each ended by
// a zero, the block by an empty entry.
std::vector<std::string> process_environment()
{
    std::vector<std::string> entries;
    wchar_t* const block = GetEnvironmentStringsW();
    if (block == nullptr) {
        return entries;
    }
    // wcslen leaves out the closing zero, so 1 is added: "A=1" moves entry on by 4 units.
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        entries.push_back(dos_environment_entry(entry));
    }
    FreeEnvironmentStringsW(block);
    return entries;
}

}  // namespace

void start_machine(const std::vector<std::wstring>& arguments)
{
    stop_unless_locked(os::lock_game_folder());
    std::vector<std::string> ascii_arguments;
    for (const std::wstring& argument : arguments) {
        ascii_arguments.push_back(ascii_of(argument));
    }
    set_command_tail(command_tail(ascii_arguments));
    set_environment(process_environment());
    const std::optional<std::string> no_color = variable_value(inherited_environment(), "NO_COLOR");
    // The pointer leads into no_color, which outlives the call; start does not keep it.
    windows_screen::start(no_color ? no_color->c_str() : nullptr);
}

}  // namespace host
