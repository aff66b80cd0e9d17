// A child program on Windows runs as a process of its own
// (platform/windows/execute.h). The rest of the process's frame is the
// hosted PC's (platform/hosted/system_upcalls.h).
#include "platform/hosted/system_upcalls.h"
#include "platform/windows/execute.h"

namespace host {

const char* const os::usual_interpreter = "cmd.exe";

uint16_t os::run_program(const char* path, const uint8_t* argument_block)
{
    return run_child(path, argument_block);
}

}  // namespace host
