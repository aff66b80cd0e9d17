/*
 * Holds the pieces of the screen as constants, so that no text is put together at run time.
 * title_layout picks one of two titles with the same number of pieces, which are written in array
 * order. The rule's text points into rule_line, so that array has to last as long as the piece.
 */
#include "randomizer/screen_layout.h"

namespace randomizer {

using base::text;

namespace {

// "-=" written 39 times and then one "-": 79 characters, so that column 80
// of row 2 stays blank.
constexpr uint16_t rule_length = 39 * 2 + 1;

struct RuleLine {
    char bytes[rule_length];
};

constexpr RuleLine make_rule_line()
{
    RuleLine rule {};
    for (uint16_t i = 0; i < rule_length; ++i) {
        // The last index, 78, is even, so the rule ends in "-" as it begins.
        rule.bytes[i] = i % 2 == 0 ? '-' : '=';
    }
    return rule;
}

constexpr RuleLine rule_line = make_rule_line();

// A column follows from the piece before: "esk " at 28 fills four cells, so E stands at 32. Column
// 37 is skipped as the blank between two words.
constexpr Piece title_with_version[title_pieces] = {
    { 1, 27, bright_green, text("K") },
    { 1, 28, green, text("esk ") },
    { 1, 32, bright_green, text("E") },
    { 1, 33, green, text("NEMY") },
    { 1, 38, bright_green, text("R") },
    { 1, 39, green, text("andomizer 1.6") },
};

constexpr Piece title_without_version[title_pieces] = {
    { 1, 29, bright_green, text("K") },
    { 1, 30, green, text("esk ") },
    { 1, 34, bright_green, text("E") },
    { 1, 35, green, text("NEMY") },
    { 1, 40, bright_green, text("R") },
    { 1, 41, green, text("andomizer") },
};

}  // namespace

const Piece (&title_layout(Flow flow))[title_pieces]
{
    return flow == Flow::two ? title_with_version : title_without_version;
}

constinit const Piece rule_piece = { 2, 1, bright_green, { rule_line.bytes, rule_length } };
constinit const Piece progress_piece = { 3, 1, green, text("RANDOMIZING, please wait...") };
constinit const Piece completion_piece = { 4, 1, green, text("RANDOMIZATION complete") };

}  // namespace randomizer
