// The sentence after an error report: the same number means different
// failures depending on whether the interpreter ran.
#include "platform/hosted/error_sentence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using host::CommandOutcome;
using testing::HasSubstr;

TEST(ErrorSentence, TellsTheFailureByTheNumberAndWhereTheRunStood)
{
    struct Case {
        uint16_t number;
        CommandOutcome last_command;
        std::optional<std::string> comspec;
        const char* says;
    };
    const Case cases[] = {
        { 5, CommandOutcome::none_run, std::nullopt, "COMSPEC is not set and there is no doscmd beside randomizer" },
        { 53, CommandOutcome::start_refused, "/opt/doscmd", "COMSPEC names, \"/opt/doscmd\", was not found" },
        { 53, CommandOutcome::ran, "/opt/doscmd", "the variant drawn is missing" },
        { 75, CommandOutcome::start_refused, "/opt", "\"/opt\", may not be run" },
        { 75, CommandOutcome::ran, "/opt/doscmd", "a folder stands where a file is needed" },
        { 75, CommandOutcome::none_run, "/opt/doscmd", "a folder stands where a file is needed" },
        { 57, CommandOutcome::ran, "/opt/doscmd", "the copy made no kenemy.dat" },
        { 57, CommandOutcome::critical_error, "/opt/doscmd", "a device failure" },
        { 58, CommandOutcome::ran, "/opt/doscmd", "kenemy.dat could not be renamed to kenemy.bak, so nothing was" },
        { 70, CommandOutcome::critical_error, "/opt/doscmd", "write-protected" },
        { 71, CommandOutcome::critical_error, "/opt/doscmd", "the drive was not ready" },
        { 72, CommandOutcome::critical_error, "/opt/doscmd", "a disk error" },
        // A path too long for DOS is refused before any start; the blanks
        // behind the "=" do not belong to the path.
        { 76, CommandOutcome::none_run, "  /very/long", "\"/very/long\", was not found (a folder on its path" },
        { 76, CommandOutcome::start_refused, "/no/folder/doscmd", "\"/no/folder/doscmd\", was not found" },
        { 5, CommandOutcome::ran, "/opt/doscmd", "error 5:" },
        { 6, CommandOutcome::ran, "/opt/doscmd", "error 6:" },
        { 53, CommandOutcome::critical_error, "/opt/doscmd", "error 53:" },
    };
    for (const Case& c : cases) {
        const std::string sentence = host::error_sentence({ c.number, c.last_command, c.comspec });
        EXPECT_THAT(sentence, HasSubstr(c.says)) << c.number << " " << static_cast<int>(c.last_command);
        EXPECT_TRUE(sentence.ends_with('.')) << sentence;
        EXPECT_EQ(sentence.find('\n'), std::string::npos) << sentence;
    }
}

TEST(ErrorSentence, SaysWhatToDo)
{
    EXPECT_THAT(host::error_sentence({ 53, CommandOutcome::start_refused, "/opt/doscmd" }),
        HasSubstr("set COMSPEC to the path of doscmd"));
    EXPECT_THAT(host::error_sentence({ 53, CommandOutcome::ran, "/opt/doscmd" }),
        HasSubstr("the previous data is in kenemy.bak"));
    EXPECT_THAT(host::error_sentence({ 5, CommandOutcome::none_run, std::nullopt }), HasSubstr("set COMSPEC"));
}

}  // namespace
