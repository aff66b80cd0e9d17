// Helpers for tests that run core code on the simulated PC.
#pragma once

#include "platform/sim/sim_pc.h"
#include "process/startup.h"

#include <functional>
#include <string>

namespace test_support {

// Runs the body as the utility's statements: the whole start-up first, then
// the body, then program_end if the body did not end the run itself.
inline sim::RunResult run_statements(sim::Machine& pc, std::function<void()> body)
{
    static std::function<void()> current;
    current = std::move(body);
    return pc.run([] { process::process_entry([] { current(); }); });
}

// A row of the active page from column first to column last, as text.
inline std::string row_span(const sim::Machine& pc, int row, int first, int last)
{
    std::string text;
    for (int column = first; column <= last; ++column) {
        text += static_cast<char>(pc.character(row, column));
    }
    return text;
}

// The row's text without its trailing blanks.
inline std::string trimmed_row(const sim::Machine& pc, int row)
{
    std::string text = pc.row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace test_support
