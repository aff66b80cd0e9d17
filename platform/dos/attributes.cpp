// The look-ups of names on DOS: get-attributes (INT 21h AX=4300h), find
// first and next (AH=4Eh, 4Fh) in a disk transfer area of the program's own,
// the free space of the current drive (AH=36h) and the flush of DOS's
// buffers (AH=0Dh). DOS has no links, so no two names are ever one file.
#include "platform/machine.h"

namespace platform {

namespace {

constexpr uint16_t get_attributes = 0x4300;
constexpr uint16_t set_transfer_area = 0x1A00;
constexpr uint16_t find_first = 0x4E00;
constexpr uint16_t find_next = 0x4F00;
constexpr uint16_t get_free_space = 0x3600;
constexpr uint16_t disk_reset = 0x0D00;
constexpr uint16_t default_drive = 0;
constexpr uint16_t invalid_drive = 0xFFFF;
constexpr uint16_t searched_attributes = attribute_directory | attribute_hidden | attribute_system;

// The disk transfer area as find first and next fill it. DOS's own is the
// PSP's command tail, which the program reads, so it gets one of its own.
struct [[gnu::packed]] FindArea {
    uint8_t search_state[21];
    uint8_t attributes;
    uint16_t time;
    uint16_t date;
    uint32_t size;
    char name[13];
};

FindArea find_area;

FindResult found_entry(uint16_t result, bool failed)
{
    if (failed) {
        return FindResult { result, 0, 0 };
    }
    return FindResult { 0, find_area.attributes, find_area.size };
}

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

// A child run since the last search may have left DOS's transfer area
// elsewhere: it is set right before each search begins.
FindResult dos_find_first(const char* path)
{
    uint16_t result = set_transfer_area;
    asm volatile("int $0x21" : "+a"(result) : "d"(&find_area) : "memory");
    result = find_first;
    bool failed;
    asm volatile("int $0x21" : "+a"(result), "+d"(path), "=@ccc"(failed) : "c"(searched_attributes) : "memory");
    return found_entry(result, failed);
}

FindResult dos_find_next()
{
    uint16_t result = find_next;
    bool failed;
    asm volatile("int $0x21" : "+a"(result), "=@ccc"(failed) : : "memory");
    return found_entry(result, failed);
}

Sameness same_file(CountedName, CountedName)
{
    return Sameness::different;
}

// AX sectors per cluster (FFFFh: no such drive), BX free clusters, CX bytes
// per sector.
FreeSpace dos_free_space()
{
    uint16_t sectors_per_cluster = get_free_space;
    uint16_t free_clusters;
    uint16_t sector_bytes;
    asm volatile("int $0x21"
                 : "+a"(sectors_per_cluster), "=b"(free_clusters), "=c"(sector_bytes)
                 : "d"(default_drive)
                 : "cc");
    if (sectors_per_cluster == invalid_drive) {
        return FreeSpace { FreeSpace::Known::no, 0 };
    }
    return FreeSpace { FreeSpace::Known::yes, uint32_t { sectors_per_cluster } * sector_bytes * free_clusters };
}

// AX is not given back; the flags are left as they come.
void dos_flush_buffers()
{
    uint16_t function = disk_reset;
    asm volatile("int $0x21" : "+a"(function) : : "cc", "memory");
}

}  // namespace platform
