// A stand-in for the command interpreter that shows when each command line
// runs: started as `logging_interpreter /C LINE`, it appends "begin NAME" to
// the file that INTERPRETER_LOG names (NAME from RUN_NAME, which each run of
// the test gets its own of), waits a while, has the system's cmd.exe carry
// out LINE, and appends "end NAME".
#include "tests/windows/child_process.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD pause_milliseconds = 200;

std::wstring variable(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = L"";
    GetEnvironmentVariableW(name, value, MAX_PATH);
    return value;
}

void note(const char* step)
{
    const HANDLE log = CreateFileW(variable(L"INTERPRETER_LOG").c_str(), FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    std::string line = std::string(step) + " ";
    for (const wchar_t character : variable(L"RUN_NAME")) {
        line += static_cast<char>(character);
    }
    line += "\n";
    DWORD written = 0;
    WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(log);
}

DWORD carry_out(const std::wstring& line)
{
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    const std::wstring interpreter = std::wstring(folder) + L"\\cmd.exe";
    const std::wstring command_line = L"\"" + interpreter + L"\" /C " + line;
    return test_tools::run_child(interpreter.c_str(), command_line, test_tools::Handles::inherited).code;
}

}  // namespace

int main()
{
    const std::wstring command_line = GetCommandLineW();
    const std::size_t switch_at = command_line.find(L" /C ");
    note("begin");
    Sleep(pause_milliseconds);
    const DWORD exit_code = switch_at == std::wstring::npos ? 0 : carry_out(command_line.substr(switch_at + 4));
    note("end");
    return static_cast<int>(exit_code);
}
