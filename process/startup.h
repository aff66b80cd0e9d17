// The process entry: what runs from the moment DOS starts the program until
// the utility's first statement, and the machine survey it makes.
#pragma once

namespace process {

using Statements = void (*)();

// Surveys the machine, takes over the interrupt vectors, makes the version
// and memory checks and starts the console; then runs the statements, which
// end with program_end. Never returns.
[[noreturn]] void process_entry(Statements statements);

}  // namespace process
