/*
 * Joins the arguments into a DOS command tail and lays it out in a PSP, with both steps holding to
 * the same limit.
 */
#include "platform/hosted/psp.h"

namespace host {
namespace {

constexpr uint16_t tail_count_offset = 0x80;
constexpr uint8_t carriage_return = 0x0D;

}  // namespace

std::string command_tail(const std::vector<std::string>& arguments)
{
    std::string tail;
    for (const std::string& argument : arguments) {
        if (&argument != &arguments.front()) {
            tail += ' ';
        }
        tail += argument;
        // Further arguments could add nothing that survives the cut below.
        if (tail.size() >= command_tail_limit) {
            break;
        }
    }
    if (tail.size() > command_tail_limit) {
        tail.resize(command_tail_limit);
    }
    return tail;
}

Psp psp_with_tail(const std::string& tail)
{
    Psp psp {};
    const std::size_t count = tail.size() < command_tail_limit ? tail.size() : command_tail_limit;
    psp[tail_count_offset] = static_cast<uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        psp[tail_count_offset + 1 + i] = static_cast<uint8_t>(tail[i]);
    }
    // A full tail of 127 characters puts this byte at 0x80 + 1 + 127 = 0x100, the array's last
    // element.
    psp[tail_count_offset + 1 + count] = carriage_return;
    return psp;
}

}  // namespace host
