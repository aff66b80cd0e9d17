// Where the start-up stub hands over to the compiled code, on the
// program's own stack.
#include "process/startup.h"
#include "randomizer/run_sequence.h"

extern "C" [[noreturn]] void program_main()
{
    process::process_entry(randomizer::run_sequence);
}
