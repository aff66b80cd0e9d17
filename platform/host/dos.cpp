// DOS's answers on the POSIX host: memory needs no managing, and ending the
// process gives the terminal back first. A run that ended in an error report
// leaves the cursor on a fresh line, says on standard error what failed and
// ends with status 1; DOS's own return code stays 0 for every run.
#include "platform/host/environment.h"
#include "platform/host/error_sentence.h"
#include "platform/host/execute.h"
#include "platform/host/host_machine.h"
#include "platform/host/output.h"
#include "platform/host/terminal.h"
#include "platform/machine.h"

#include <cstdlib>
#include <unistd.h>

namespace host {

uint16_t reported_error = 0;

namespace {

constexpr int error_report_status = 1;

[[noreturn]] void end_after_error_report()
{
    screen().finish(LineEnd::fresh_line);
    const std::string sentence = "randomizer: "
        + error_sentence(
            { reported_error, last_command_outcome(), variable_value(inherited_environment(), interpreter_variable) })
        + "\n";
    write_all(STDERR_FILENO, sentence.data(), sentence.size());
    std::exit(error_report_status);
}

}  // namespace

}  // namespace host

namespace platform {

ProcessorClass processor_class()
{
    return ProcessorClass::intel_80386_or_later;
}

DosVersion dos_get_version()
{
    return DosVersion { 5, 0 };
}

// The process's memory is the host's business: the core's areas are
// reported as one 64 KiB segment, and every resize succeeds.
uint16_t program_paragraphs()
{
    return 0x1000;
}

ResizeResult dos_resize_block(uint16_t)
{
    return ResizeResult { 0, 0 };
}

void process_error_reported(uint16_t number)
{
    host::reported_error = number;
}

void dos_terminate(uint8_t return_code)
{
    if (host::reported_error != 0)
        host::end_after_error_report();
    host::screen().finish();
    std::exit(return_code);
}

void dos_terminate_plain()
{
    host::screen().finish();
    std::exit(0);
}

}  // namespace platform
