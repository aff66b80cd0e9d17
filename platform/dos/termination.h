// The end of the process however DOS ends it.
#pragma once

namespace dos_machine {

// Points the PSP's terminate address at the program's terminate entry, so
// that the handler set is given back even when DOS ends the program itself
// (Ctrl-C met in a DOS call) before program_end has run.
void watch_termination();

}  // namespace dos_machine
