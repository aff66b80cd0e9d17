// The utility's whole run on the simulated PC: the screen of each flow, the
// argument dispatch, the command lines, the checks of the files, the draw and
// the error reports.
#include "randomizer/call_sites.h"
#include "randomizer/run_sequence.h"
#include "tests/support/sim_run.h"
#include "tests/support/tick_draws.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using randomizer::call_site;
using randomizer::Flow;
using randomizer::Step;
using test_support::trimmed_row;

constexpr const char* drop_backup = "if exist kenemy.bak del kenemy.bak >NUL";
constexpr const char* keep_backup = "if exist kenemy.dat ren kenemy.dat kenemy.bak >NUL";
constexpr const char* drop_short_copy = "if exist kenemy.dat del kenemy.dat >NUL";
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

// The game folder by name and content, as the fake interpreter keeps it; a
// folder's content is folder_mark.
using Files = std::map<std::string, std::string>;
constexpr const char* folder_mark = "<folder>";
constexpr const char* removed = nullptr;

Files game_files()
{
    return Files { { "kenemy.1", "variant 1" }, { "kenemy.2", "variant 2" }, { "kenemy.3", "variant 3" },
        { "kenemy.4", "variant 4" }, { "kenemy.bak", "old backup" }, { "kenemy.dat", "live data" } };
}

// The game folder with some names given another content, or removed.
Files game_with(std::initializer_list<std::pair<const char*, const char*>> changes)
{
    Files files = game_files();
    for (const auto& [name, content] : changes) {
        if (content == removed) {
            files.erase(name);
        } else {
            files[name] = content;
        }
    }
    return files;
}

bool is_file(const Files& files, const std::string& name)
{
    auto entry = files.find(name);
    return entry != files.end() && entry->second != folder_mark;
}

// What goes wrong: the fake interpreter fails at its job (a copy cut short
// writes half the variant, as DOS's COPY does on a full disk), or the drive
// reports "drive not ready" (critical error 2) for every look-up of a name,
// from the start or once the copy is made.
enum class Fault { none, rename_fails, copy_creates_nothing, copy_cut_short, drive_not_ready, drive_fails_after_copy };

constexpr uint16_t drive_not_ready = 2;

struct UtilityRun {
    sim::Machine pc;
    Files files = game_files();
    Fault fault = Fault::none;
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
            carry_out(commands.back());
            return uint16_t { 0 };
        };
    }

    sim::RunResult go()
    {
        if (fault == Fault::drive_not_ready) {
            fail_the_drive();
        }
        show_folder();
        return pc.run([] { process::process_entry(randomizer::run_sequence); });
    }

    // The command lines as COMMAND.COM carries them out, on files.
    void carry_out(const std::string& command)
    {
        if (command == drop_backup) {
            delete_file("kenemy.bak");
        } else if (command == drop_short_copy) {
            delete_file("kenemy.dat");
        } else if (command == keep_backup) {
            rename_live_file();
        } else {
            copy_variant("kenemy." + command.substr(std::string("copy kenemy.").size(), 1));
        }
        show_folder();
    }

    void delete_file(const std::string& name)
    {
        if (is_file(files, name)) {
            files.erase(name);
        }
    }

    void rename_live_file()
    {
        if (fault == Fault::rename_fails || !is_file(files, "kenemy.dat") || files.count("kenemy.bak") != 0) {
            return;
        }
        files["kenemy.bak"] = files["kenemy.dat"];
        files.erase("kenemy.dat");
    }

    void copy_variant(const std::string& variant)
    {
        if (fault == Fault::copy_creates_nothing || !is_file(files, variant)) {
            return;
        }
        if (files.count("kenemy.dat") == 0 || is_file(files, "kenemy.dat")) {
            const std::string& bytes = files[variant];
            files["kenemy.dat"] = fault == Fault::copy_cut_short ? bytes.substr(0, bytes.size() / 2) : bytes;
        }
        if (fault == Fault::drive_fails_after_copy) {
            fail_the_drive();
        }
    }

    void fail_the_drive()
    {
        for (const auto& entry : files) {
            pc.critical_lookups[entry.first] = drive_not_ready;
        }
    }

    // The folder as DOS's get-attributes and find first calls find it.
    void show_folder()
    {
        pc.folder.clear();
        pc.sizes.clear();
        for (const auto& [name, content] : files) {
            pc.folder[name] = content == folder_mark ? platform::attribute_directory : 0;
            pc.sizes[name] = content == folder_mark ? 0 : static_cast<uint32_t>(content.size());
        }
    }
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
        for (size_t i = 0; i < span.text.size(); ++i) {
            expected[span.column - 1 + i] = static_cast<uint16_t>((span.attribute << 8) | uint8_t(span.text[i]));
        }
    }
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(pc.cell(row, column), expected[column - 1])
            << "row " << row << " column " << column << " holds '" << char(pc.character(row, column)) << "'";
    }
}

