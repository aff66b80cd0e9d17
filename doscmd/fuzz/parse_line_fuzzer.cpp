// libFuzzer target for the command line parser: any bytes must parse or fail
// cleanly, and what parses must keep the promises the commands rely on.
#include "doscmd/line/condition.h"
#include "doscmd/line/line_text.h"
#include "doscmd/line/parser.h"
#include "doscmd/line/words.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

std::string_view view(doscmd::Text text)
{
    return std::string_view(text.data(), text.size());
}

bool is_word(std::string_view word)
{
    for (const char character : word) {
        if (doscmd::is_delimiter(character)) {
            return false;
        }
    }
    return !word.empty();
}

bool is_redirection_name(std::string_view name)
{
    // An empty name stands for no redirection of that handle.
    return name.empty() || (is_word(name) && name.find_first_of("<>") == std::string_view::npos);
}

void require(bool promise)
{
    // Unlike assert, this also stops a build with NDEBUG, and libFuzzer reports the abort with its
    // input.
    if (!promise) {
        std::abort();
    }
}

void check_command_line(const doscmd::CommandLine& line)
{
    require(line.command.empty() || is_word(view(line.command)));
    require(view(line.command).find_first_of("<>") == std::string_view::npos);
    require(view(line.tail).find_first_of("<>") == std::string_view::npos);
    doscmd::Text words = line.tail;
    const doscmd::Text first_argument = doscmd::take_word(words);
    // parse_command takes the first word as the command, so an empty command means that no word is
    // left for the tail either.
    require(!line.command.empty() || first_argument.empty());
    for (doscmd::Text word = first_argument; !word.empty(); word = doscmd::take_word(words)) {
        require(is_word(view(word)));
    }
    require(is_redirection_name(view(line.redirections.input)));
    require(is_redirection_name(view(line.redirections.output)));
}

// Shared by all runs, since parse_line clears it first; the command and tail of the parsed line
// point into it, so it must not change while they are checked.
doscmd::LineText kept;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const doscmd::Text line(reinterpret_cast<const char*>(data), size);
    const auto parsed = doscmd::parse_line(line, kept);
    if (!parsed.ok()) {
        // Signs and targets are left out of kept, so only an input longer than line_capacity can
        // overflow it.
        const bool too_long = size > doscmd::line_capacity && parsed.failure().message == doscmd::line_too_long;
        require(parsed.failure().message == "Syntax error" || too_long);
        return 0;
    }
    check_command_line(*parsed);
    const auto condition = doscmd::parse_exist_condition(parsed->tail);
    if (condition.ok()) {
        require(is_word(view(condition->name)));
        // parse_line has already taken the redirections out of the tail, so the nested command
        // needs only parse_command and must show no sign either.
        check_command_line(doscmd::parse_command(condition->command_text));
    }
    return 0;
}
