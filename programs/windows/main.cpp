// randomizer.exe: the utility as a Windows console program.
#include "platform/windows/command_line.h"
#include "platform/windows/startup.h"
#include "process/startup.h"
#include "programs/windows/options.h"
#include "randomizer/run_sequence.h"

#include <windows.h>

int main()
{
    const std::vector<std::wstring> arguments = host::arguments_of(GetCommandLineW());
    if (const programs::Request request = programs::request_of(arguments); request != programs::Request::run) {
        return programs::answer(request, arguments);
    }
    host::start_machine(arguments);
    process::process_entry(randomizer::run_sequence);
}
