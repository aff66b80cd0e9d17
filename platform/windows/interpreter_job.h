// The job object that a run's interpreters run in: Windows ends every
// process in it (the interpreter and whatever it started) when the last
// handle to it is closed, which is at the latest when the run's own process
// ends, however it ends. It is named after the folder's lock, so that a run
// that takes over the lock of a run that was ended can find the processes
// that run left and wait for them.
#pragma once

#include <windows.h>

#include <string>

namespace host {

// Makes this run's job under name (interpreter_job_name() of the lock it
// holds), where that name can be had.
void make_interpreter_job(const std::wstring& name);

// This run's job, or nullptr where none could be made; where none was made
// under a name (the run took no lock, or the name could not be had), one
// without a name and with the default security.
[[nodiscard]] HANDLE interpreter_job();

}  // namespace host
