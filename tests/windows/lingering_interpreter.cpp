// A stand-in for an interpreter that outlives its run: started as
// `lingering_interpreter /C LINE` in a game folder, it writes its process
// number into the file that LINGERING_NOTE names, and a while later deletes
// kenemy.bak there, as an old run's DEL would after a new run has made its
// backup, whatever LINE says.
#include <windows.h>

#include <string>

namespace {

constexpr DWORD linger_milliseconds = 3000;

}  // namespace

int main()
{
    wchar_t note[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"LINGERING_NOTE", note, MAX_PATH);
    const HANDLE file = CreateFileW(note, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    const std::string process = std::to_string(GetCurrentProcessId());
    DWORD written = 0;
    WriteFile(file, process.data(), static_cast<DWORD>(process.size()), &written, nullptr);
    CloseHandle(file);
    Sleep(linger_milliseconds);
    DeleteFileW(L"kenemy.bak");
    return 0;
}
