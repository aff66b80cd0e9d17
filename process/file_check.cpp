#include "process/file_check.h"

#include "base/error_report.h"
#include "base/errors.h"
#include "platform/machine.h"
#include "process/critical_error.h"

namespace process {

namespace {

constexpr uint16_t dos_file_not_found = 2;
constexpr uint16_t dos_path_not_found = 3;

// The name, zero-ended, as DOS takes a path: 127 bytes and the zero.
constexpr uint16_t path_capacity = 128;

uint8_t checked_path[path_capacity];

void copy_path(base::Text name)
{
    if (name.length >= path_capacity) {
        base::raise_error(base::error_illegal_function_call);
    }
    for (uint16_t i = 0; i < name.length; ++i) {
        checked_path[i] = name.byte(i);
    }
    checked_path[name.length] = 0;
}

}  // namespace

// The process's own critical-error handler holds vector 24h throughout the
// run, outside the command lines, so a critical error reaches the record.
FileKind file_kind(base::Text name)
{
    copy_path(name);
    critical_error_record_empty();
    platform::AttributesResult found = platform::dos_get_attributes(reinterpret_cast<const char*>(checked_path));
    if (critical_error_recorded()) {
        base::raise_error(critical_error_numbers(critical_error_code()));
    }
    if (found.error == dos_file_not_found || found.error == dos_path_not_found) {
        return FileKind::missing;
    }
    if (found.error != 0) {
        base::raise_error(system_error_numbers(found.error));
    }
    return (found.attributes & platform::attribute_directory) != 0 ? FileKind::folder : FileKind::file;
}

}  // namespace process
