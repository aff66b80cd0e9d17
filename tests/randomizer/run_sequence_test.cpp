// The utility's whole run on the simulated PC: the screen of each flow, the
// argument dispatch, the command lines, the draw and the error reports.
#include "randomizer/call_sites.h"
#include "randomizer/run_sequence.h"
#include "tests/support/sim_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using randomizer::call_site;
using randomizer::Flow;
using randomizer::Step;
using test_support::trimmed_row;

constexpr const char* drop_backup = "if exist kenemy.bak del kenemy.bak >NUL";
constexpr const char* keep_backup = "if exist kenemy.dat ren kenemy.dat kenemy.bak >NUL";
constexpr uint8_t grey = 0x07;
constexpr uint8_t bright = 0x0A;
constexpr uint8_t green = 0x02;

std::string copy_line(int variant)
{
    return "copy kenemy." + std::to_string(variant) + " kenemy.dat >NUL";
}

// The command text a child received: the argument block behind "/C ".
std::string command_of(const sim::Child& child)
{
    const std::vector<uint8_t>& block = child.argument_block;
    std::string text(block.begin() + 1, block.end());
    text = text.substr(0, text.find('\r'));
    return text.rfind("/C ", 0) == 0 ? text.substr(3) : text;
}

struct UtilityRun {
    sim::Machine pc;
    std::vector<std::string> commands;
    std::vector<std::string> row_4_at_each_command;

    explicit UtilityRun(const std::string& tail, uint32_t ticks = 1000)
    {
        pc.set_command_tail(tail);
        pc.ticks = ticks;
        pc.set_environment({ "PATH=C:\\DOS", "COMSPEC=C:\\COMMAND.COM" });
        pc.child_hook = [this](sim::Child& child) {
            commands.push_back(command_of(child));
            row_4_at_each_command.push_back(trimmed_row(pc, 4));
            return uint16_t { 0 };
        };
    }

    sim::RunResult go() { return pc.run([] { process::process_entry(randomizer::run_sequence); }); }
};

// One row as (character, attribute) cells, from a description of its runs.
struct Span {
    int column;
    std::string text;
    uint8_t attribute;
};

void expect_row(const sim::Machine& pc, int row, const std::vector<Span>& spans)
{
    std::vector<uint16_t> expected(80, 0x0720);
    for (const Span& span : spans) {
        for (size_t i = 0; i < span.text.size(); ++i)
            expected[span.column - 1 + i] = static_cast<uint16_t>((span.attribute << 8) | uint8_t(span.text[i]));
    }
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(pc.cell(row, column), expected[column - 1])
            << "row " << row << " column " << column << " holds '" << char(pc.character(row, column)) << "'";
    }
}

std::string rule_line()
{
    std::string rule;
    for (int i = 0; i < 39; ++i)
        rule += "-=";
    return rule + "-";
}

void expect_common_rows(const sim::Machine& pc)
{
    expect_row(pc, 2, { { 1, rule_line(), bright } });
    expect_row(pc, 3, { { 1, "RANDOMIZING, please wait...", green } });
    expect_row(pc, 4, { { 1, "RANDOMIZATION complete", green } });
    for (int row = 5; row <= 25; ++row)
        expect_row(pc, row, {});
    EXPECT_EQ(pc.cursor(0).row, 4) << "the cursor stands at row 5, column 1";
    EXPECT_EQ(pc.cursor(0).column, 0);
    EXPECT_TRUE(pc.cursor_visible());
}

TEST(Screen, FlowTwoShowsTheTitleWithItsVersion)
{
    UtilityRun run("");
    sim::RunResult result = run.go();
    EXPECT_EQ(result.return_code, 0);
    expect_row(run.pc, 1,
        { { 27, "K", bright }, { 28, "esk ", green }, { 32, "E", bright }, { 33, "NEMY", green },
            { 38, "R", bright }, { 39, "andomizer 1.5", green } });
    EXPECT_EQ(run.pc.attribute(1, 37), grey) << "the column between NEMY and R is never written";
    expect_common_rows(run.pc);
}

TEST(Screen, FlowsThreeAndFourShowTheTitleTwoColumnsFurtherRight)
{
    for (const char* tail : { "3", "4" }) {
        UtilityRun run(tail);
        run.go();
        expect_row(run.pc, 1,
            { { 29, "K", bright }, { 30, "esk ", green }, { 34, "E", bright }, { 35, "NEMY", green },
                { 40, "R", bright }, { 41, "andomizer", green } });
        expect_common_rows(run.pc);
    }
}

TEST(Dispatch, TheTailPicksTheFlow)
{
    struct Case {
        std::string tail;
        int variants;  // tick 1000 draws the last variant of every flow
    };
    const Case cases[] = {
        { "", 2 }, { "2", 2 }, { "3", 3 }, { "4", 4 }, { "1", 2 }, { "5", 2 }, { "34", 2 }, { "two", 2 },
        { "03", 2 }, { "3 ", 2 }, { "   3", 3 }, { " 4", 4 }, { "\t3", 2 }, { "   ", 2 },
    };
    for (const Case& c : cases) {
        UtilityRun run(c.tail);
        run.go();
        ASSERT_EQ(run.commands.size(), 3u) << '"' << c.tail << '"';
        EXPECT_EQ(run.commands[2], copy_line(c.variants)) << '"' << c.tail << '"';
    }
}

TEST(Sequence, BackupLinesFirstAndTheCompletionLineBeforeTheCopy)
{
    UtilityRun run("4");
    run.go();
    ASSERT_EQ(run.commands.size(), 3u);
    EXPECT_EQ(run.commands[0], drop_backup);
    EXPECT_EQ(run.commands[1], keep_backup);
    EXPECT_EQ(run.commands[2], copy_line(4));
    EXPECT_EQ(run.row_4_at_each_command[1], "") << "nothing written before the backups";
    EXPECT_EQ(run.row_4_at_each_command[2], "RANDOMIZATION complete");
}

