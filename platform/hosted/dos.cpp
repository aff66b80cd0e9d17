// DOS's answers on a hosted PC where they need no operating system: the
// version, the PSP and environment block that the start-up built, memory
// that needs no managing, and the error report's number and call site.
#include "platform/hosted/dos.h"

#include "platform/hosted/environment.h"
#include "platform/hosted/psp.h"
#include "platform/machine.h"

namespace host {
namespace {

Psp process_psp {};
std::vector<std::string> process_entries;
std::vector<uint8_t> process_block { 0 };
uint16_t report_number = 0;
uint16_t report_site = 0;

}  // namespace

void set_command_tail(const std::string& tail)
{
    process_psp = psp_with_tail(tail);
}

void set_environment(std::vector<std::string> entries)
{
    process_block = core_environment_block(entries);
    process_entries = std::move(entries);
}

const std::vector<std::string>& inherited_environment()
{
    return process_entries;
}

uint16_t reported_error()
{
    return report_number;
}

uint16_t reported_call_site()
{
    return report_site;
}

}  // namespace host

namespace platform {

DosVersion dos_get_version()
{
    return DosVersion { 5, 0 };
}

uint8_t psp_read(uint16_t offset)
{
    return offset < host::process_psp.size() ? host::process_psp[offset] : 0;
}

uint8_t environment_read(uint16_t offset)
{
    return offset < host::process_block.size() ? host::process_block[offset] : 0;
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

void process_error_reported(uint16_t number, uint16_t call_site)
{
    host::report_number = number;
    host::report_site = call_site;
}

}  // namespace platform
