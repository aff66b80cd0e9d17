/*
 * Does the draw's arithmetic on the bit patterns of doubles, through the table that
 * float_operations returns, and turns the exceptions of the steps that can fail into one pending
 * error number. reset_random comes first; read_timer then gives the seed, and next_random's value
 * goes through the multiply, floor and add steps into store_int16. A failed step does not stop
 * this chain: check_float_error raises the first failure afterwards.
 */
#include "random/random.h"

#include "base/errors.h"
#include "base/process_upcalls.h"
#include "random/float_unit.h"

namespace random_numbers {

uint32_t generator_state;
uint16_t pending_float_error;

namespace {

constexpr uint32_t unseeded_state = 0xFFFFFFFF;
constexpr uint32_t generator_multiplier = 0x08088405;
constexpr uint32_t generator_increment = 1;
// 2^-31: scales the top 31 bits of the state to a fraction.
constexpr platform::DoubleBits generator_scale = 0x3E00000000000000;

// A pending error stays until check_float_error has raised it.
void make_pending(uint16_t error)
{
    // Only the first failure is kept, so a later one that follows from it cannot replace its
    // number.
    if (pending_float_error == 0) {
        pending_float_error = error;
    }
}

// The errors of an operation: an invalid operation is error 5, an overflow
// error 6. Underflow and inexact results are no failures. Tells whether the
// operation failed.
bool record_failure(uint8_t exceptions)
{
    if (exceptions & platform::fpu_invalid) {
        make_pending(base::error_illegal_function_call);
    } else if (exceptions & platform::fpu_overflow) {
        make_pending(base::error_overflow);
    } else {
        return false;
    }
    return true;
}

[[gnu::noinline]] FloatValue checked(const platform::FpuResult& result)
{
    record_failure(result.exceptions);
    return FloatValue { result.value };
}

}  // namespace

void reset_random()
{
    generator_state = unseeded_state;
    pending_float_error = 0;
    float_operations().reset();
}

FloatValue read_timer()
{
    // The BIOS count stays below 1,573,041, well inside the signed range.
    int32_t ticks = static_cast<int32_t>(platform::bios_read_ticks());
    return multiply_values(FloatValue { float_operations().from_int32(ticks) }, seconds_per_tick);
}

void seed_generator(FloatValue value)
{
    platform::FpuSingleResult single = float_operations().to_single(value.bits);
    if (!record_failure(single.exceptions)) {
        generator_state = single.bits;
    }
}

FloatValue next_random()
{
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on: from FFFFFFFFh the
    // next state is F7F77BFCh.
    generator_state = generator_state * generator_multiplier + generator_increment;
    // Without its lowest bit the value is non-negative as an int32_t, and scaled it is at most 1 -
    // 2^-31, so never 1.
    int32_t top_bits = static_cast<int32_t>(generator_state >> 1);
    return multiply_values(FloatValue { float_operations().from_int32(top_bits) }, FloatValue { generator_scale });
}

FloatValue floor_value(FloatValue x)
{
    return checked(float_operations().floor(x.bits));
}

void store_int16(FloatValue x, int16_t& destination)
{
    platform::FpuInt16Result stored = float_operations().store_int16(x.bits);
    // An invalid exception here means that the value does not fit, so it becomes error 6 and not
    // the 5 that record_failure would give.
    if (stored.exceptions & platform::fpu_invalid) {
        make_pending(base::error_overflow);
    } else {
        destination = stored.value;
    }
}

void check_float_error()
{
    float_operations().wait();
    if (pending_float_error != 0) {
        uint16_t error = pending_float_error;
        // Cleared before the raise, which may not return.
        pending_float_error = 0;
        process::raise_error(error);
    }
}

FloatValue integer_value(int16_t value)
{
    return FloatValue { float_operations().from_int32(value) };
}

FloatValue multiply_values(FloatValue left, FloatValue right)
{
    return checked(float_operations().multiply(left.bits, right.bits));
}

FloatValue add_values(FloatValue left, FloatValue right)
{
    return checked(float_operations().add(left.bits, right.bits));
}

}  // namespace random_numbers
