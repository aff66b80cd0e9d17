// The rows of text that a run of the utility leaves on the screen, from the
// top, as each program's tests expect them: the title of the flow, the rule,
// the progress and completion lines, and the error report of a run that
// stopped at a step.
#pragma once

#include "randomizer/call_sites.h"

#include <string>
#include <vector>

namespace test_support {

inline std::string expected_title(randomizer::Flow flow)
{
    if (flow == randomizer::Flow::two) {
        return std::string(26, ' ') + "Kesk ENEMY Randomizer 1.6";
    }
    return std::string(28, ' ') + "Kesk ENEMY Randomizer";
}

inline std::string expected_rule()
{
    std::string rule;
    for (int i = 0; i < 39; ++i) {
        rule += "-=";
    }
    return rule + "-";
}

inline std::string expected_report(int number, randomizer::Flow flow, randomizer::Step step)
{
    return "Error " + std::to_string(number) + "  at pgm-ctr: " + std::to_string(randomizer::call_site(flow, step));
}

// The rows down to the last one that is not blank. A run stopped by the
// checks before the title shows its report on row two; one stopped later
// shows it below the progress line, a row left blank between, where a
// complete run shows the completion line.
inline std::vector<std::string> expected_rows(
    randomizer::Flow flow, randomizer::Step stop = randomizer::Step::end, int error = 0)
{
    using randomizer::Step;
    if (stop < Step::first_title_piece) {
        return { "", expected_report(error, flow, stop) };
    }
    std::vector<std::string> rows = { expected_title(flow), expected_rule(), "RANDOMIZING, please wait..." };
    if (stop == Step::end) {
        rows.push_back("RANDOMIZATION complete");
    } else {
        rows.push_back("");
        rows.push_back(expected_report(error, flow, stop));
    }
    return rows;
}

}  // namespace test_support
