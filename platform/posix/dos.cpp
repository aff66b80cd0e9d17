// A child program on a POSIX system runs as a process of its own; the
// critical errors it reported through the channel reach INT 24h once it has
// ended. The rest of the process's frame is the hosted PC's
// (platform/hosted/system_upcalls.h).
#include "platform/hosted/system_upcalls.h"
#include "platform/hosted/vectors.h"
#include "platform/posix/execute.h"

namespace host {

const char* const os::usual_interpreter = "doscmd";

uint16_t os::run_program(const char* path, const uint8_t* argument_block)
{
    const ChildRun run = run_child(path, argument_block);
    for (const uint8_t code : run.critical_errors) {
        deliver_critical_error(code);
    }
    return run.dos_error;
}

}  // namespace host
