// The line parser and the critical-error table of doscmd, through doscmd_lib.
#include "doscmd/files/critical.h"
#include "doscmd/line/condition.h"
#include "doscmd/line/parser.h"
#include "doscmd/line/words.h"
#include "tests/doscmd/text_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace doscmd {
namespace {

using doscmd_test::view;
using testing::ElementsAreArray;

// The text that parse_line keeps of a line, as large as the one doscmd runs with.
LineText kept;

// Each take_word call takes one word off the front of text, and an empty word ends the loop. The
// parameter is a copy, so the caller's tail is not used up, and the words are copied into strings
// of their own.
std::vector<std::string> words_of(Text text)
{
    std::vector<std::string> words;
    for (Text word = take_word(text); !word.empty(); word = take_word(text)) {
        words.emplace_back(view(word));
    }
    return words;
}

// One line and what parse_line must make of it. The arguments are the words of the tail; an empty
// input or output means that the line has no such redirection.
struct ParsedCase {
    const char* line;
    const char* command;
    std::vector<std::string> arguments;
    const char* input;
    const char* output;
    OutputMode mode;
};

// googletest finds this overload by the argument's type and shows the line in its messages, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const ParsedCase& parsed, std::ostream* stream)
{
    *stream << testing::PrintToString(std::string(parsed.line));
}

class DoscmdParser : public testing::TestWithParam<ParsedCase> { };

// The ASSERT has to come before the other checks, since they look into the result and a failed
// parse has none to look into.
TEST_P(DoscmdParser, TakesRedirectionsOffAndSplitsTheWords)
{
    const ParsedCase& expected = GetParam();
    const auto parsed = parse_line(expected.line, kept);
    ASSERT_TRUE(parsed.ok()) << view(parsed.failure().message);
    EXPECT_EQ(view(parsed->command), expected.command);
    EXPECT_THAT(words_of(parsed->tail), ElementsAreArray(expected.arguments));
    EXPECT_EQ(view(parsed->redirections.input), expected.input);
    EXPECT_EQ(view(parsed->redirections.output), expected.output);
    EXPECT_EQ(parsed->redirections.output_mode, expected.mode);
}

// In ">  first echo a > second b" a redirection stands before the command, the later name wins
// over the earlier one, and the words on both sides of the second redirection stay arguments: a
// and b. Characters such as ; | & and the backquote are ordinary parts of a word.
INSTANTIATE_TEST_SUITE_P(Lines, DoscmdParser,
    testing::Values(ParsedCase { "copy kenemy.1 kenemy.dat >NUL", "copy", { "kenemy.1", "kenemy.dat" }, "", "NUL",
                        OutputMode::replace },
        ParsedCase { "del x>y", "del", { "x" }, "", "y", OutputMode::replace },
        ParsedCase { "type<in>>out", "type", {}, "in", "out", OutputMode::append },
        ParsedCase { ">  first echo a > second b", "echo", { "a", "b" }, "", "second", OutputMode::replace },
        ParsedCase { "\t ren\ta\t\tb\t", "ren", { "a", "b" }, "", "", OutputMode::replace },
        ParsedCase { "del a;b|c&d `x` $(y)", "del", { "a;b|c&d", "`x`", "$(y)" }, "", "", OutputMode::replace },
        ParsedCase { "", "", {}, "", "", OutputMode::replace }),
    [](const testing::TestParamInfo<ParsedCase>& info) { return "Line" + std::to_string(info.index); });

// Only the sign and the name go: the blank before ">" and the two after "x" remain, which makes
// the three blanks before "c".
TEST(DoscmdParser, KeepsTheTailAsWrittenWithoutItsRedirections)
{
    const auto parsed = parse_line("echo  a\tb >x  c", kept);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(view(parsed->tail), "  a\tb   c");
}

// At most two signs make one redirection, so in "a >>> b" the third one stands where the name
// should be. Blanks alone are no name either.
TEST(DoscmdParser, RefusesARedirectionWithoutAName)
{
    for (const char* line : { "del x >", "del x <", "del x >>", "del x > \t", "a >>> b", "a > <b", "a <>b", ">" }) {
        const auto parsed = parse_line(line, kept);
        ASSERT_FALSE(parsed.ok()) << line;
        EXPECT_EQ(view(parsed.failure().message), "Syntax error");
    }
}

// The condition is cut off the front and the rest is handed back unparsed with its leading blank,
// for parse_command to read as the next step. A condition with no command after it is refused,
// blanks or not.
TEST(DoscmdParser, ReadsTheExistConditionOfIf)
{
    const auto plain = parse_exist_condition(" exist kenemy.bak del kenemy.bak");
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->negation, Negation::none);
    EXPECT_EQ(view(plain->name), "kenemy.bak");
    EXPECT_EQ(view(parse_command(plain->command_text).command), "del");
    const auto negated = parse_exist_condition(" Not EXIST a echo  b");
    ASSERT_TRUE(negated.ok());
    EXPECT_EQ(negated->negation, Negation::negated);
    EXPECT_EQ(view(negated->command_text), " echo  b");
    for (const char* tail : { "", " exist", " exist a", " exist a  \t", " not a echo", " a==a echo", " not" }) {
        EXPECT_FALSE(parse_exist_condition(tail).ok()) << tail;
    }
}

// EIO alone depends on the access: 10 for writing, 11 for reading, 12 for the rest. A full disk, a
// missing file and a refused permission are ordinary failures without a code.
TEST(DoscmdCriticalErrors, MapsHardwareFailuresToDosCodes)
{
    struct Row {
        int error_number;
        Access access;
        std::optional<std::uint8_t> code;
    };
    const Row rows[] = {
        { EROFS, Access::writing, 0 },
        { EROFS, Access::other, 0 },
        { ENXIO, Access::other, 1 },
        { ENODEV, Access::reading, 1 },
        { ENOMEDIUM, Access::other, 2 },
        { EMEDIUMTYPE, Access::reading, 7 },
        { EIO, Access::writing, 10 },
        { EIO, Access::reading, 11 },
        { EIO, Access::other, 12 },
        { ENOENT, Access::other, {} },
        { EACCES, Access::writing, {} },
        { ENOSPC, Access::writing, {} },
        { EFBIG, Access::writing, {} },
        { EEXIST, Access::other, {} },
        { 0, Access::other, {} },
    };
    for (const Row& row : rows) {
        const CriticalCode code = critical_error_code(row.error_number, row.access);
        // Zero is a real code here (EROFS), so "not critical" has to become an empty optional and
        // not a number.
        const std::optional<std::uint8_t> reported
            = code == CriticalCode::not_critical ? std::nullopt : std::optional(static_cast<std::uint8_t>(code));
        EXPECT_EQ(reported, row.code) << row.error_number;
    }
}

}  // namespace
}  // namespace doscmd
