// Setting up Windows as the machine the core runs on.
#pragma once

#include <string_view>

namespace host {

// Takes the game folder's lock (where it cannot be had, says why on standard
// error and ends the process with status 1, the console untouched), builds
// the PSP's command tail from the text after the program's name, the
// environment block from the process's environment (as
// platform/windows/text.h converts each entry), and the screen on standard
// output. Called once, before the core starts.
void start_machine(std::wstring_view arguments_as_typed);

}  // namespace host
