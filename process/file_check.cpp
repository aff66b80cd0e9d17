#include "process/file_check.h"

#include "base/errors.h"
#include "base/process_upcalls.h"
#include "contracts/dos_errors.h"
#include "platform/machine.h"
#include "process/critical_error.h"

namespace process {

namespace {

// The name, zero-ended, as DOS takes a path: 127 bytes and the zero.
constexpr uint16_t path_capacity = 128;

uint8_t checked_path[path_capacity];

const char* zero_ended(base::Text name)
{
    if (name.length >= path_capacity) {
        process::raise_error(base::error_illegal_function_call);
    }
    for (uint16_t i = 0; i < name.length; ++i) {
        checked_path[i] = name.byte(i);
    }
    checked_path[name.length] = 0;
    critical_error_record_empty();
    return reinterpret_cast<const char*>(checked_path);
}

void stop_at_critical_error()
{
    if (critical_error_recorded()) {
        process::raise_error(critical_error_numbers(critical_error_code()));
    }
}

// After the call: a critical error met during it, then the call's own
// refusal. Returns whether the call found what it looked for.
bool found_after(uint16_t error)
{
    stop_at_critical_error();
    if (error == platform::dos_file_not_found || error == platform::dos_path_not_found
        || error == platform::dos_no_more_files) {
        return false;
    }
    if (error != 0) {
        process::raise_error(system_error_numbers(error));
    }
    return true;
}

constexpr uint16_t no_entry_on_disk = platform::attribute_volume_label | platform::attribute_device;
constexpr uint16_t unseen_by_the_interpreter = platform::attribute_hidden | platform::attribute_system;

FileKind kind_of(uint16_t attributes)
{
    if ((attributes & platform::attribute_directory) != 0) {
        return FileKind::folder;
    }
    if ((attributes & no_entry_on_disk) != 0) {
        return FileKind::missing;
    }
    return (attributes & unseen_by_the_interpreter) != 0 ? FileKind::hidden_or_system : FileKind::file;
}

}  // namespace

// The process's own critical-error handler holds vector 24h throughout the
// run, outside the command lines, so a critical error reaches the record.
FileKind file_kind(base::Text name)
{
    platform::AttributesResult found = platform::dos_get_attributes(zero_ended(name));
    return found_after(found.error) ? kind_of(found.attributes) : FileKind::missing;
}

FoundFile find_file(base::Text name)
{
    platform::FindResult found = platform::dos_find_first(zero_ended(name));
    const FileKind kind = found_after(found.error) ? kind_of(found.attributes) : FileKind::missing;
    return FoundFile { kind, kind == FileKind::missing ? 0 : found.size };
}

Spellings spellings_of(base::Text name)
{
    if (find_file(name).kind == FileKind::missing) {
        return Spellings::one;
    }
    critical_error_record_empty();
    const platform::FindResult next = platform::dos_find_next();
    return found_after(next.error) && kind_of(next.attributes) != FileKind::missing ? Spellings::several
                                                                                    : Spellings::one;
}

// A name that could not be looked at is no answer: the critical error it met
// stops the run, before any file is touched.
Linked linked(base::Text first, base::Text second)
{
    switch (platform::same_file({ first.chars, first.length }, { second.chars, second.length })) {
    case platform::Sameness::not_known:
        stop_at_critical_error();
        process::raise_error(base::error_device_fault);
    case platform::Sameness::two_names:
        return Linked::two_names;
    case platform::Sameness::through_a_link:
        return Linked::through_a_link;
    case platform::Sameness::different:
        break;
    }
    return Linked::no;
}

Room room_for(platform::FileSize bytes)
{
    platform::FreeSpace free = platform::dos_free_space();
    return free.known == platform::FreeSpace::Known::yes && free.bytes < bytes ? Room::too_little
                                                                               : Room::enough_or_not_known;
}

void flush_disk_buffers()
{
    critical_error_record_empty();
    platform::dos_flush_buffers();
    stop_at_critical_error();
}

}  // namespace process
