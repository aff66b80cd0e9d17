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

// The answer to DOS's question, given the answers DOS allows (AH of the
// call: bit 3 set when "fail" is allowed, from DOS 3.0 on): "fail" where it
// is allowed, so that the call in progress returns failed and DOS keeps
// nothing it could not read; otherwise "ignore". Either way DOS shows no
// prompt of its own. DOS 2 passes no allowed answers: there it is "ignore".
void critical_error_answers_of(uint8_t dos_major_version);
[[nodiscard]] uint8_t critical_error_answer(uint8_t allowed_answers);

constexpr uint8_t critical_answer_ignore = 0;
constexpr uint8_t critical_answer_fail = 3;

// Critical-error code (the low four bits of DI) to error number.
uint16_t critical_error_numbers(uint8_t code);

// DOS error code of a failed call to error number; codes above 18 count as 0.
uint16_t system_error_numbers(uint16_t dos_error);

}  // namespace process
