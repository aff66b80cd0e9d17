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

// carry_out tells the commands apart by comparing them with these texts, and the tests expect the
// same ones, so a change in the utility's wording has to be made here as well; a text carry_out
// does not know is handled as a copy.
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
    // The block is a length byte, the text and a carriage return. The first byte is skipped, so
    // the block must not be empty, and the text is cut at the return: "/C copy kenemy.2 kenemy.dat
    // >NUL" comes out as "copy kenemy.2 kenemy.dat >NUL". A text without the "/C " is handed back
    // whole.
    const std::vector<uint8_t>& block = child.argument_block;
    std::string text(block.begin() + 1, block.end());
    text = text.substr(0, text.find('\r'));
    return text.rfind("/C ", 0) == 0 ? text.substr(3) : text;
}

// The game folder by name and content, as the fake interpreter keeps it; a
// folder's content is folder_mark.
using Files = std::map<std::string, std::string>;
constexpr const char* folder_mark = "<folder>";
// A null pointer, not a text: game_with compares the pointer itself and erases the name before a
// std::string could be made from it, which a null pointer does not permit.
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

// False for a folder as well as for a missing name, so the fake commands leave a folder alone.
bool is_file(const Files& files, const std::string& name)
{
    auto entry = files.find(name);
    return entry != files.end() && entry->second != folder_mark;
}

// What goes wrong: the fake interpreter fails at its job (a copy cut short
// writes half the variant, as DOS's COPY does on a full disk), the variant
// grows while it is copied and the copy takes in the new bytes, or the drive
// reports "drive not ready" (critical error 2) for every look-up of a name,
// from the start or once the copy is made.
enum class Fault {
    none,
    rename_fails,
    copy_creates_nothing,
    copy_cut_short,
    variant_grows_during_copy,
    drive_not_ready,
    drive_fails_after_copy
};

constexpr uint16_t drive_not_ready = 2;
// Critical error 0: the flush before the copy is looked for meets the writes
// that DOS was told to ignore, on a disk that is write-protected.
constexpr uint16_t write_protected = 0;

// One run of the utility with a fake COMMAND.COM. When the machine starts a child, the hook notes
// the command and row 4, carries the command out on files and shows the new state to the machine,
// where the utility's next check finds it. The hook holds this object's address, so a UtilityRun
// must stay where it was built; a copy's hook would work on the original's files. Files, marks,
// labels and fault are to be set before go().
struct UtilityRun {
    sim::Machine pc;
    Files files = game_files();
    // Attribute bits beyond the directory bit (hidden, system) of names in files.
    std::map<std::string, uint16_t> marks;
    // Names the folder holds as volume labels, beside any file of that name.
    std::vector<std::string> labels;
    Fault fault = Fault::none;
    std::vector<std::string> commands;
    std::vector<std::string> row_4_at_each_command;

    explicit UtilityRun(const std::string& tail, uint32_t ticks = 1000)
    {
        pc.set_command_tail(tail);
        pc.ticks = ticks;
        pc.set_environment({ "PATH=C:\\DOS", "COMSPEC=C:\\COMMAND.COM" });
        // Row 4 is noted before the command takes effect, so the entry tells what was on the
        // screen when the command was issued. The 0 says that the interpreter was started, even if
        // the command in it failed; the utility has to learn of a failed rename or copy from the
        // folder.
        pc.child_hook = [this](sim::Child& child) {
            commands.push_back(command_of(child));
            row_4_at_each_command.push_back(trimmed_row(pc, 4));
            carry_out(commands.back());
            return uint16_t { 0 };
        };
    }

