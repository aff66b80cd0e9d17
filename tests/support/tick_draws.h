// The draws that the clock decides, shared by the tests of the generator, of
// the run sequence and of the programs: a BIOS tick count, the generator as
// it seeds it and after one step, and the variant drawn from 2, 3 and 4. The
// counts run from midnight to the last tick before the next one.
#pragma once

#include <cstdint>

namespace test_support {

struct TickDraw {
    uint32_t ticks;
    uint32_t seed;        // the generator state after the seed
    uint32_t state;       // after one step
    double value;         // the generator's value from that state
    int16_t variants[3];  // drawn from 2, 3 and 4 variants
};

inline constexpr TickDraw tick_draws[] = {
    { 0, 0x00000000, 0x00000001, 0.0, { 1, 1, 1 } },
    { 1, 0x3D60F98E, 0x700217C7, 0.4375319346, { 1, 2, 2 } },
    { 18, 0x3F7D18C0, 0x84347BC1, 0.5164258331, { 2, 2, 3 } },
    { 1000, 0x425BB3B4, 0xD2135285, 0.8206073353, { 2, 3, 4 } },
    { 860001, 0x473883FB, 0x7FFFFFE8, 0.4999999944, { 1, 2, 2 } },
    { 1573039, 0x47A8BFF9, 0x311023DE, 0.1916525285, { 1, 1, 1 } },
};

}  // namespace test_support
