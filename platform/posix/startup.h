// Setting up the POSIX system as the machine the core runs on.
#pragma once

namespace host {

// Takes the game folder's lock (where it cannot be had, says why on standard
// error and ends the process with status 1, the screen untouched), builds
// the PSP's command tail from the arguments, the environment block from envp
// (with COMSPEC naming the doscmd beside the program when envp has none),
// and the screen on standard output, and installs the signal handlers.
// Called once, before the core starts.
void start_machine(int argc, char** argv, char** envp);

}  // namespace host
