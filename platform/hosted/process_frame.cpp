// A child program gets the screen as the run has shown it, and what it
// wrote there is not trusted afterwards. A run that ended in an error report
// leaves the cursor on a fresh line, says on standard error what failed and
// ends with status 1; DOS's own return code stays 0 for every run. A screen that could not be written to
// standard output ends the process with status 1 as well, once the run has
// done all it would have done (end_process).
#include "platform/hosted/command_outcome.h"
#include "platform/hosted/dos.h"
#include "platform/hosted/environment.h"
#include "platform/hosted/output.h"
#include "platform/hosted/program_upcalls.h"
#include "platform/hosted/screen_model.h"
#include "platform/hosted/system_upcalls.h"
#include "platform/machine.h"

namespace host {
namespace {

constexpr int error_report_status = 1;

[[noreturn]] void end_after_error_report()
{
    screen().finish(LineEnd::fresh_line);
    say_on_standard_error("randomizer: "
        + programs::error_sentence({ .number = reported_error(),
            .call_site = reported_call_site(),
            .last_command = os::last_command_outcome(),
            .exit_status = os::last_command_exit_status(),
            .comspec = variable_value(inherited_environment(), interpreter_variable),
            .usual_interpreter = os::usual_interpreter })
        + "\n");
    end_process(error_report_status);
}

}  // namespace
}  // namespace host

namespace platform {

uint16_t dos_execute(const char* path, const uint8_t* argument_block)
{
    host::screen().hand_over();
    const uint16_t error = host::os::run_program(path, argument_block);
    host::screen().take_back();
    return error;
}

void dos_terminate(uint8_t return_code)
{
    if (host::reported_error() != 0) {
        host::end_after_error_report();
    }
    host::screen().finish();
    host::end_process(return_code);
}

void dos_terminate_plain()
{
    host::screen().finish();
    host::end_process(0);
}

}  // namespace platform
