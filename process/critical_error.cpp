#include "process/critical_error.h"

#include "base/errors.h"

namespace process {

namespace {

using enum base::ErrorNumber;

constexpr uint8_t record_empty = 0xFF;
constexpr uint8_t critical_code_mask = 0x0F;

// Written at interrupt time by the critical-error handler, one byte at a time.
constinit volatile uint8_t critical_error_record = record_empty;

constexpr uint16_t critical_error_table[16] = {
    error_write_protected,  // 0 write-protected disk
    error_device_fault,     // 1 unit not recognised
    error_disk_not_ready,   // 2 drive not ready
    error_internal,         // 3 command not recognised
    error_disk_media,       // 4 data error (CRC)
    error_internal,         // 5 bad request structure length
    error_disk_media,       // 6 seek error
    error_disk_media,       // 7 media type not recognised
    error_disk_media,       // 8 sector not found
    error_out_of_paper,     // 9 printer out of paper
    error_disk_media,       // 10 write fault
    error_disk_media,       // 11 read fault
    error_device_fault,     // 12 general failure
    error_internal,         // 13 further codes
    error_internal,         // 14
    error_internal,         // 15
};

constexpr uint8_t fail_allowed = 0x08;
constexpr uint8_t first_version_with_allowed_answers = 3;

constinit bool allowed_answers_passed = true;

constexpr uint16_t last_known_dos_error = 18;

constexpr uint16_t system_error_table[last_known_dos_error + 1] = {
    error_internal,             // 0 (none)
    error_internal,             // 1 invalid function
    error_file_not_found,       // 2 file not found
    error_path_not_found,       // 3 path not found
    error_too_many_files,       // 4 too many open files
    error_access_denied,        // 5 access denied
    error_internal,             // 6 invalid handle
    error_internal,             // 7 memory control blocks destroyed
    error_out_of_memory,        // 8 insufficient memory
    error_internal,             // 9 invalid memory block address
    error_internal,             // 10 invalid environment
    error_internal,             // 11 invalid format
    error_internal,             // 12 invalid access code
    error_internal,             // 13 invalid data
    error_internal,             // 14 reserved
    error_file_not_found,       // 15 invalid drive
    error_access_denied,        // 16 attempt to remove the current directory
    error_rename_across_disks,  // 17 not the same device
    error_file_not_found,       // 18 no more files
};

}  // namespace

void critical_error_record_empty()
{
    critical_error_record = record_empty;
}

void critical_error_record_code(uint16_t code)
{
    critical_error_record = static_cast<uint8_t>(code & critical_code_mask);
}

bool critical_error_recorded()
{
    return critical_error_record != record_empty;
}

uint8_t critical_error_code()
{
    return critical_error_record;
}

void critical_error_answers_of(uint8_t dos_major_version)
{
    allowed_answers_passed = dos_major_version >= first_version_with_allowed_answers;
}

uint8_t critical_error_answer(uint8_t allowed_answers)
{
    if (allowed_answers_passed && (allowed_answers & fail_allowed) != 0) {
        return critical_answer_fail;
    }
    return critical_answer_ignore;
}

uint16_t critical_error_numbers(uint8_t code)
{
    return critical_error_table[code & critical_code_mask];
}

uint16_t system_error_numbers(uint16_t dos_error)
{
    if (dos_error > last_known_dos_error) {
        dos_error = 0;
    }
    return system_error_table[dos_error];
}

}  // namespace process
