/*
 * Splits a command line into command word, tail, arguments and redirections. parse_line copies the
 * line without its redirections into a new text and hands that to parse_command, which takes words
 * off the front of a view with take_word. parse_exist_condition works the same way on the tail of
 * an IF, but returns views, so the caller's text must outlive its result.
 */
#include "doscmd/parser.h"

namespace doscmd {
namespace {

constexpr char input_sign = '<';
constexpr char output_sign = '>';
constexpr std::string_view syntax_error = "Syntax error";

bool ends_redirection_target(char character)
{
    return is_delimiter(character) || character == input_sign || character == output_sign;
}

// Reads the file name of a redirection whose sign has just been passed.
Result<std::string> take_redirection_target(std::string_view line, std::size_t& position)
{
    while (position < line.size() && is_delimiter(line[position])) {
        ++position;
    }
    const std::size_t start = position;
    while (position < line.size() && !ends_redirection_target(line[position])) {
        ++position;
    }
    // Blanks alone, the end of the line or another sign leave no name, so ">>>x" fails at its
    // third sign.
    if (position == start) {
        return Failure { std::string(syntax_error) };
    }
    return std::string(line.substr(start, position - start));
}

// Takes the redirection that starts at position off the line into redirections.
Result<Done> take_redirection(std::string_view line, std::size_t& position, Redirections& redirections)
{
    // position must stand on a sign; on success it ends behind the file name, where parse_line
    // goes on.
    const char sign = line[position++];
    OutputMode mode = OutputMode::replace;
    if (sign == output_sign && position < line.size() && line[position] == output_sign) {
        mode = OutputMode::append;
        ++position;
    }
    std::string target = TRY(take_redirection_target(line, position));
    if (sign == input_sign) {
        redirections.input = std::move(target);
    } else {
        // A later redirection of the same handle overwrites the earlier one, so ">a >>b" leaves b
        // with append.
        redirections.output = std::move(target);
        redirections.output_mode = mode;
    }
    return Done {};
}

}  // namespace

bool is_delimiter(char character)
{
    return character == ' ' || character == '\t';
}

// Only the letters of ASCII have a case; bytes above 7Fh are compared as they are.
char upper_case(char character)
{
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

bool equal_ignoring_case(std::string_view left, std::string_view right)
{
    // Equal sizes let one index serve both texts.
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (upper_case(left[index]) != upper_case(right[index])) {
            return false;
        }
    }
    return true;
}

std::string_view take_word(std::string_view& text)
{
    std::size_t start = 0;
    while (start < text.size() && is_delimiter(text[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < text.size() && !is_delimiter(text[end])) {
        ++end;
    }
    const std::string_view word = text.substr(start, end - start);
    // The blank behind the word stays in text: "  del x" leaves " x", and a text of blanks alone
    // ends up empty.
    text.remove_prefix(end);
    return word;
}

CommandLine parse_command(std::string_view text)
{
    CommandLine command_line;
    command_line.command = std::string(take_word(text));
    // The tail is copied before the loop uses text up, and so keeps its blanks.
    command_line.tail = std::string(text);
    for (std::string_view word = take_word(text); !word.empty(); word = take_word(text)) {
        command_line.arguments.emplace_back(word);
    }
    return command_line;
}

Result<CommandLine> parse_line(std::string_view line)
{
    Redirections redirections;
    std::string text;
    for (std::size_t position = 0; position < line.size();) {
        if (line[position] == input_sign || line[position] == output_sign) {
            TRY(take_redirection(line, position, redirections));
        } else {
            // "echo a>b c" yields "echo a c", since the blank that ended the target is copied.
            text += line[position++];
        }
    }
    CommandLine command_line = parse_command(text);
    command_line.redirections = std::move(redirections);
    return command_line;
}

Result<ExistCondition> parse_exist_condition(std::string_view tail)
{
    ExistCondition condition;
    std::string_view word = take_word(tail);
    if (equal_ignoring_case(word, "NOT")) {
        condition.negation = Negation::negated;
        word = take_word(tail);
    }
    if (!equal_ignoring_case(word, "EXIST")) {
        return Failure { std::string(syntax_error) };
    }
    condition.name = take_word(tail);
    // Taken before the test below moves tail past the command's first word; for "NOT EXIST a DEL
    // b" it is " DEL b".
    condition.command_text = tail;
    if (condition.name.empty() || take_word(tail).empty()) {
        return Failure { std::string(syntax_error) };
    }
    return condition;
}

}  // namespace doscmd
