// The texts, places and colours of the utility's screen.
#pragma once

#include "base/text.h"
#include "randomizer/call_sites.h"

#include <stdint.h>

namespace randomizer {

constexpr int16_t bright_green = 10;
constexpr int16_t green = 2;
constexpr int16_t black = 0;

// One console write: colour, place, text, then the end of the line.
struct Piece {
    int16_t row;
    int16_t column;
    int16_t foreground;
    base::Text text;
};

// The title (title_pieces, call_sites.h), "Kesk ENEMY Randomizer", the
// initial of each word in bright green and the rest in green. Flow 2 adds
// the version and starts two columns further left, so that both titles are
// centred about column 39.
const Piece (&title_layout(Flow flow))[title_pieces];

extern const Piece rule_piece;        // row 2: "-=" 39 times and "-"
extern const Piece progress_piece;    // row 3
extern const Piece completion_piece;  // row 4

}  // namespace randomizer
