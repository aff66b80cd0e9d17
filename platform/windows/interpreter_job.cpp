#include "platform/windows/interpreter_job.h"

#include <sddl.h>

namespace host {
namespace {

// Everyone may wait for the job and ask which processes are in it (a run of
// another user takes over the lock too); the handle it is made with has
// every right it asks for.
constexpr wchar_t everyone_may_query[] = L"D:(A;;0x00100004;;;WD)";

HANDLE job = nullptr;

HANDLE created_named_job(const std::wstring& name)
{
    PSECURITY_DESCRIPTOR security = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            everyone_may_query, SDDL_REVISION_1, &security, nullptr)) {
        return nullptr;
    }
    SECURITY_ATTRIBUTES attributes { sizeof attributes, security, FALSE };
    const HANDLE created = CreateJobObjectW(&attributes, name.c_str());
    LocalFree(security);
    return created;
}

// Every process in the job is ended when its last handle is closed; none
// may leave it.
HANDLE killed_on_close(HANDLE created)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (created != nullptr
        && !SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(created);
        return nullptr;
    }
    return created;
}

}  // namespace

void make_interpreter_job(const std::wstring& name)
{
    if (job == nullptr) {
        job = killed_on_close(created_named_job(name));
    }
}

HANDLE interpreter_job()
{
    if (job == nullptr) {
        job = killed_on_close(CreateJobObjectW(nullptr, nullptr));
    }
    return job;
}

}  // namespace host
