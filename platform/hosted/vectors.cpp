/*
 * Keeps 256 far addresses in an array that read_vector and write_vector access directly. The
 * addresses are compared, never jumped to: each deliver function calls its core upcall only while
 * its vector equals what handler_address gives, and otherwise drops the event.
 */
#include "platform/hosted/vectors.h"

#include "platform/machine.h"
#include "platform/upcalls.h"

#include <array>

namespace host {
namespace {

constexpr uint8_t divide_error_vector = 0x00;
constexpr uint8_t critical_error_vector = 0x24;

constexpr std::array<platform::FarAddress, 256> system_vectors()
{
    std::array<platform::FarAddress, 256> vectors {};
    for (unsigned number = 0; number < vectors.size(); ++number) {
        // Four bytes apart, so vector 24h starts as F000:0090.
        vectors[number] = platform::far_address(system_handler_segment, static_cast<uint16_t>(number * 4));
    }
    return vectors;
}

std::array<platform::FarAddress, 256> vector_table = system_vectors();

}  // namespace

void deliver_divide_error()
{
    if (vector_table[divide_error_vector] == platform::handler_address(platform::Handler::divide_error)) {
        core_divide_error();
    }
}

void deliver_critical_error(uint8_t code)
{
    if (vector_table[critical_error_vector] == platform::handler_address(platform::Handler::critical_error)) {
        core_critical_error(code);
    }
}

}  // namespace host

namespace platform {

FarAddress read_vector(uint8_t number)
{
    // A uint8_t index cannot pass the 256 entries, so no range check is needed.
    return host::vector_table[number];
}

void write_vector(uint8_t number, FarAddress handler)
{
    host::vector_table[number] = handler;
}

FarAddress handler_address(Handler handler)
{
    // critical_error, enumerator 4, gives C000:0040; reordering Handler changes these addresses.
    return far_address(host::own_handler_segment, static_cast<uint16_t>(static_cast<unsigned>(handler) * 16));
}

}  // namespace platform
