#include "random/float_unit.h"

#include "base/environment.h"
#include "base/text.h"
#include "random/float_emulation.h"
#include "random/random.h"

namespace random_numbers {

namespace {

// The emulation keeps nothing from one operation to the next and finishes
// each before it returns.
void emulation_reset()
{
}
void emulation_wait()
{
}

constexpr FloatOperations coprocessor_operations {
    platform::fpu_from_int32,
    platform::fpu_multiply,
    platform::fpu_add,
    platform::fpu_floor,
    platform::fpu_store_int16,
    platform::fpu_to_single,
    platform::fpu_reset,
    platform::fpu_wait,
};

constexpr FloatOperations emulation_operations {
    float_emulation::from_int32,
    float_emulation::multiply,
    float_emulation::add,
    float_emulation::floor,
    float_emulation::store_int16,
    float_emulation::to_single,
    emulation_reset,
    emulation_wait,
};

// The table that every operation goes through.
constinit const FloatOperations* operations_in_use = &emulation_operations;

enum class UnitRequest : uint8_t { none, coprocessor, emulation };

// What the first character of the "87" variable's value asks for, in
// either case.
UnitRequest requested_unit()
{
    switch (base::variable_initial(base::text("87"))) {
    case 'T':
    case 'Y':
        return UnitRequest::coprocessor;
    case 'F':
        return UnitRequest::emulation;
    default:
        return UnitRequest::none;
    }
}

}  // namespace

void choose_float_unit()
{
    switch (requested_unit()) {
    case UnitRequest::coprocessor:
        operations_in_use = &coprocessor_operations;
        break;
    case UnitRequest::emulation:
        operations_in_use = &emulation_operations;
        break;
    case UnitRequest::none:
        operations_in_use = platform::fpu_present() ? &coprocessor_operations : &emulation_operations;
        break;
    }
}

FloatUnit float_unit_in_use()
{
    return operations_in_use == &coprocessor_operations ? FloatUnit::coprocessor : FloatUnit::emulation;
}

const FloatOperations& float_operations()
{
    return *operations_in_use;
}

}  // namespace random_numbers
