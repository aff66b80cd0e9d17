// The lock is a named mutex that stands for the folder: its name is the
// folder's final path (GetFinalPathNameByHandleW, so that every spelling of
// one folder, a drive letter of SUBST or a short name among them, meets the
// same mutex), in lower case, with each backslash, which an object's name may
// not hold, as a slash. It lives in the namespace that every session shares
// (Global\), so that runs of other users, of a scheduled task or of a service
// take turns with this one too, and it lets everyone wait for it (and do
// nothing else with it), so that a run of another user can take it after
// this one, which the default security of the creator's alone would refuse.
// Windows keeps the folder a process works in open with shared reading, and
// the interpreter lists it and renames in it, so no open of the folder
// itself could exclude a second run without shutting out the run's own
// commands. The mutex is owned to the end of the process; one left by a run
// that was ended is taken over at once.
//
// The lock also lasts while any process of the run that held it may still
// change the folder: the holder's interpreters run in a job that ends them
// when its last handle closes (interpreter_job.h). Windows gives the mutex
// up when the holder's thread ends, before it closes the process's handles,
// so the next holder looks for that job by name and waits, within the same
// bound, until no process is left in it.
#include "platform/windows/folder_lock.h"

#include "platform/hosted/folder_lock.h"
#include "platform/hosted/system_upcalls.h"
#include "platform/windows/interpreter_job.h"

#include <windows.h>
#include <sddl.h>

#include <cwctype>
#include <string>

namespace host {
namespace {

constexpr wchar_t mutex_name_prefix[] = L"Global\\kesk-randomizer-folder:";
constexpr wchar_t job_name_prefix[] = L"Global\\kesk-randomizer-interpreters:";
// Everyone may wait for the mutex (SYNCHRONIZE), which is all a run asks of
// it; its creator may also read and change its security, as any owner may.
constexpr wchar_t everyone_may_wait[] = L"D:(A;;0x00100000;;;WD)";
constexpr DWORD lock_wait_milliseconds = lock_wait_seconds * 1000;
constexpr DWORD job_poll_milliseconds = 20;
// Room for the processes a job holds when it is looked at; the count comes
// whole even where their numbers do not fit.
constexpr DWORD listed_processes = 16;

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

// An abandoned mutex (its run was ended) is owned all the same.
FolderLock owned_after(DWORD wait_result)
{
    if (wait_result == WAIT_OBJECT_0 || wait_result == WAIT_ABANDONED) {
        return FolderLock { LockOutcome::held, 0 };
    }
    if (wait_result == WAIT_TIMEOUT) {
        return FolderLock { LockOutcome::held_by_another, 0 };
    }
    return FolderLock { LockOutcome::cannot_lock, GetLastError() };
}

// The notice that the run waits, given once however many things it waits
// for.
class WaitingNotice {
public:
    void give()
    {
        if (state_ == State::not_given) {
            say_waiting_for_another_run();
            state_ = State::given;
        }
    }

private:
    enum class State { not_given, given };
    State state_ = State::not_given;
};

class Deadline {
public:
    Deadline()
        : end_(GetTickCount64() + lock_wait_milliseconds)
    {
    }
    [[nodiscard]] DWORD milliseconds_left() const
    {
        const ULONGLONG now = GetTickCount64();
        return now >= end_ ? 0 : static_cast<DWORD>(end_ - now);
    }

private:
    ULONGLONG end_;
};

enum class JobLook { gone, empty, busy, cannot_look };

struct JobState {
    JobLook look;
    DWORD error;  // with cannot_look
};

// Whether the job of that name holds a process. Its handle is closed again at
// once: the job's last handle closing is what ends its processes.
JobState look_at_job(const std::wstring& name)
{
    const HANDLE job = OpenJobObjectW(SYNCHRONIZE | JOB_OBJECT_QUERY, FALSE, name.c_str());
    if (job == nullptr) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? JobState { JobLook::gone, 0 } : JobState { JobLook::cannot_look, error };
    }
    struct {
        JOBOBJECT_BASIC_PROCESS_ID_LIST list;
        ULONG_PTR more[listed_processes - 1];
    } processes {};
    const BOOL told
        = QueryInformationJobObject(job, JobObjectBasicProcessIdList, &processes, sizeof processes, nullptr);
    const DWORD error = told || GetLastError() == ERROR_MORE_DATA ? 0 : GetLastError();
    CloseHandle(job);
    if (error != 0) {
        return JobState { JobLook::cannot_look, error };
    }
    return JobState { processes.list.NumberOfAssignedProcesses == 0 ? JobLook::empty : JobLook::busy, 0 };
}

// Once the lock is held: waits until the job of the run that held it before
// has no process left, giving the notice if it must wait at all.
FolderLock earlier_interpreters_ended(const std::wstring& job_name, const Deadline& deadline, WaitingNotice& notice)
{
    for (;;) {
        const JobState job = look_at_job(job_name);
        if (job.look == JobLook::gone || job.look == JobLook::empty) {
            return FolderLock { LockOutcome::held, 0 };
        }
        if (job.look == JobLook::cannot_look) {
            return FolderLock { LockOutcome::cannot_lock, job.error };
        }
        if (deadline.milliseconds_left() == 0) {
            return FolderLock { LockOutcome::held_by_another, 0 };
        }
        notice.give();
        Sleep(job_poll_milliseconds);
    }
}

// Creates the mutex, or opens it where another run has, for waiting only;
// nullptr, with the cause in GetLastError, where neither can be done.
HANDLE open_mutex(const std::wstring& name)
{
    PSECURITY_DESCRIPTOR security = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(everyone_may_wait, SDDL_REVISION_1, &security, nullptr)) {
        return nullptr;
    }
    SECURITY_ATTRIBUTES attributes { sizeof attributes, security, FALSE };
    const HANDLE mutex = CreateMutexExW(&attributes, name.c_str(), 0, SYNCHRONIZE);
    const DWORD error = GetLastError();
    LocalFree(security);
    SetLastError(error);
    return mutex;
}

}  // namespace

