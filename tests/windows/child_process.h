// Starting a program and waiting for it, for the Windows test tools.
#pragma once

#include <windows.h>

#include <string>

namespace test_tools {

enum class Start { made, refused };

struct ChildEnd {
    Start start;
    DWORD code;  // the child's exit code; GetLastError()'s when it could not be started
};

enum class Handles { kept, inherited };

// Starts command_line, as program (the first word of command_line when null)
// and waits for it to end.
inline ChildEnd run_child(const wchar_t* program, std::wstring command_line, Handles handles)
{
    STARTUPINFOW startup {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child {};
    const BOOL inherit = handles == Handles::inherited ? TRUE : FALSE;
    if (!CreateProcessW(
            program, command_line.data(), nullptr, nullptr, inherit, 0, nullptr, nullptr, &startup, &child)) {
        return { Start::refused, GetLastError() };
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(child.hProcess, &exit_code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return { Start::made, exit_code };
}

}  // namespace test_tools
