// Critical errors (disk and device failures that DOS reports through vector
// 24h) and the tables that turn DOS's codes into error numbers.
#pragma once

#include <stdint.h>

namespace process {

// The critical-error record: empty, or the code 0 to 15 of the last critical
// error DOS reported. The handler of vector 24h records the low four bits of
// the code DOS passes in DI.
void critical_error_record_empty();
void critical_error_record_code(uint16_t code);
bool critical_error_recorded();
uint8_t critical_error_code();

// Critical-error code (the low four bits of DI) to error number.
uint16_t critical_error_numbers(uint8_t code);

// DOS error code of a failed call to error number; codes above 18 count as 0.
uint16_t system_error_numbers(uint16_t dos_error);

}  // namespace process
