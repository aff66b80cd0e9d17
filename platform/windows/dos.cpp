// A child program on Windows runs as a process of its own
// (platform/windows/execute.h). The rest of the process's frame is the
// hosted PC's (platform/hosted/process_frame.h).
#include "platform/hosted/process_frame.h"
#include "platform/windows/execute.h"

namespace host {

const char* const usual_interpreter = "cmd.exe";

uint16_t run_program(const char* path, const uint8_t* argument_block)
{
    return run_child(path, argument_block);
}

}  // namespace host
