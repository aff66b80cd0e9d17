#include "randomizer/run_sequence.h"

#include "console/console.h"
#include "process/program.h"

namespace randomizer {

void run_sequence()
{
    process::program_start();
    console::clear_screen();
    process::program_end();
}

}  // namespace randomizer
