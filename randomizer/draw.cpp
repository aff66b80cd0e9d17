/*
 * Scales the generator's next fraction to a whole number from 1 to the variant count: 0.75 with 4
 * variants gives 1 + 3 = 4.
 */
#include "randomizer/draw.h"

#include "random/random.h"

namespace randomizer {

int16_t draw_variant(int16_t variants)
{
    using namespace random_numbers;
    // Stays 0 if the store fails, since store_int16 then writes nothing.
    int16_t drawn = 0;
    FloatValue one = integer_value(1);
    FloatValue count = integer_value(variants);
    FloatValue r = next_random();
    FloatValue product = multiply_values(r, count);
    FloatValue whole = floor_value(product);
    FloatValue sum = add_values(one, whole);
    store_int16(sum, drawn);
    check_float_error();
    return drawn;
}

}  // namespace randomizer
