// DOS's answers on the POSIX host: memory needs no managing, and ending the
// process gives the terminal back first.
#include "platform/host/host_machine.h"
#include "platform/host/terminal.h"
#include "platform/machine.h"

#include <cstdlib>

namespace host {

uint16_t reported_error = 0;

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
    host::screen().finish();
    std::exit(return_code);
}

void dos_terminate_plain()
{
    host::screen().finish();
    std::exit(0);
}

}  // namespace platform
