/*
 * Splits a command line into command, tail and redirections. parse_line copies all but the
 * redirections into kept and hands that to parse_command, so a redirection may stand anywhere:
 * DIR>A<B keeps DIR, with output A and input B. The command and tail point into kept and the
 * targets into line, so both must outlive the result.
 */
#include "doscmd/line/parser.h"

#include "doscmd/line/words.h"

namespace doscmd {
namespace {

constexpr char input_sign = '<';
constexpr char output_sign = '>';
constexpr Text syntax_error = "Syntax error";

bool is_redirection_sign(char character)
{
    return character == input_sign || character == output_sign;
}

bool ends_redirection_target(char character)
{
    // A sign ends a target too, so <IN>OUT holds two redirections.
    return is_delimiter(character) || is_redirection_sign(character);
}

// Reads the file name of a redirection whose sign has just been passed.
Result<Text> take_redirection_target(Text line, size_t& position)
{
    while (position < line.size() && is_delimiter(line[position])) {
        ++position;
    }
    const size_t start = position;
    while (position < line.size() && !ends_redirection_target(line[position])) {
        ++position;
    }
    // >>>A fails here: two signs mean append, and the third ends the target before it starts.
    if (position == start) {
        return Failure { syntax_error };
    }
    return line.after(start).first(position - start);
}

// Takes the redirection that starts at position off the line into redirections.
Result<Done> take_redirection(Text line, size_t& position, Redirections& redirections)
{
    const char sign = line[position++];
    OutputMode mode = OutputMode::replace;
    if (sign == output_sign && position < line.size() && line[position] == output_sign) {
        mode = OutputMode::append;
        ++position;
    }
    const Text target = TRY(take_redirection_target(line, position));
    // A later redirection of the same handle replaces the earlier one, whose target must still be
    // valid.
    if (sign == input_sign) {
        redirections.input = target;
    } else {
        redirections.output = target;
        redirections.output_mode = mode;
    }
    return Done {};
}

}  // namespace

CommandLine parse_command(Text text)
{
    CommandLine command_line;
    command_line.command = take_word(text);
    command_line.tail = text;
    return command_line;
}

Result<CommandLine> parse_line(Text line, LineText& kept)
{
    Redirections redirections;
    kept.clear();
    for (size_t position = 0; position < line.size();) {
        if (is_redirection_sign(line[position])) {
            TRY(take_redirection(line, position, redirections));
        } else {
            kept.append(line[position++]);
        }
    }
    // Checked after the loop, so a syntax error wins over the length, and only bytes outside
    // redirections count.
    if (kept.fit() == Fit::cut) {
        return Failure { line_too_long };
    }
    CommandLine command_line = parse_command(kept.text());
    command_line.redirections = redirections;
    return command_line;
}

}  // namespace doscmd
