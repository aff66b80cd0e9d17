// DOS's get-attributes call (INT 21h AX=4300h).
#include "platform/machine.h"

namespace platform {

namespace {

constexpr uint16_t get_attributes = 0x4300;

}  // namespace

// DS:DX is the path; CX comes back with the attributes, or AX with the error.
AttributesResult dos_get_attributes(const char* path)
{
    uint16_t result = get_attributes;
    uint16_t attributes;
    bool failed;
    asm volatile("int $0x21" : "+a"(result), "=c"(attributes), "+d"(path), "=@ccc"(failed) : : "memory");
    if (failed) {
        return AttributesResult { result, 0 };
    }
    return AttributesResult { 0, attributes };
}

}  // namespace platform