    // The folder is shown here and not in the constructor, because the tests change files, marks
    // and labels in between. A drive that fails from the start is set up from the same files, so
    // they have to be complete by now.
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
            // What is left is taken as a copy. The prefix "copy kenemy." has 12 characters, and
            // the one behind it is the variant: '3' gives kenemy.3. A command shorter than the
            // prefix would make substr throw.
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
        // The rename is refused if the new name is taken, be it by a file or a folder, as DOS does
        // it. That is why the old backup has to be deleted first.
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
        // The variant grows before its bytes are read, so the variant and its copy agree with each
        // other, and both differ from the size the utility saw before the copy: "variant 3" has
        // become "variant 3 and more".
        if (fault == Fault::variant_grows_during_copy) {
            files[variant] += " and more";
        }
        if (files.count("kenemy.dat") == 0 || is_file(files, "kenemy.dat")) {
            const std::string& bytes = files[variant];
            // Half of the 9 bytes of "variant 3", rounded down, is 4, so the short copy holds
            // "vari". Adding kenemy.dat to the map leaves the reference to the variant's bytes
            // valid, as std::map does not move its entries.
            files["kenemy.dat"] = fault == Fault::copy_cut_short ? bytes.substr(0, bytes.size() / 2) : bytes;
        }
        if (fault == Fault::drive_fails_after_copy) {
            fail_the_drive();
        }
    }

    void fail_the_drive()
    {
        // The names in files at this moment get the error. copy_variant therefore calls this after
        // storing the copy, so that kenemy.dat is among them.
        for (const auto& entry : files) {
            pc.critical_lookups[entry.first] = drive_not_ready;
        }
    }

    // The folder as DOS's get-attributes and find first calls find it: a
    // file of a label's name hides the label from both.
    void show_folder()
    {
        // Both maps start empty, so a name that a command has deleted does not linger from the
        // last time.
        pc.folder.clear();
        pc.sizes.clear();
        for (const std::string& label : labels) {
            pc.folder[label] = platform::attribute_volume_label;
        }
        for (const auto& [name, content] : files) {
            // Marks belong to the name, not to the file: they do not move along with a rename.
            const uint16_t mark = marks.count(name) != 0 ? marks.at(name) : 0;
            pc.folder[name] = (content == folder_mark ? platform::attribute_directory : 0) | mark;
            pc.sizes[name] = content == folder_mark ? 0 : content.size();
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
    // A blank in attribute 0x07 is expected wherever no span reaches, so text or colour in a place
    // not listed fails the row. Span columns count from 1: { 27, "K", bright } puts 0x0A4B at
    // index 26. A span must end by column 80 to stay inside the vector.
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

// 39 pairs and a closing "-" make 79 characters; column 80 stays blank.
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
            { 39, "andomizer 1.5", green } });
    // expect_row has compared this cell too; the point here is the colour. The blank in "esk ",
    // column 31, was written and is green, while column 37 keeps the grey of the cleared screen.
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
    // Blanks before the digit are skipped, as "   3" shows, while a blank behind it, a tab or a
    // second character makes the tail unknown. What is not exactly "3" or "4" after that falls to
    // flow two, the empty tail included.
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

