// Where the start-up stub hands over to the compiled code, on the
// program's own stack.
#include "platform/dos/termination.h"
#include "process/startup.h"
#include "randomizer/run_sequence.h"

extern "C" [[noreturn]] void program_main()
{
    dos_machine::watch_termination();
    process::process_entry(randomizer::run_sequence);
}
