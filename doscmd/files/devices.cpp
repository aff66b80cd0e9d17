/*
 * Decides from the spelling alone, without asking the file system, whether a name means a DOS
 * device.
 */
#include "doscmd/files/devices.h"

#include "doscmd/files/name_parts.h"

namespace doscmd {
namespace {

constexpr char extension_sign = '.';
constexpr char device_sign = ':';

constexpr Text null_device_name = "NUL";
constexpr Text unavailable_device_names[]
    = { "CON", "PRN", "AUX", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3" };

}  // namespace

Kind device_kind(Text part)
{
    part = without_trailing_dots(part);
    if (!part.empty() && part.back() == device_sign) {
        part.drop_last(1);
    }
    // The colon is gone by now and the extension goes here: "Com1:" is compared as "Com1" and
    // "nul.txt" as "nul", while "NULL" matches nothing.
    const Text base = part.first(part.find(extension_sign));
    if (equal_ignoring_case(base, null_device_name)) {
        return Kind::null_device;
    }
    for (const Text device : unavailable_device_names) {
        if (equal_ignoring_case(base, device)) {
            return Kind::unavailable_device;
        }
    }
    return Kind::missing;
}

}  // namespace doscmd