std::string rule_line()
{
    std::string rule;
    for (int i = 0; i < 39; ++i) {
        rule += "-=";
    }
    return rule + "-";
}

void expect_common_rows(const sim::Machine& pc)
{
    expect_row(pc, 2, { { 1, rule_line(), bright } });
    expect_row(pc, 3, { { 1, "RANDOMIZING, please wait...", green } });
    expect_row(pc, 4, { { 1, "RANDOMIZATION complete", green } });
    for (int row = 5; row <= 25; ++row) {
        expect_row(pc, row, {});
    }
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
        { { 27, "K", bright }, { 28, "esk ", green }, { 32, "E", bright }, { 33, "NEMY", green }, { 38, "R", bright },
            { 39, "andomizer 1.6", green } });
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
        { "", 2 },
        { "2", 2 },
        { "3", 3 },
        { "4", 4 },
        { "1", 2 },
        { "5", 2 },
        { "34", 2 },
        { "two", 2 },
        { "03", 2 },
        { "3 ", 2 },
        { "   3", 3 },
        { " 4", 4 },
        { "\t3", 2 },
        { "   ", 2 },
    };
    for (const Case& c : cases) {
        UtilityRun run(c.tail);
        run.go();
        ASSERT_EQ(run.commands.size(), 3u) << '"' << c.tail << '"';
        EXPECT_EQ(run.commands[2], copy_line(c.variants)) << '"' << c.tail << '"';
    }
}

TEST(Sequence, BackupLinesFirstAndTheCompletionLineOnlyAfterTheCopy)
{
    UtilityRun run("4");
    run.go();
    ASSERT_EQ(run.commands.size(), 3u);
    EXPECT_EQ(run.commands[0], drop_backup);
    EXPECT_EQ(run.commands[1], keep_backup);
    EXPECT_EQ(run.commands[2], copy_line(4));
    EXPECT_EQ(run.row_4_at_each_command[1], "") << "nothing written before the backups";
    EXPECT_EQ(run.row_4_at_each_command[2], "") << "the copy is not confirmed yet";
    EXPECT_EQ(trimmed_row(run.pc, 4), "RANDOMIZATION complete");
}

TEST(Sequence, TheNamesAreCheckedBeforeTheBackupBeforeTheCopyAndAfterIt)
{
    UtilityRun run("4");
    run.go();
    std::vector<std::string> calls;
    for (const std::string& event : run.pc.events) {
        for (const char* call : { "attributes ", "find ", "same file ", "free space", "execute" }) {
            if (event.rfind(call, 0) == 0) {
                calls.push_back(event);
            }
        }
    }
    std::vector<std::string> names_checked = { "attributes kenemy.bak", "attributes kenemy.dat",
        "find first kenemy.dat", "find next", "find first kenemy.bak", "find next", "same file kenemy.dat kenemy.bak" };
    for (int variant = 1; variant <= 4; ++variant) {
        names_checked.push_back("same file kenemy." + std::to_string(variant) + " kenemy.dat");
        names_checked.push_back("same file kenemy." + std::to_string(variant) + " kenemy.bak");
    }
    std::vector<std::string> expected = names_checked;
    for (const char* call : { "execute", "execute", "attributes kenemy.dat", "find first kenemy.4", "free space",
             "execute", "find first kenemy.dat" }) {
        expected.push_back(call);
    }
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(run.files["kenemy.bak"], "live data");
    EXPECT_EQ(run.files["kenemy.dat"], "variant 4");
}

