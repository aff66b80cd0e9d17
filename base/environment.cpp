#include "base/environment.h"

#include "platform/machine.h"

namespace base {

namespace {

constexpr uint8_t entry_end = 0;
constexpr uint8_t equals_sign = '=';

// The entry at offset matches name when it begins with the name's bytes
// followed directly by "=". An entry whose name merely begins with the name
// sought (COMSPECX=...) or has blanks before its "=" does not match.
bool entry_matches(uint16_t offset, Text name)
{
    for (uint16_t i = 0; i < name.length; ++i) {
        if (platform::environment_read(offset + i) != name.byte(i)) {
            return false;
        }
    }
    return platform::environment_read(offset + name.length) == equals_sign;
}

// The offset of the entry after the one at offset, or no_variable when the
// block runs past the 64 KiB that offsets can reach.
uint16_t next_entry(uint16_t offset)
{
    uint16_t end = static_cast<uint16_t>(offset + variable_value_length(offset));
    return end >= no_variable - 1 ? no_variable : static_cast<uint16_t>(end + 1);
}

}  // namespace

uint16_t find_variable_value(Text name)
{
    uint16_t offset = 0;
    while (offset != no_variable && platform::environment_read(offset) != entry_end) {
        if (entry_matches(offset, name)) {
            return offset + name.length + 1;
        }
        offset = next_entry(offset);
    }
    return no_variable;
}

uint16_t variable_value_length(uint16_t offset)
{
    uint16_t length = 0;
    while (offset + length < no_variable && platform::environment_read(offset + length) != entry_end) {
        ++length;
    }
    return length;
}

uint8_t variable_initial(Text name)
{
    uint16_t offset = find_variable_value(name);
    if (offset == no_variable) {
        return 0;
    }
    uint8_t initial = platform::environment_read(offset);
    if (initial >= 'a' && initial <= 'z') {
        initial = static_cast<uint8_t>(initial - 'a' + 'A');
    }
    return initial;
}

}  // namespace base
