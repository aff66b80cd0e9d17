// The error numbers the services raise. No text belongs to a number: the
// report shows the number alone.
#pragma once

#include <stdint.h>

namespace base {

enum ErrorNumber : uint16_t {
    error_illegal_function_call = 5,
    error_overflow = 6,
    error_out_of_memory = 7,
    error_division_by_zero = 11,
    error_out_of_paper = 27,
    error_internal = 51,
    error_file_not_found = 53,
    error_device_fault = 57,
    error_file_already_exists = 58,
    error_disk_full = 61,
    error_bad_file_name = 64,
    error_too_many_files = 67,
    error_write_protected = 70,
    error_disk_not_ready = 71,
    error_disk_media = 72,
    error_rename_across_disks = 74,
    error_access_denied = 75,
    error_path_not_found = 76,
};

}  // namespace base
