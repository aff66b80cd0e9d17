// The draw of a variant from the seeded generator.
#pragma once

#include <stdint.h>

namespace randomizer {

// X = 1 + floor(r * N), r the generator's next value, in the order the draw
// is written: the constant 1, N, r, the product, its floor, the sum, the
// store into X and the check that follows it.
int16_t draw_variant(int16_t variants);

}  // namespace randomizer
