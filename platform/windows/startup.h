// Setting up Windows as the machine the core runs on.
#pragma once

#include <string>
#include <vector>

namespace host {

// Takes the game folder's lock (where it cannot be had, says why on standard
// error and ends the process with status 1, the console untouched), builds
// the PSP's command tail from the arguments (platform/windows/command_line.h)
// as the POSIX program builds it from argv, the environment block from the
// process's environment (as
// platform/windows/text.h converts each entry), and the screen on standard
// output. Called once, before the core starts.
void start_machine(const std::vector<std::wstring>& arguments);

}  // namespace host