// The copy is confirmed from the disk: DOS's buffers are flushed before it is
// looked for, so that a write DOS was told to ignore is not taken for it.
TEST(Sequence, TheNamesAreCheckedBeforeTheBackupBeforeTheCopyAndAfterIt)
{
    UtilityRun run("4");
    run.go();
    std::vector<std::string> calls;
    // Events with another beginning are dropped and the rest keep their order, so the comparison
    // at the end fixes the sequence across the kinds of calls, not just within one kind.
    for (const std::string& event : run.pc.events) {
        for (const char* call : { "attributes ", "find ", "same file ", "free space", "flush", "execute" }) {
            if (event.rfind(call, 0) == 0) {
                calls.push_back(event);
            }
        }
    }
    std::vector<std::string> names_checked = { "attributes kenemy.bak", "attributes kenemy.dat",
        "find first kenemy.dat", "find next", "find first kenemy.bak", "find next", "same file kenemy.dat kenemy.bak" };
    // Four rounds, because this flow draws from four variants. A variant is compared with the live
    // file and the backup before its attributes are read. The runs of flow three further down show
    // that kenemy.4 is left out there.
    for (int variant = 1; variant <= 4; ++variant) {
        names_checked.push_back("same file kenemy." + std::to_string(variant) + " kenemy.dat");
        names_checked.push_back("same file kenemy." + std::to_string(variant) + " kenemy.bak");
        names_checked.push_back("attributes kenemy." + std::to_string(variant));
    }
    std::vector<std::string> expected = names_checked;
    for (const char* call : { "execute", "execute", "attributes kenemy.dat", "find first kenemy.4", "free space",
             "execute", "flush", "find first kenemy.dat" }) {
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
    // What a run leaves behind if it stops after the backup, and below it after a full run. In
    // both, the live data is in kenemy.bak and the old backup is gone.
    const Files backed_up = game_with({ { "kenemy.bak", "live data" }, { "kenemy.dat", removed } });
    const Files completed = game_with({ { "kenemy.bak", "live data" }, { "kenemy.dat", "variant 3" } });
    using Setting = std::function<void(UtilityRun&)>;
    // The defaults describe the folder of game_files left untouched, with no command issued, so a
    // case that stops at the first checks names little more than its error, call site and row. The
    // designated initializers in the table have to follow the order of the members here.
    struct Case {
        const char* name;
        Files before = game_files();
        Fault fault = Fault::none;
        std::vector<std::string> commands = {};
        int error = 0;  // 0: the run completes
        uint16_t counter = 0;
        // Row 2 for an error before the title, when the cursor is still on row 1 of the cleared
        // screen; row 5 once the title, the rule and the waiting line are up and the cursor stands
        // on row 4.
        int report_row = 0;
        Files after = game_files();
        Setting also = nullptr;  // what the folder holds beyond names and contents
    };
    // The inner lambda captures by value, since it is called after the outer one has returned and
    // its parameters are gone.
    auto linked = [](const char* first, const char* second) {
        return [=](UtilityRun& run) { run.pc.same_files.push_back({ first, second }); };
    };
    // A second name of the same file does not hinder the backup: deleting kenemy.bak leaves the
    // data under kenemy.dat, so the case with these two names completes. A variant that shares its
    // file with the live one is still refused with error 64.
    auto hard_linked = [](const char* first, const char* second) {
        return [=](UtilityRun& run) { run.pc.hard_links.push_back({ first, second }); };
    };
    auto second_spelling
        = [](const char* name) { return [=](UtilityRun& run) { run.pc.second_spellings.push_back(name); }; };
    // The limit is tested on both sides: "variant 3" has 9 bytes, so 8 free bytes give error 61
    // and 9 are enough.
    auto free_bytes = [](uint32_t bytes) { return [=](UtilityRun& run) { run.pc.free_bytes = bytes; }; };
    auto marked = [](const char* name, uint16_t bits) { return [=](UtilityRun& run) { run.marks[name] = bits; }; };
    // The delete is issued if there is a live file to take the backup's place. Without kenemy.dat
    // the cases below expect keep_backup and the copy alone, and the old backup survives.
    const std::vector<std::string> backup_lines = { drop_backup, keep_backup };
    const std::vector<std::string> every_line = { drop_backup, keep_backup, copy_line(3) };
    const Case cases[] = {
        { .name = "backup_is_a_folder",
            .before = game_with({ { "kenemy.bak", folder_mark } }),
            .error = 75,
            .counter = site(Step::check_backup_name),
            .report_row = 2,
            .after = game_with({ { "kenemy.bak", folder_mark } }) },
        { .name = "live_file_is_a_folder",
            .before = game_with({ { "kenemy.dat", folder_mark } }),
            .error = 75,
            .counter = site(Step::check_live_name),
            .report_row = 2,
            .after = game_with({ { "kenemy.dat", folder_mark } }) },
        { .name = "backup_is_hidden",
            .error = 65,
            .counter = site(Step::check_backup_name),
            .report_row = 2,
            .also = marked("kenemy.bak", platform::attribute_hidden) },
        { .name = "live_file_is_a_system_file",
            .error = 65,
            .counter = site(Step::check_live_name),
            .report_row = 2,
            .also = marked("kenemy.dat", platform::attribute_system) },
        { .name = "variant_is_hidden",
            .error = 65,
            .counter = site(Step::check_links),
            .report_row = 2,
            .also = marked("kenemy.2", platform::attribute_hidden | platform::attribute_system) },
        { .name = "variant_of_another_flow_hidden",
            .commands = every_line,
            .after = completed,
            .also = marked("kenemy.4", platform::attribute_hidden) },
        { .name = "live_file_a_volume_label",
            .before = game_with({ { "kenemy.dat", removed } }),
            .commands = { keep_backup, copy_line(3) },
            .after = game_with({ { "kenemy.dat", "variant 3" } }),
            .also = [](UtilityRun& run) { run.labels.push_back("kenemy.dat"); } },
        { .name = "live_file_in_two_spellings",
            .error = 64,
            .counter = site(Step::check_live_spellings),
            .report_row = 2,
            .also = second_spelling("kenemy.dat") },
        { .name = "backup_in_two_spellings",
            .error = 64,
            .counter = site(Step::check_backup_spellings),
            .report_row = 2,
            .also = second_spelling("kenemy.bak") },
        { .name = "live_file_linked_to_the_backup",
            .error = 64,
            .counter = site(Step::check_links),
            .report_row = 2,
            .also = linked("kenemy.dat", "kenemy.bak") },
        // A link the check could not look at is no missing link: the delete
        // would follow it to the live data.
        { .name = "link_check_meets_a_drive_not_ready",
            .error = 71,
            .counter = site(Step::check_links),
            .report_row = 2,
            .also =
                [](UtilityRun& run) {
                    run.pc.same_files.push_back({ "kenemy.dat", "kenemy.bak" });
                    run.pc.same_file_critical_error = drive_not_ready;
                } },
        { .name = "live_file_and_backup_two_names_of_one_file",
            .before = game_with({ { "kenemy.bak", "live data" } }),
            .commands = every_line,
            .after = completed,
            .also = hard_linked("kenemy.bak", "kenemy.dat") },
        { .name = "variant_linked_to_the_live_file",
            .error = 64,
            .counter = site(Step::check_links),
            .report_row = 2,
            .also = linked("kenemy.2", "kenemy.dat") },
        { .name = "variant_another_name_of_the_live_file",
            .error = 64,
            .counter = site(Step::check_links),
            .report_row = 2,
            .also = hard_linked("kenemy.dat", "kenemy.3") },
        { .name = "variant_linked_to_the_backup",
            .error = 64,
            .counter = site(Step::check_links),
            .report_row = 2,
            .also = linked("kenemy.bak", "kenemy.1") },
        { .name = "variant_of_another_flow_linked",
            .commands = every_line,
            .after = completed,
            .also = linked("kenemy.4", "kenemy.dat") },
        { .name = "no_live_file_keeps_the_backup",
            .before = game_with({ { "kenemy.dat", removed } }),
            .commands = { keep_backup, copy_line(3) },
            .after = game_with({ { "kenemy.dat", "variant 3" } }) },
        { .name = "rename_fails",
            .fault = Fault::rename_fails,
            .commands = backup_lines,
            .error = 58,
            .counter = site(Step::check_backup_made),
            .report_row = 5,
            .after = game_with({ { "kenemy.bak", removed } }) },
        { .name = "variant_missing",
            .before = game_with({ { "kenemy.3", removed } }),
            .commands = backup_lines,
            .error = 53,
            .counter = site(Step::check_variant),
            .report_row = 5,
            .after = game_with({ { "kenemy.3", removed }, { "kenemy.bak", "live data" }, { "kenemy.dat", removed } }) },
        { .name = "variant_a_link_to_nothing",
            .commands = backup_lines,
            .error = 53,
            .counter = site(Step::check_variant),
            .report_row = 5,
            .after = backed_up,
            .also = [](UtilityRun& run) { run.pc.names_without_data.push_back("kenemy.3"); } },
        { .name = "variant_is_a_folder",
            .before = game_with({ { "kenemy.3", folder_mark } }),
            .commands = backup_lines,
            .error = 75,
            .counter = site(Step::check_variant),
            .report_row = 5,
            .after
            = game_with({ { "kenemy.3", folder_mark }, { "kenemy.bak", "live data" }, { "kenemy.dat", removed } }) },
        { .name = "too_little_room_for_the_variant",
            .commands = backup_lines,
            .error = 61,
            .counter = site(Step::check_room),
            .report_row = 5,
            .after = backed_up,
            .also = free_bytes(std::string("variant 3").size() - 1) },
        { .name = "just_room_for_the_variant",
            .commands = every_line,
            .after = completed,
            .also = free_bytes(std::string("variant 3").size()) },
        { .name = "copy_creates_nothing",
            .fault = Fault::copy_creates_nothing,
            .commands = every_line,
            .error = 57,
            .counter = site(Step::check_copy_made),
            .report_row = 5,
            .after = backed_up },
        { .name = "copy_cut_short",
            .fault = Fault::copy_cut_short,
            .commands = { drop_backup, keep_backup, copy_line(3), drop_short_copy },
            .error = 61,
            .counter = site(Step::drop_short_copy),
            .report_row = 5,
            .after = backed_up },
        { .name = "variant_grows_during_the_copy",
            .fault = Fault::variant_grows_during_copy,
            .commands = { drop_backup, keep_backup, copy_line(3), drop_short_copy },
            .error = 66,
            .counter = site(Step::drop_short_copy),
            .report_row = 5,
            .after = game_with(
                { { "kenemy.3", "variant 3 and more" }, { "kenemy.bak", "live data" }, { "kenemy.dat", removed } }) },
        // The fake's files are what DOS's buffers show; the flush meets the
        // writes that never reached the disk, and the run reports them.
        { .name = "writes_ignored_on_a_write_protected_disk",
            .commands = every_line,
            .error = 70,
            .counter = site(Step::check_copy_made),
            .report_row = 5,
            .after = completed,
            .also = [](UtilityRun& run) { run.pc.flush_critical_error = write_protected; } },
        { .name = "drive_not_ready",
            .fault = Fault::drive_not_ready,
            .error = 71,
            .counter = site(Step::check_backup_name),
            .report_row = 2 },
        { .name = "drive_fails_after_the_copy",
            .fault = Fault::drive_fails_after_copy,
            .commands = every_line,
            .error = 71,
            .counter = site(Step::check_copy_made),
            .report_row = 5,
            .after = completed },
    };
    for (const Case& c : cases) {
        UtilityRun run("3");
        run.files = c.before;
        run.fault = c.fault;
        // Calling an empty std::function would throw. The setting comes before go(), which builds
        // the machine's folder from the files, marks and labels.
        if (c.also) {
            c.also(run);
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
        // The whole folder is compared, so a file the run does not deal with, such as another
        // variant, must be unchanged as well.
        EXPECT_EQ(run.files, c.after) << c.name;
    }
}

// The next run after a copy cut short keeps the backup, the only copy of the
// live data, and tries again.
TEST(Checks, ACopyCutShortLeavesTheBackupToTheNextRun)
{
    // The folder is handed from one attempt to the next. The first moves the live data to
    // kenemy.bak and deletes its short copy. The second finds no kenemy.dat, so it does not issue
    // the delete of kenemy.bak; if it did, the live data would be gone.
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
            // flow counts from 0: variants[0] is the draw for the tail "2", variants[2] the one
            // for "4".
            for (int flow = 0; flow < 3; ++flow) {
                UtilityRun run(std::to_string(flow + 2), c.ticks);
                // The new list replaces the constructor's, so COMSPEC has to be given again or no
                // command would start.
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
        // This hook replaces the one from the constructor, so commands stays empty and the
        // children are counted from the machine's own list. A value other than 0 is the DOS error
        // of the start: 2 becomes error 53 and 3 becomes 76.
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
        // The copy is still carried out, so the folder looks as after a good run, and the report
        // has to come from the critical error recorded during the command. It names the copy
        // itself, not one of the checks after it.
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
        // The R lands in column 40, the last one, and the next piece would start in column 41,
        // which this screen lacks; setting the cursor for it is the statement that fails. By then
        // the backup lines have run, but not the copy.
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
    // The piece is 13 characters long and was due in column 39, where two columns are left, so it
    // moves as a whole to row 2.
    EXPECT_EQ(test_support::row_span(run.pc, 2, 1, 13), "andomizer 1.5") << "it did not fit behind column 39";
}

// The call site is the number an error report shows. The order is fixed here, not the values:
// clear screen, argument tests, then flows two, three and four in turn. Within a flow, the pieces
// of the screen come before the seed, and the last choice before the completion line.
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