// Every shape of the game folder that the backup lines or the copy cannot
// deal with: the run stops before the live data could be lost, with the
// error report on the row below the last line written, and no failed run
// says "RANDOMIZATION complete".
TEST(Checks, TheLiveDataSurvivesEveryShapeOfTheFolder)
{
    auto site = [](Step step) { return call_site(Flow::three, step); };
    const Files backed_up = game_with({ { "kenemy.bak", "live data" }, { "kenemy.dat", removed } });
    using Machine = std::function<void(sim::Machine&)>;
    struct Case {
        const char* name;
        Files before;
        Fault fault;
        std::vector<std::string> commands;
        int error;  // 0: the run completes
        uint16_t counter;
        int report_row;
        Files after;
        Machine also = nullptr;  // what the folder holds beyond names and contents
    };
    auto linked = [](const char* first, const char* second) {
        return [=](sim::Machine& pc) { pc.same_files.push_back({ first, second }); };
    };
    auto second_spelling
        = [](const char* name) { return [=](sim::Machine& pc) { pc.second_spellings.push_back(name); }; };
    auto free_bytes = [](uint32_t bytes) { return [=](sim::Machine& pc) { pc.free_bytes = bytes; }; };
    const std::vector<std::string> backup_lines = { drop_backup, keep_backup };
    const Case cases[] = {
        { "backup_is_a_folder", game_with({ { "kenemy.bak", folder_mark } }), Fault::none, {}, 75,
            site(Step::check_backup_name), 2, game_with({ { "kenemy.bak", folder_mark } }) },
        { "live_file_is_a_folder", game_with({ { "kenemy.dat", folder_mark } }), Fault::none, {}, 75,
            site(Step::check_live_name), 2, game_with({ { "kenemy.dat", folder_mark } }) },
        { "live_file_in_two_spellings", game_files(), Fault::none, {}, 64, site(Step::check_live_spellings), 2,
            game_files(), second_spelling("kenemy.dat") },
        { "backup_in_two_spellings", game_files(), Fault::none, {}, 64, site(Step::check_backup_spellings), 2,
            game_files(), second_spelling("kenemy.bak") },
        { "live_file_linked_to_the_backup", game_files(), Fault::none, {}, 64, site(Step::check_links), 2, game_files(),
            linked("kenemy.dat", "kenemy.bak") },
        { "variant_linked_to_the_live_file", game_files(), Fault::none, {}, 64, site(Step::check_links), 2,
            game_files(), linked("kenemy.2", "kenemy.dat") },
        { "variant_linked_to_the_backup", game_files(), Fault::none, {}, 64, site(Step::check_links), 2, game_files(),
            linked("kenemy.bak", "kenemy.1") },
        { "variant_of_another_flow_linked", game_files(), Fault::none, { drop_backup, keep_backup, copy_line(3) }, 0, 0,
            0, game_with({ { "kenemy.bak", "live data" }, { "kenemy.dat", "variant 3" } }),
            linked("kenemy.4", "kenemy.dat") },
        { "no_live_file_keeps_the_backup", game_with({ { "kenemy.dat", removed } }), Fault::none,
            { keep_backup, copy_line(3) }, 0, 0, 0, game_with({ { "kenemy.dat", "variant 3" } }) },
        { "rename_fails", game_files(), Fault::rename_fails, backup_lines, 58, site(Step::check_backup_made), 5,
            game_with({ { "kenemy.bak", removed } }) },
        { "variant_missing", game_with({ { "kenemy.3", removed } }), Fault::none, backup_lines, 53,
            site(Step::check_variant), 5,
            game_with({ { "kenemy.3", removed }, { "kenemy.bak", "live data" }, { "kenemy.dat", removed } }) },
        { "variant_a_link_to_nothing", game_files(), Fault::none, backup_lines, 53, site(Step::check_variant), 5,
            backed_up, [](sim::Machine& pc) { pc.names_without_data.push_back("kenemy.3"); } },
        { "variant_is_a_folder", game_with({ { "kenemy.3", folder_mark } }), Fault::none, backup_lines, 75,
            site(Step::check_variant), 5,
            game_with({ { "kenemy.3", folder_mark }, { "kenemy.bak", "live data" }, { "kenemy.dat", removed } }) },
        { "too_little_room_for_the_variant", game_files(), Fault::none, backup_lines, 61, site(Step::check_room), 5,
            backed_up, free_bytes(std::string("variant 3").size() - 1) },
        { "just_room_for_the_variant", game_files(), Fault::none, { drop_backup, keep_backup, copy_line(3) }, 0, 0, 0,
            game_with({ { "kenemy.bak", "live data" }, { "kenemy.dat", "variant 3" } }),
            free_bytes(std::string("variant 3").size()) },
        { "copy_creates_nothing", game_files(), Fault::copy_creates_nothing, { drop_backup, keep_backup, copy_line(3) },
            57, site(Step::check_copy_made), 5, backed_up },
        { "copy_cut_short", game_files(), Fault::copy_cut_short,
            { drop_backup, keep_backup, copy_line(3), drop_short_copy }, 61, site(Step::drop_short_copy), 5,
            backed_up },
        { "drive_not_ready", game_files(), Fault::drive_not_ready, {}, 71, site(Step::check_backup_name), 2,
            game_files() },
        { "drive_fails_after_the_copy", game_files(), Fault::drive_fails_after_copy,
            { drop_backup, keep_backup, copy_line(3) }, 71, site(Step::check_copy_made), 5,
            game_with({ { "kenemy.bak", "live data" }, { "kenemy.dat", "variant 3" } }) },
    };
    for (const Case& c : cases) {
        UtilityRun run("3");
        run.files = c.before;
        run.fault = c.fault;
        if (c.also) {
            c.also(run.pc);
        }
        sim::RunResult result = run.go();
        EXPECT_EQ(result.return_code, 0) << c.name;
        EXPECT_EQ(run.commands, c.commands) << c.name;
        if (c.error == 0) {
            EXPECT_TRUE(run.pc.reported_errors.empty()) << c.name;
            EXPECT_EQ(trimmed_row(run.pc, 4), "RANDOMIZATION complete") << c.name;
        } else {
            EXPECT_EQ(run.pc.reported_errors, std::vector<uint16_t> { uint16_t(c.error) }) << c.name;
            EXPECT_EQ(trimmed_row(run.pc, c.report_row),
                "Error " + std::to_string(c.error) + "  at pgm-ctr: " + std::to_string(c.counter))
                << c.name;
            for (int row = 1; row <= 25; ++row) {
                EXPECT_EQ(trimmed_row(run.pc, row).find("complete"), std::string::npos) << c.name << " row " << row;
            }
        }
        EXPECT_EQ(run.files, c.after) << c.name;
    }
}