TEST(Draw, TheTickCountDecidesTheVariantOnEitherUnit)
{
    struct Case {
        uint32_t ticks;
        int variant[3];  // for 2, 3 and 4 variants
    };
    const Case cases[] = {
        { 0, { 1, 1, 1 } }, { 1, { 1, 2, 2 } }, { 18, { 2, 2, 3 } }, { 1000, { 2, 3, 4 } },
        { 860001, { 1, 2, 2 } }, { 1573039, { 1, 1, 1 } },
    };
    for (const char* unit : { "87=T", "87=F" }) {
        for (const Case& c : cases) {
            for (int flow = 0; flow < 3; ++flow) {
                UtilityRun run(std::to_string(flow + 2), c.ticks);
                run.pc.set_environment({ unit, "COMSPEC=C:\\COMMAND.COM" });
                run.go();
                ASSERT_EQ(run.commands.size(), 3u);
                EXPECT_EQ(run.commands[2], copy_line(c.variant[flow]))
                    << unit << " ticks " << c.ticks << " variants " << flow + 2;
            }
        }
    }
}

TEST(Draw, TheEmulationRunsNoCoprocessorInstruction)
{
    UtilityRun run("4", 18);
    run.pc.coprocessor = false;
    run.go();
    EXPECT_EQ(run.pc.fpu_operations, 0);
    ASSERT_EQ(run.commands.size(), 3u);
    EXPECT_EQ(run.commands[2], copy_line(3));
}

TEST(Errors, WithoutComspecTheRunEndsAtTheFirstBackupLine)
{
    UtilityRun run("3");
    run.pc.set_environment({ "PATH=C:\\DOS" });
    sim::RunResult result = run.go();
    EXPECT_EQ(result.return_code, 0);
    EXPECT_TRUE(run.commands.empty());
    EXPECT_EQ(trimmed_row(run.pc, 1), "");
    EXPECT_EQ(trimmed_row(run.pc, 2),
        "Error 5  at pgm-ctr: " + std::to_string(call_site(Flow::three, Step::drop_backup)));
    EXPECT_EQ(run.pc.attribute(2, 1), grey);
}

TEST(Errors, AnInterpreterThatCannotBeStarted)
{
    struct Case {
        uint16_t dos_error;
        int error;
    };
    for (Case c : { Case { 2, 53 }, Case { 3, 76 } }) {
        UtilityRun run("");
        run.pc.child_hook = [&](sim::Child&) { return c.dos_error; };
        run.go();
        EXPECT_EQ(trimmed_row(run.pc, 2), "Error " + std::to_string(c.error) + "  at pgm-ctr: "
                + std::to_string(call_site(Flow::two, Step::drop_backup)));
        EXPECT_EQ(run.pc.children.size(), 1u);
    }
}

TEST(Errors, ACriticalErrorAtTheCopyIsReportedBelowTheCompletionLine)
{
    UtilityRun run("2");
    run.pc.child_hook = [&](sim::Child& child) {
        if (command_of(child).rfind("copy", 0) == 0)
            run.pc.critical_error(2);
        return uint16_t { 0 };
    };
    run.go();
    EXPECT_EQ(trimmed_row(run.pc, 4), "RANDOMIZATION complete");
    EXPECT_EQ(trimmed_row(run.pc, 5), "");
    EXPECT_EQ(trimmed_row(run.pc, 6), "Error 71  at pgm-ctr: " + std::to_string(call_site(Flow::two, Step::copy)));
}

TEST(Errors, AFortyColumnScreenStopsFlowsThreeAndFourAtTheTitle)
{
    for (auto [tail, flow] : { std::pair { "3", Flow::three }, std::pair { "4", Flow::four } }) {
        UtilityRun run(tail);
        run.pc.set_video_mode(1);
        run.go();
        EXPECT_EQ(run.commands, (std::vector<std::string> { drop_backup, keep_backup }));
        uint16_t counter = randomizer::piece_site(flow, 5, randomizer::PieceStatement::cursor);
        EXPECT_EQ(trimmed_row(run.pc, 4), "Error 5  at pgm-ctr: " + std::to_string(counter));
        EXPECT_EQ(run.pc.character(1, 40), 'R');
    }
}

TEST(Errors, AFortyColumnScreenBreaksUpFlowTwoButItRunsToTheEnd)
{
    UtilityRun run("");
    run.pc.set_video_mode(1);
    run.go();
    ASSERT_EQ(run.commands.size(), 3u);
    EXPECT_EQ(run.commands[2], copy_line(2));
    EXPECT_EQ(test_support::row_span(run.pc, 2, 1, 13), "andomizer 1.5") << "it did not fit behind column 39";
}

TEST(CallSites, IncreaseInCodeOrder)
{
    EXPECT_LT(randomizer::clear_screen_site, randomizer::argument_test_site(2));
    EXPECT_LT(randomizer::argument_test_site(4), call_site(Flow::two, Step::drop_backup));
    EXPECT_LT(call_site(Flow::two, Step::end), call_site(Flow::three, Step::drop_backup));
    EXPECT_LT(call_site(Flow::three, Step::end), call_site(Flow::four, Step::drop_backup));
    EXPECT_LT(randomizer::piece_site(Flow::two, 7, randomizer::PieceStatement::line_end),
        call_site(Flow::two, Step::seed));
    EXPECT_LT(randomizer::choice_site(Flow::four, 4), randomizer::completion_site(Flow::four, {}));
}

}  // namespace
