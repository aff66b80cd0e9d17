// No command may wait for a key, and the interpreter's own messages ("File
// not found.") go to standard error, which a line's >NUL leaves alone: the
// child's three standard handles are the null device unless its line
// redirects them. A Windows interpreter has no way to report a critical
// error to this process, so a run never delivers one. The interpreter is
// started suspended and put in the run's job before it runs (and so before
// it can start anything), so that it and whatever it starts end when the
// run does, however the run ends.
#include "platform/windows/execute.h"

#include "contracts/argument_block.h"
#include "platform/hosted/system_upcalls.h"
#include "platform/windows/error_codes.h"
#include "platform/windows/interpreter_job.h"
#include "platform/windows/text.h"

#include <windows.h>

namespace host {
namespace {

CommandOutcome last_outcome = CommandOutcome::none_run;
std::optional<int> last_exit_status;

// An exit code from 0xC0000000 up is the status of an exception that ended
// the process, as a signal ends one on POSIX: no status of its own.
constexpr DWORD first_exception_status = 0xC0000000;

HANDLE inheritable_null_device()
{
    SECURITY_ATTRIBUTES inherited { sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE };
    return CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
        OPEN_EXISTING, 0, nullptr);
}

// A Windows before 8 cannot put a process that is in a job already (one
// its launcher made) into another: there the interpreter runs outside the
// run's job, as it would without one.
void put_in_job_and_resume(const PROCESS_INFORMATION& child)
{
    if (const HANDLE job = interpreter_job(); job != nullptr) {
        static_cast<void>(AssignProcessToJobObject(job, child.hProcess));
    }
    ResumeThread(child.hThread);
}

// 0 once started and ended, or Windows's error code of the refused start;
// the exit code of one that ended is kept for the sentence after an error
// report.
DWORD start_and_wait(const char* path, std::wstring command_line)
{
    const HANDLE null_device = inheritable_null_device();
    if (null_device == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    STARTUPINFOW startup {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null_device;
    startup.hStdOutput = null_device;
    startup.hStdError = null_device;
    PROCESS_INFORMATION child {};
    const std::wstring program = wide_of(path);
    const BOOL started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
        nullptr, nullptr, &startup, &child);
    const DWORD error = started ? 0 : GetLastError();
    CloseHandle(null_device);
    if (!started) {
        return error == 0 ? ERROR_INVALID_FUNCTION : error;
    }
    put_in_job_and_resume(child);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD exit_code = 0;
    if (GetExitCodeProcess(child.hProcess, &exit_code) && exit_code < first_exception_status) {
        last_exit_status = static_cast<int>(exit_code);
    }
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return 0;
}

}  // namespace

std::wstring child_command_line(const char* path, const uint8_t* argument_block)
{
    const platform::InterpreterCommand command = platform::interpreter_command(argument_block);
    const std::wstring quoted_path = L"\"" + wide_of(path) + L"\"";
    if (command.tail == platform::InterpreterCommand::Tail::empty) {
        return quoted_path;
    }
    return quoted_path + L" /C "
        + wide_of(std::string_view(reinterpret_cast<const char*>(command.chars), command.length));
}

CommandOutcome os::last_command_outcome()
{
    return last_outcome;
}

std::optional<int> os::last_command_exit_status()
{
    return last_exit_status;
}

uint16_t run_child(const char* path, const uint8_t* argument_block)
{
    last_outcome = CommandOutcome::start_refused;
    last_exit_status.reset();
    if (const DWORD error = start_and_wait(path, child_command_line(path, argument_block)); error != 0) {
        return dos_error_for_start(error);
    }
    last_outcome = CommandOutcome::ran;
    return 0;
}

}  // namespace host