// The next run after a copy cut short keeps the backup, the only copy of the
// live data, and tries again.
TEST(Checks, ACopyCutShortLeavesTheBackupToTheNextRun)
{
    Files files = game_files();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        UtilityRun run("2");
        run.files = files;
        run.fault = Fault::copy_cut_short;
        run.go();
        EXPECT_EQ(run.pc.reported_errors, std::vector<uint16_t> { 61 }) << attempt;
        files = run.files;
        EXPECT_EQ(files["kenemy.bak"], "live data") << attempt;
        EXPECT_EQ(files.count("kenemy.dat"), 0u) << attempt;
    }
}

TEST(Draw, TheTickCountDecidesTheVariantOnEitherUnit)
{
    for (const char* unit : { "87=T", "87=F" }) {
        for (const test_support::TickDraw& c : test_support::tick_draws) {
            for (int flow = 0; flow < 3; ++flow) {
                UtilityRun run(std::to_string(flow + 2), c.ticks);
                run.pc.set_environment({ unit, "COMSPEC=C:\\COMMAND.COM" });
                run.go();
                ASSERT_EQ(run.commands.size(), 3u);
                EXPECT_EQ(run.commands[2], copy_line(c.variants[flow]))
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
    EXPECT_EQ(
        trimmed_row(run.pc, 2), "Error 5  at pgm-ctr: " + std::to_string(call_site(Flow::three, Step::drop_backup)));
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
        EXPECT_EQ(trimmed_row(run.pc, 2),
            "Error " + std::to_string(c.error)
                + "  at pgm-ctr: " + std::to_string(call_site(Flow::two, Step::drop_backup)));
        EXPECT_EQ(run.pc.children.size(), 1u);
    }
}

TEST(Errors, ACriticalErrorAtTheCopyIsReportedInPlaceOfTheCompletionLine)
{
    UtilityRun run("2");
    run.pc.child_hook = [&](sim::Child& child) {
        if (command_of(child).rfind("copy", 0) == 0) {
            run.pc.critical_error(2);
        }
        run.carry_out(command_of(child));
        return uint16_t { 0 };
    };
    run.go();
    EXPECT_EQ(trimmed_row(run.pc, 4), "");
    EXPECT_EQ(trimmed_row(run.pc, 5), "Error 71  at pgm-ctr: " + std::to_string(call_site(Flow::two, Step::copy)));
    EXPECT_EQ(trimmed_row(run.pc, 6), "");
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
    EXPECT_EQ(test_support::row_span(run.pc, 2, 1, 13), "andomizer 1.6") << "it did not fit behind column 39";
}

TEST(CallSites, IncreaseInCodeOrder)
{
    EXPECT_LT(randomizer::clear_screen_site, randomizer::argument_test_site(2));
    EXPECT_LT(randomizer::argument_test_site(4), call_site(Flow::two, Step::drop_backup));
    EXPECT_LT(call_site(Flow::two, Step::end), call_site(Flow::three, Step::drop_backup));
    EXPECT_LT(call_site(Flow::three, Step::end), call_site(Flow::four, Step::drop_backup));
    EXPECT_LT(
        randomizer::piece_site(Flow::two, 7, randomizer::PieceStatement::line_end), call_site(Flow::two, Step::seed));
    EXPECT_LT(randomizer::choice_site(Flow::four, 4), randomizer::completion_site(Flow::four, {}));
}

}  // namespace
