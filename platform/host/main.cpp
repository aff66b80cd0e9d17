// build/bin/randomizer: the utility as a POSIX program on a terminal.
#include "platform/host/host_machine.h"
#include "process/startup.h"
#include "randomizer/run_sequence.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    host::start_machine(argc, argv, environ);
    process::process_entry(randomizer::run_sequence);
}
