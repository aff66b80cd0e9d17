// The command interpreter a POSIX system uses when COMSPEC is not set: the
// doscmd installed beside this program, since the system has none of DOS's.
#pragma once

#include <string>
#include <vector>

namespace host {

// The doscmd installed beside this program, in the folder of its own
// executable; empty when that folder cannot be found.
std::string interpreter_beside_program();

// The entries with COMSPEC=interpreter added when they hold no COMSPEC entry
// at all (an empty one counts) and the interpreter's file exists; otherwise
// the entries as they are.
std::vector<std::string> with_default_interpreter(std::vector<std::string> entries, const std::string& interpreter);

// The same with interpreter_beside_program, which is looked for only where
// the entries hold no COMSPEC.
std::vector<std::string> with_default_interpreter(std::vector<std::string> entries);

}  // namespace host
