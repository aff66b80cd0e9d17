// build/bin/randomizer: the utility as a POSIX program on a terminal.
#include "platform/posix/standard_handles.h"
#include "platform/posix/startup.h"
#include "process/startup.h"
#include "programs/posix/options.h"
#include "randomizer/run_sequence.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    host::open_missing_standard_handles();
    if (const programs::Request request = programs::request_of(argc, argv); request != programs::Request::run) {
        return programs::answer(request, argc, argv);
    }
    host::start_machine(argc, argv, environ);
    process::process_entry(randomizer::run_sequence);
}
