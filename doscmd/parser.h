// The command line as a plain value: the command word, what follows it, and
// the redirections, which are taken off the line before the command runs.
#pragma once

#include "doscmd/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace doscmd {

enum class OutputMode { replace, append };

// An empty name means that the handle is not redirected.
struct Redirections {
    std::string input;
    std::string output;
    OutputMode output_mode = OutputMode::replace;
};

struct CommandLine {
    std::string command;                 // the first word, as written
    std::string tail;                    // everything behind it, blanks included
    std::vector<std::string> arguments;  // the words of the tail
    Redirections redirections;
};

enum class Negation { none, negated };

// The parts of "IF [NOT] EXIST name command", as views into the IF's tail.
struct ExistCondition {
    Negation negation = Negation::none;
    std::string_view name;
    std::string_view command_text;
};

bool is_delimiter(char character);

// Takes the next word off the front of text, skipping blanks and tabs.
std::string_view take_word(std::string_view& text);

// A line with its redirections taken off; fails with "Syntax error" when a
// redirection names no file.
Result<CommandLine> parse_line(std::string_view line);

// A command text that has no redirections left in it.
CommandLine parse_command(std::string_view text);

// The tail of an IF command; fails with "Syntax error" for any other form.
Result<ExistCondition> parse_exist_condition(std::string_view tail);

char upper_case(char character);
bool equal_ignoring_case(std::string_view left, std::string_view right);

}  // namespace doscmd
