// What each error number means to a user, as the documents say it, taken
// from the one list of base/error_numbers.h. The documents' tables of error
// numbers are held to it by the tests.
#pragma once

#include "base/error_numbers.h"

#include <cstdint>
#include <string_view>

namespace programs {

// The programs that can raise a number: RANDOMIZ.COM cannot see links or a
// second spelling, so 64 is the hosted programs' alone.
enum class Reach { every_program, hosted_programs };

struct ErrorMeaning {
    uint16_t number;
    Reach reach;
    std::string_view text;
};

constexpr ErrorMeaning error_meanings[] = {
#define HOST_ERROR_MEANING(name, number, reach, meaning) { number, Reach::reach, meaning },
    BASE_ERROR_NUMBERS(HOST_ERROR_MEANING)
#undef HOST_ERROR_MEANING
};

}  // namespace programs
