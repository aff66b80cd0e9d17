// The command line as a plain value: the command word, what follows it, and
// the redirections, which are taken off the line before the command runs.
#pragma once

#include "doscmd/line/line_text.h"
#include "doscmd/text/result.h"
#include "doscmd/text/text.h"

namespace doscmd {

enum class OutputMode { replace, append };

// An empty name means that the handle is not redirected.
struct Redirections {
    Text input;
    Text output;
    OutputMode output_mode = OutputMode::replace;
};

// Views into the line: the words of the tail are taken off it with take_word.
struct CommandLine {
    Text command;  // the first word, as written
    Text tail;     // everything behind it, blanks included
    Redirections redirections;
};

// A line with its redirections taken off, the rest of it kept in kept, which
// the command line then views; fails with "Syntax error" when a redirection
// names no file, and with "Line too long" when kept cannot hold the line.
Result<CommandLine> parse_line(Text line, LineText& kept);

// A command text that has no redirections left in it.
CommandLine parse_command(Text text);

}  // namespace doscmd
