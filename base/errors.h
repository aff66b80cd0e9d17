// The error numbers the services raise (base/error_numbers.h lists them).
// No text belongs to a number in the core: the report shows the number alone.
#pragma once

#include "base/error_numbers.h"

#include <stdint.h>

namespace base {

enum ErrorNumber : uint16_t {
#define BASE_ERROR_ENUMERATOR(name, number, reach, meaning) error_##name = number,
    BASE_ERROR_NUMBERS(BASE_ERROR_ENUMERATOR)
#undef BASE_ERROR_ENUMERATOR
};

}  // namespace base
