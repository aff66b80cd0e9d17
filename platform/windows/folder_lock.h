// What the Windows back-end's folder lock rests on, for its tests: the name
// of the mutex that stands for the current folder, and of the job of its
// holder's interpreters.
#pragma once

#include <string>

namespace host {

// The mutex's full name, in the namespace that every session shares
// ("Global\..."), or "" when the folder's path cannot be told.
[[nodiscard]] std::wstring folder_lock_name();

// The name of the job that the interpreters of the lock's holder run in
// (interpreter_job.h), for the lock of that name, in the same namespace.
[[nodiscard]] std::wstring interpreter_job_name(const std::wstring& lock_name);

}  // namespace host
