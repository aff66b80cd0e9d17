/*
 * Launches command lines as child processes in a game folder and returns each one's exit code and
 * captured text. run_together passes the runs in order to start, which gives each its own capture
 * files, and only after the last start does it wait for the processes and read those files back.
 * Settings such as COMSPEC and RUN_NAME reach a child through this process's own environment, so
 * starts must not overlap, and the values of the last run stay set afterwards.
 */
#include "tests/windows/program_runner.h"

#include <memory>

namespace windows_test {
namespace {

constexpr DWORD poll_milliseconds = 10;
constexpr UINT killed_exit_code = 9;

void set_variable(const wchar_t* name, const std::optional<std::wstring>& value)
{
    // A null value deletes the variable, so a run without one does not inherit what an earlier run
    // set.
    SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
}

HANDLE inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherited { sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE };
    return CreateFileW(
        path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, disposition, 0, nullptr);
}

bool holds_something(const std::filesystem::path& path)
{
    // With the error_code overload, a file that does not exist yet counts as empty instead of
    // throwing.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return !error && size > 0;
}

struct Started {
    PROCESS_INFORMATION process {};
    std::filesystem::path output;
    std::filesystem::path errors;
};

Started start(const ScratchFolder& game, const ScratchFolder& captures, const ProgramRun& run, int number)
{
    Started started;
    started.output = captures.path() / ("output-" + std::to_string(number));
    started.errors = captures.path() / ("errors-" + std::to_string(number));
    const HANDLE input = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    // With output_to set, started.output is never created, and the run's captured output reads
    // back as empty.
    const HANDLE output = run.output_to ? inheritable(*run.output_to, GENERIC_WRITE, OPEN_EXISTING)
                                        : inheritable(started.output, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE errors = inheritable(started.errors, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    // Windows ignores case in variable names, so the old entry goes first; otherwise its spelling
    // could outlast a comspec_name such as ComSpec.
    set_variable(L"COMSPEC", std::nullopt);
    set_variable(run.comspec_name.c_str(), run.comspec);
    set_variable(L"NO_COLOR", run.no_color);
    set_variable(L"RUN_NAME", run.run_name);
    while (run.start_after && !holds_something(*run.start_after)) {
        Sleep(poll_milliseconds);
    }
    // CreateProcessW may write into the command line it is given, hence a modifiable copy.
    std::wstring command_line = run.command_line;
    const std::wstring folder = game.path().wstring();
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
            &started.process)) {
        // A null handle marks a failed start: run_together skips the wait and reports 0xFFFFFFFF
        // as the exit code.
        started.process.hProcess = nullptr;
    }
    while (run.killed_after && started.process.hProcess != nullptr && !holds_something(*run.killed_after)) {
        Sleep(poll_milliseconds);
    }
    if (run.killed_after && started.process.hProcess != nullptr) {
        TerminateProcess(started.process.hProcess, killed_exit_code);
        // TerminateProcess returns before the process is gone; the wait makes sure that it has
        // ended when the next run starts.
        WaitForSingleObject(started.process.hProcess, INFINITE);
    }
    // The child holds its own duplicates. Left open here, these inheritable handles would also
    // pass to every later child.
    CloseHandle(input);
    CloseHandle(output);
    CloseHandle(errors);
    return started;
}

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::wstring windows_spelling(const std::string& path)
{
    // For example, /a/b becomes Z:\a\b, while a relative a/b becomes a\b.
    std::wstring spelled = path.starts_with('/') ? L"Z:" : L"";
    for (const char character : path) {
        spelled += character == '/' ? L'\\' : static_cast<wchar_t>(character);
    }
    return spelled;
}

std::wstring system_interpreter()
{
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\cmd.exe";
}

std::wstring randomizer_command_line(const std::wstring& after_name)
{
    return windows_spelling(RANDOMIZER_PROGRAM) + after_name;
}

std::vector<ProgramResult> run_together(const ScratchFolder& game, const std::vector<ProgramRun>& runs)
{
    ScratchFolder captures;
    std::vector<Started> started;
    for (const ProgramRun& run : runs) {
        // The size before the push numbers the run from 0, which keeps the capture names distinct.
        started.push_back(start(game, captures, run, static_cast<int>(started.size())));
    }
    std::vector<ProgramResult> results;
    for (Started& each : started) {
        ProgramResult result;
        result.exit_code = static_cast<DWORD>(-1);
        if (each.process.hProcess != nullptr) {
            WaitForSingleObject(each.process.hProcess, INFINITE);
            GetExitCodeProcess(each.process.hProcess, &result.exit_code);
            CloseHandle(each.process.hThread);
            CloseHandle(each.process.hProcess);
        }
        result.output = contents(each.output);
        result.errors = contents(each.errors);
        results.push_back(result);
    }
    return results;
}

std::vector<std::string> lines_of(const std::string& text)
{
    // "a\r\n\r\nb\n" gives "a", "" and "b": blank lines are kept, but a final line feed adds no
    // empty line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace windows_test
