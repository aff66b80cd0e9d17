// libFuzzer target for the command line parser: any bytes must parse or fail
// cleanly, and what parses must keep the promises the commands rely on.
#include "doscmd/parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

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
    return name.empty() || (is_word(name) && name.find_first_of("<>") == std::string_view::npos);
}

void require(bool promise)
{
    if (!promise) {
        std::abort();
    }
}

void check_command_line(const doscmd::CommandLine& line)
{
    require(line.command.empty() || is_word(line.command));
    require(line.command.find_first_of("<>") == std::string::npos);
    require(line.tail.find_first_of("<>") == std::string::npos);
    require(!line.command.empty() || line.arguments.empty());
    for (const std::string& argument : line.arguments) {
        require(is_word(argument));
    }
    require(is_redirection_name(line.redirections.input));
    require(is_redirection_name(line.redirections.output));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto parsed = doscmd::parse_line(line);
    if (!parsed.ok()) {
        require(parsed.failure().message == "Syntax error");
        return 0;
    }
    check_command_line(*parsed);
    const auto condition = doscmd::parse_exist_condition(parsed->tail);
    if (condition.ok()) {
        require(is_word(condition->name));
        check_command_line(doscmd::parse_command(condition->command_text));
    }
    return 0;
}
