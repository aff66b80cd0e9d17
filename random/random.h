// The clock, the pseudo-random generator and the floating-point steps of the
// draw. The time of day, read as BIOS clock ticks, becomes a clock value in
// seconds; its single-precision bit pattern seeds a 32-bit linear
// congruential generator whose values lie in [0, 1); the floating-point steps
// turn such a value into a variant number.
//
// The core has no floating-point type of its own: a floating value is the
// bit pattern of an IEEE double, and the arithmetic runs on the floating-point
// unit chosen at start-up, the coprocessor or its emulation. A failing
// operation delivers no result and makes an error pending; check_float_error
// raises it.
#pragma once

#include "platform/machine.h"

#include <stdint.h>

namespace random_numbers {

struct FloatValue {
    platform::DoubleBits bits;
};

// The IEEE double nearest to 65,536 / 1,193,180 seconds, the length of one
// clock tick.
constexpr FloatValue seconds_per_tick { 0x3FAC1F31BA31008B };

// The generator's whole state.
extern uint32_t generator_state;
// The error number of the first floating-point failure not yet raised, or 0.
extern uint16_t pending_float_error;

enum class FloatUnit : uint8_t { coprocessor, emulation };

// Part of the start-up's machine survey: chooses the floating-point unit.
// The environment variable "87" decides when the first character of its
// value is T or Y (the coprocessor) or F (the emulation), in either case;
// otherwise the coprocessor is used when one is present. Until it has been
// called the emulation is in use.
void choose_float_unit();
FloatUnit float_unit_in_use();

// Part of program_start: the generator state becomes FFFFFFFFh, no error is
// pending and the floating-point unit is reset.
void reset_random();

// The BIOS tick count since midnight times seconds_per_tick.
FloatValue read_timer();
// The generator state becomes the single-precision bit pattern of value
// (rounded to nearest, ties to even). A value beyond the single range makes
// error 6 pending and leaves the state unchanged.
void seed_generator(FloatValue value);
// Advances the generator and returns (generator_state >> 1) / 2^31.
FloatValue next_random();
// The largest whole number not greater than x.
FloatValue floor_value(FloatValue x);
// Rounds x to a whole number (to nearest, ties to even) and stores it. A
// rounded value outside -32,768 to 32,767 stores nothing and makes error 6
// pending.
void store_int16(FloatValue x, int16_t& destination);
// Raises the pending error, if any, through process::raise_error and clears
// it; otherwise does nothing.
void check_float_error();

// Whether the coprocessor's exception signal (its interrupt through vector
// 02h) carries an error of the draw. It never does: every floating-point
// operation hands its exceptions back with its result, and the coprocessor
// runs with its exceptions masked, so a pending error is recorded when the
// operation returns, and the interrupt is passed on.
constexpr bool float_exception_signalled()
{
    return false;
}

// The arithmetic with which the draw combines these steps. An invalid
// operation makes error 5 pending, an overflow error 6; the value returned
// is then the unit's default (a NaN or an infinity).
FloatValue integer_value(int16_t value);
FloatValue multiply_values(FloatValue left, FloatValue right);
FloatValue add_values(FloatValue left, FloatValue right);

}  // namespace random_numbers
