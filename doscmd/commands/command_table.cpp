/*
 * Turns a parsed command line into a call of the function that carries it out. The command word
 * picks a row of a constant table, and the row's limits and switch letters are checked against the
 * words of the tail before the handler starts. A handler therefore finds at least its fewest names
 * in place, while a free-text command gets no names and reads the tail itself.
 */
#include "doscmd/commands/commands.h"
#include "doscmd/line/words.h"

namespace doscmd {
namespace {

constexpr char switch_sign = '/';
constexpr size_t unlimited = static_cast<size_t>(-1);

using Handler = Result<Done> (*)(const Invocation&);

// free_text: the command reads its tail itself; names: its words are names
// and switches, checked against the row before the command runs.
enum class Words { free_text, names };

struct CommandRow {
    Text name;
    Handler run;
    Words words;
    size_t fewest_names;
    size_t most_names;
    Text switches;  // the letters accepted behind a "/"
};

constexpr CommandRow command_table[] = {
    { "IF", run_if, Words::free_text, 0, unlimited, "" },
    { "DEL", run_del, Words::names, 1, 1, "" },
    { "ERASE", run_del, Words::names, 1, 1, "" },
    { "REN", run_ren, Words::names, 2, 2, "" },
    { "RENAME", run_ren, Words::names, 2, 2, "" },
    { "COPY", run_copy, Words::names, 1, 2, "BY" },
    { "TYPE", run_type, Words::names, 1, 1, "" },
    { "ECHO", run_echo, Words::free_text, 0, unlimited, "" },
    { "REM", run_rem, Words::free_text, 0, unlimited, "" },
    { "EXIT", run_exit, Words::free_text, 0, unlimited, "" },
};

// Evaluated at compile time: a row that allows more names than the array in Names holds stops the
// build.
constexpr bool names_fit_every_command()
{
    for (const CommandRow& row : command_table) {
        if (row.words == Words::names && row.most_names > most_names) {
            return false;
        }
    }
    return true;
}
static_assert(names_fit_every_command(), "Names holds the names of every command");

const CommandRow* find_command(Text name)
{
    for (const CommandRow& row : command_table) {
        if (equal_ignoring_case(row.name, name)) {
            return &row;
        }
    }
    return nullptr;
}

bool accepts_switch(const CommandRow& row, Text word)
{
    // For COPY, "/b" becomes B and is found in "BY"; "/BY" has three characters and is refused.
    return word.size() == 2 && row.switches.find(upper_case(word[1])) != Text::nowhere;
}

// The names among a command's words, once its switches and their number are
// found good.
Result<Names> checked_names(const CommandRow& row, const CommandLine& line)
{
    Names names;
    if (row.words == Words::free_text) {
        return names;
    }
    Text words = line.tail;
    for (Text word = take_word(words); !word.empty(); word = take_word(words)) {
        if (word.front() != switch_sign) {
            // Counting goes on past the array's end though storing stops, so DEL a b c reaches a
            // count of 3 and fails below as too many.
            if (names.count < most_names) {
                names.words[names.count] = word;
            }
            ++names.count;
        } else if (!accepts_switch(row, word)) {
            // A bad switch ends the scan at once, so it is reported ahead of a wrong number of
            // names.
            return Failure { "Invalid switch - ", word };
        }
    }
    if (names.count < row.fewest_names) {
        return Failure { "Required parameter missing" };
    }
    if (names.count > row.most_names) {
        return Failure { "Too many parameters" };
    }
    return names;
}

}  // namespace

Result<Done> run_command(const CommandLine& command_line, Session& session)
{
    // A line without a command word succeeds and does nothing.
    if (command_line.command.empty()) {
        return Done {};
    }
    const CommandRow* row = find_command(command_line.command);
    if (row == nullptr) {
        return Failure { "Bad command or file name" };
    }
    const Names names = TRY(checked_names(*row, command_line));
    return row->run(Invocation { command_line, names, session });
}

}  // namespace doscmd
