// Where the run stood at each statement of the utility, for the sentence
// after an error report: what the statement does and what the rotation's
// files are while it runs. Taken from the statements' counters
// (randomizer/call_sites.h): every statement of a flow has its row here, in
// order, and the build stops when one has none.
#pragma once

#include "randomizer/call_sites.h"

#include <cstdint>

namespace programs {

// What the statement does.
enum class Action : uint8_t {
    start,          // the opening and the argument tests
    check_names,    // the checks before any command line
    command_line,   // the interpreter carries out a command line
    screen,         // a piece of the screen is written
    draw,           // the seed, the draw and the choice
    check_backup,   // kenemy.dat must be gone after the backup lines
    check_variant,  // the variant drawn must be a file
    check_room,     // that fits on the drive
    check_copy,     // kenemy.dat must be a whole copy
    end,            // the last statement
    unknown,        // a counter that no statement has
};

// What the rotation's files are while the statement runs.
enum class Files : uint8_t {
    untouched,    // as before the run
    before_copy,  // the backup lines may have run: the previous data is in
                  // kenemy.dat, or in kenemy.bak where kenemy.dat is gone
    backup_made,  // kenemy.dat is gone: the previous data is in kenemy.bak
    copying,      // the copy may have run: any kenemy.dat is a copy of the variant drawn
    copied,       // the copy is confirmed
    unknown,      // a counter that no statement has
};

struct StepRow {
    randomizer::Step first;
    uint16_t statements;
    Action action;
    Files files;
};

// The title, the rule and the progress line, four statements a piece.
constexpr uint16_t title_statements = randomizer::pieces_before_draw * randomizer::statements_per_piece;

constexpr StepRow step_rows[] = {
    { randomizer::Step::check_backup_name, 1, Action::check_names, Files::untouched },
    { randomizer::Step::check_live_name, 1, Action::check_names, Files::untouched },
    { randomizer::Step::check_live_spellings, 1, Action::check_names, Files::untouched },
    { randomizer::Step::check_backup_spellings, 1, Action::check_names, Files::untouched },
    { randomizer::Step::check_links, 1, Action::check_names, Files::untouched },
    { randomizer::Step::drop_backup, 1, Action::command_line, Files::before_copy },
    { randomizer::Step::keep_backup, 1, Action::command_line, Files::before_copy },
    { randomizer::Step::first_title_piece, title_statements, Action::screen, Files::before_copy },
    { randomizer::Step::seed, 1, Action::draw, Files::before_copy },
    { randomizer::Step::draw, 1, Action::draw, Files::before_copy },
    { randomizer::Step::first_choice, randomizer::most_variants, Action::draw, Files::before_copy },
    { randomizer::Step::check_backup_made, 1, Action::check_backup, Files::before_copy },
    { randomizer::Step::check_variant, 1, Action::check_variant, Files::backup_made },
    { randomizer::Step::check_room, 1, Action::check_room, Files::backup_made },
    { randomizer::Step::copy, 1, Action::command_line, Files::copying },
    { randomizer::Step::check_copy_made, 1, Action::check_copy, Files::copying },
    { randomizer::Step::drop_short_copy, 1, Action::command_line, Files::copying },
    { randomizer::Step::completion_piece, randomizer::statements_per_piece, Action::screen, Files::copied },
    { randomizer::Step::end, 1, Action::end, Files::copied },
};

constexpr bool rows_follow_every_step()
{
    uint16_t next = 0;
    for (const StepRow& row : step_rows) {
        if (static_cast<uint16_t>(row.first) != next || row.statements == 0) {
            return false;
        }
        next = static_cast<uint16_t>(next + row.statements);
    }
    return next == randomizer::steps_per_flow;
}

static_assert(rows_follow_every_step(), "each statement of a flow needs its row in step_rows, in the order of Step");

struct RunPoint {
    Action action;
    Files files;
    // The files while a command line that did not start, or the statement
    // before it, ran: as they were before it.
    Files files_before;
    int16_t variants;  // the flow's number of variants, 0 outside the flows
};

constexpr int16_t variants_of(uint16_t flow)
{
    return static_cast<int16_t>(flow + 2);
}

// The statement whose counter is call_site.
constexpr RunPoint run_point(uint16_t call_site)
{
    if (call_site >= randomizer::program_start_site && call_site < randomizer::first_flow_site) {
        return { Action::start, Files::untouched, Files::untouched, 0 };
    }
    const uint16_t into_flows = static_cast<uint16_t>(call_site - randomizer::first_flow_site);
    const uint16_t flow = static_cast<uint16_t>(into_flows / randomizer::steps_per_flow);
    const uint16_t statement = static_cast<uint16_t>(into_flows % randomizer::steps_per_flow);
    if (call_site < randomizer::first_flow_site || flow > static_cast<uint16_t>(randomizer::Flow::four)) {
        return { Action::unknown, Files::unknown, Files::unknown, 0 };
    }
    Files before = Files::untouched;
    for (const StepRow& row : step_rows) {
        const uint16_t first = static_cast<uint16_t>(row.first);
        if (statement < first + row.statements) {
            return { row.action, row.files, before, variants_of(flow) };
        }
        before = row.files;
    }
    return { Action::unknown, Files::unknown, Files::unknown, 0 };
}

}  // namespace programs
