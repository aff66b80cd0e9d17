#include "platform/host/psp.h"

#include "platform/machine.h"

#include <array>

namespace host {
namespace {

// 256 bytes of PSP and one more, so that the carriage return behind a tail
// of 127 characters has its place.
std::array<uint8_t, 0x101> psp {};

constexpr uint16_t tail_count_offset = 0x80;
constexpr uint8_t carriage_return = 0x0D;

}  // namespace

std::string command_tail(const std::vector<std::string>& arguments)
{
    std::string tail;
    for (const std::string& argument : arguments) {
        if (&argument != &arguments.front())
            tail += ' ';
        tail += argument;
        if (tail.size() >= command_tail_limit)
            break;
    }
    if (tail.size() > command_tail_limit)
        tail.resize(command_tail_limit);
    return tail;
}

void set_command_tail(const std::string& tail)
{
    psp.fill(0);
    const std::size_t count = tail.size() < command_tail_limit ? tail.size() : command_tail_limit;
    psp[tail_count_offset] = static_cast<uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i)
        psp[tail_count_offset + 1 + i] = static_cast<uint8_t>(tail[i]);
    psp[tail_count_offset + 1 + count] = carriage_return;
}

}  // namespace host

namespace platform {

uint8_t psp_read(uint16_t offset)
{
    return offset < host::psp.size() ? host::psp[offset] : 0;
}

}  // namespace platform
