// The lock is a named mutex that stands for the folder: its name is the
// folder's final path (GetFinalPathNameByHandleW, so that every spelling of
// one folder, a drive letter of SUBST or a short name among them, meets the
// same mutex), in lower case, with each backslash, which an object's name may
// not hold, as a slash. Windows keeps the folder a process works in open
// with shared reading, and the interpreter lists it, so an open of the
// folder itself that shares nothing would shut out the run's own commands.
// The mutex is owned to the end of the process; one left by a run that was
// ended is taken over at once.
#include "platform/windows/folder_lock.h"

#include <windows.h>

#include <cwctype>
#include <string>

namespace host {
namespace {

constexpr wchar_t mutex_name_prefix[] = L"Local\\kesk-randomizer-folder:";

std::wstring folder_path()
{
    const HANDLE folder = CreateFileW(L".", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    if (folder != INVALID_HANDLE_VALUE) {
        length = GetFinalPathNameByHandleW(folder, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length >= path.size()) {
            path.resize(length + 1);
            length
                = GetFinalPathNameByHandleW(folder, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        }
        CloseHandle(folder);
    }
    if (length == 0 || length >= path.size()) {
        length = GetFullPathNameW(L".", static_cast<DWORD>(path.size()), path.data(), nullptr);
    }
    path.resize(length < path.size() ? length : 0);
    return path;
}

std::wstring mutex_name(const std::wstring& path)
{
    std::wstring name = mutex_name_prefix;
    for (const wchar_t character : path) {
        name += character == L'\\' ? L'/' : static_cast<wchar_t>(std::towlower(character));
    }
    return name;
}

}  // namespace

void lock_game_folder()
{
    const std::wstring path = folder_path();
    if (path.empty()) {
        return;
    }
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutex_name(path).c_str());
    if (mutex == nullptr) {
        return;
    }
    WaitForSingleObject(mutex, INFINITE);
}

}  // namespace host