std::wstring folder_lock_name()
{
    const std::wstring path = folder_path();
    return path.empty() ? std::wstring() : mutex_name(path);
}

std::wstring interpreter_job_name(const std::wstring& lock_name)
{
    return job_name_prefix + lock_name.substr(std::size(mutex_name_prefix) - 1);
}

FolderLock os::lock_game_folder()
{
    const Deadline deadline;
    WaitingNotice notice;
    const std::wstring name = folder_lock_name();
    if (name.empty()) {
        return FolderLock { LockOutcome::cannot_lock, GetLastError() };
    }
    const HANDLE mutex = open_mutex(name);
    if (mutex == nullptr) {
        return FolderLock { LockOutcome::cannot_lock, GetLastError() };
    }
    FolderLock lock = owned_after(WaitForSingleObject(mutex, 0));
    if (lock.outcome == LockOutcome::held_by_another) {
        notice.give();
        lock = owned_after(WaitForSingleObject(mutex, deadline.milliseconds_left()));
    }
    if (lock.outcome != LockOutcome::held) {
        return lock;
    }
    const std::wstring job_name = interpreter_job_name(name);
    lock = earlier_interpreters_ended(job_name, deadline, notice);
    if (lock.outcome == LockOutcome::held) {
        make_interpreter_job(job_name);
    }
    return lock;
}

std::string os::lock_failure_sentence(const FolderLock& lock)
{
    if (lock.outcome == LockOutcome::held_by_another) {
        return "randomizer: another run has held this folder's lock for " + lock_wait_bound()
            + ", so nothing was touched; let the other run end and run randomizer again";
    }
    return "randomizer: the game folder could not be locked (Windows error " + std::to_string(lock.error)
        + "), so nothing was touched: without the lock another run could work in it at the same time";
}

}  // namespace host
