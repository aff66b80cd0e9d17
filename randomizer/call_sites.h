// The error counter of every statement of the utility. The counters increase
// in the order in which the statements stand: the opening and the argument
// tests first, then flow 2, flow 3 and flow 4, each flow a block of the same
// size. A raised error's report names the counter of the statement in progress.
#pragma once

#include <stdint.h>

namespace randomizer {

enum class Flow : uint8_t { two, three, four };

// Each written piece of the screen is four statements: colour, place, text
// and the end of the line.
enum class PieceStatement : uint8_t { colour, cursor, text, line_end };
constexpr uint16_t statements_per_piece = 4;

constexpr uint16_t title_pieces = 6;
// Written before the draw: the title, the rule and the progress line.
constexpr uint16_t pieces_before_draw = title_pieces + 2;
// The variants of the largest flow, one test of the choice each.
constexpr uint16_t most_variants = 4;

// The statements of one flow, in order. A flow writes nine pieces: six of
// the title, the rule, the progress line and, once the copy is confirmed, the
// completion line. The checks look at the names before anything is touched,
// at the files after the backup lines and after the copy, and at the drive's
// room before it.
enum class Step : uint16_t {
    check_backup_name,       // kenemy.bak must be no folder and no hidden or system file
    check_live_name,         // nor kenemy.dat; is there a live file?
    check_live_spellings,    // kenemy.dat must stand in one spelling only
    check_backup_spellings,  // and kenemy.bak
    check_links,             // no two of the rotation's names may be one file; no variant hidden
    drop_backup,
    keep_backup,
    first_title_piece,
    seed = first_title_piece + pieces_before_draw * statements_per_piece,
    draw,
    first_choice,                                      // the test for variant 1; the others follow
    check_backup_made = first_choice + most_variants,  // kenemy.dat must be gone
    check_variant,                                     // the variant drawn must be a file
    check_room,                                        // that fits on the drive, where DOS can tell
    copy,
    check_copy_made,  // kenemy.dat must be a file of the variant's size, read from the disk
    drop_short_copy,  // a cut-short kenemy.dat is removed
    completion_piece,
    end = completion_piece + statements_per_piece,
};

constexpr uint16_t steps_per_flow = static_cast<uint16_t>(Step::end) + 1;

constexpr uint16_t program_start_site = 1;
constexpr uint16_t clear_screen_site = 2;

// The argument tests against "2", "3" and "4".
constexpr uint16_t argument_test_site(int16_t key)
{
    return static_cast<uint16_t>(3 + (key - 2));
}

constexpr uint16_t first_flow_site = argument_test_site(4) + 1;

constexpr uint16_t call_site(Flow flow, Step step)
{
    return static_cast<uint16_t>(
        first_flow_site + static_cast<uint16_t>(flow) * steps_per_flow + static_cast<uint16_t>(step));
}

// Pieces are numbered from 0 in the order they are written: the six title
// pieces, the rule, the progress line.
constexpr uint16_t piece_site(Flow flow, uint16_t piece, PieceStatement statement)
{
    return static_cast<uint16_t>(
        call_site(flow, Step::first_title_piece) + piece * statements_per_piece + static_cast<uint16_t>(statement));
}

constexpr uint16_t completion_site(Flow flow, PieceStatement statement)
{
    return static_cast<uint16_t>(call_site(flow, Step::completion_piece) + static_cast<uint16_t>(statement));
}

constexpr uint16_t choice_site(Flow flow, int16_t variant)
{
    return static_cast<uint16_t>(call_site(flow, Step::first_choice) + (variant - 1));
}

}  // namespace randomizer
