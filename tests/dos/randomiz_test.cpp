// RANDOMIZ.COM on DOS: one table of whole runs, each on the DOSes that can
// show it, DOSBox 0.74 with its own shell and FreeDOS with FreeCOM under
// QEMU, with the files they leave and the screen, the cursor and the
// interrupt vectors compared cell by cell. Where both DOSes run a case they
// must agree on one expected screen.
#include "randomizer/call_sites.h"
#include "tests/dos/dosbox_run.h"
#include "tests/dos/game_folder.h"
#include "tests/support/tick_draws.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using dos_test::Dos;
using dos_test::DosFolder;
using dos_test::DosRun;
using dos_test::ExpectedScreen;
using dos_test::Outcome;
using dos_test::Screen;
using randomizer::Flow;

constexpr uint8_t bright_green = 0x0A;
constexpr uint8_t green = 0x02;
constexpr uint8_t light_grey = 0x07;
constexpr int screen_rows = 25;

using dos_test::old_backup_file;
using dos_test::old_live_file;
using dos_test::variant_contents;

// The clock stands still at this tick while the utility runs.
constexpr test_support::TickDraw frozen_tick = test_support::tick_draws[3];
const std::vector<std::string> freeze_clock = { "IRQ0 0", "SETTICK " + std::to_string(frozen_tick.ticks) };
const std::vector<std::string> start_clock = { "IRQ0 1" };

std::string error_report(int number, int counter)
{
    return "Error " + std::to_string(number) + "  at pgm-ctr: " + std::to_string(counter) + " ";
}

int flow_variants(Flow flow)
{
    return flow == Flow::two ? 2 : flow == Flow::three ? 3 : 4;
}

int drawn_at_frozen_tick(Flow flow)
{
    return frozen_tick.variants[flow_variants(flow) - 2];
}

// The rule line: "-=" 39 times and a "-".
std::string rule_line()
{
    std::string rule;
    for (int i = 0; i < 39; ++i) {
        rule += "-=";
    }
    return rule + "-";
}

// The title, rule and progress lines of a flow.
ExpectedScreen heading_screen(Flow flow)
{
    ExpectedScreen screen(screen_rows, 80);
    int shift = flow == Flow::two ? 0 : 2;
    screen.put(1, 27 + shift, "K", bright_green);
    screen.put(1, 28 + shift, "esk ", green);
    screen.put(1, 32 + shift, "E", bright_green);
    screen.put(1, 33 + shift, "NEMY", green);
    screen.put(1, 38 + shift, "R", bright_green);
    screen.put(1, 39 + shift, flow == Flow::two ? "andomizer 1.5" : "andomizer", green);
    screen.put(2, 1, rule_line(), bright_green);
    screen.put(3, 1, "RANDOMIZING, please wait...", green);
    return screen;
}

// The cursor shape the utility gives back: the one found at start, with its
// two corrections.
uint16_t corrected_shape(const Screen& before)
{
    constexpr uint8_t monochrome_mode = 7;
    if (before.mode == monochrome_mode && before.cursor_shape == 0x0607) {
        return 0x0B0C;
    }
    if (before.cursor_shape == 0x0067) {
        return 0x0607;
    }
    return before.cursor_shape;
}

// What the screen shows after the run, and where the cursor stands (counted
// from 1), with which shape.
struct Expected {
    ExpectedScreen screen;
    int cursor_row;
    int cursor_column;
    uint16_t cursor_shape;
};

// The heading and the completion line, the cursor at row 5, column 1.
Expected finished(Flow flow, const Screen& before)
{
    ExpectedScreen screen = heading_screen(flow);
    screen.put(4, 1, "RANDOMIZATION complete", green);
    return Expected { screen, 5, 1, corrected_shape(before) };
}

// A report on the given screen, the cursor behind it.
Expected reported(ExpectedScreen screen, int row, const std::string& report, const Screen& before)
{
    screen.put(row, 1, report, light_grey);
    return Expected { screen, row, static_cast<int>(report.size()) + 1, corrected_shape(before) };
}

// A failed start-up check writes its message at the cursor, without a line
// break, and ends: the screen keeps what it showed.
Expected start_up_message(const std::string& message, const Screen& before)
{
    ExpectedScreen screen(before.rows, before.columns);
    for (int row = 1; row <= before.rows; ++row) {
        for (int column = 1; column <= before.columns; ++column) {
            dos_test::Cell old = before.at(row, column);
            screen.put(row, column, std::string(1, static_cast<char>(old & 0xFF)), static_cast<uint8_t>(old >> 8));
        }
    }
    int row = before.cursor_row + 1;
    int column = before.cursor_column + 1;
    for (std::size_t i = 0; i < message.size(); ++i) {
        int at = column + static_cast<int>(i);
        screen.put(row, at, message.substr(i, 1), static_cast<uint8_t>(before.at(row, at) >> 8));
    }
    return Expected { screen, row, column + static_cast<int>(message.size()), before.cursor_shape };
}

// A 40-column screen with the title's pieces up to its "R", from column
// first on.
ExpectedScreen forty_column_title(int first)
{
    ExpectedScreen screen(screen_rows, 40);
    screen.put(1, first, "K", bright_green);
    screen.put(1, first + 1, "esk ", green);
    screen.put(1, first + 5, "E", bright_green);
    screen.put(1, first + 6, "NEMY", green);
    screen.put(1, first + 11, "R", bright_green);
    return screen;
}

// Flow 2 on a 40-column screen: "andomizer 1.5" does not fit behind column
// 39 and starts row 2; the rule starts row 3 and wraps to row 4, where the
// progress and completion lines cover its first cells and its rest stays.
Expected finished_on_forty_columns(const Screen& before)
{
    ExpectedScreen screen = forty_column_title(27);
    screen.put(2, 1, "andomizer 1.5", green);
    const std::string rule = rule_line();
    screen.put(3, 1, rule.substr(0, 40), bright_green);
    screen.put(4, 1, rule.substr(40), bright_green);
    screen.put(3, 1, "RANDOMIZING, please wait...", green);
    screen.put(4, 1, "RANDOMIZATION complete", green);
    return Expected { screen, 5, 1, corrected_shape(before) };
}

// Flows 3 and 4 on a 40-column screen: the title's "R" fills column 40 and
// its cursor place at column 41 fails with error 5, reported on row 4.
Expected stopped_at_column_41(Flow flow, const Screen& before)
{
    ExpectedScreen screen = forty_column_title(29);
    return reported(
        screen, 4, error_report(5, randomizer::piece_site(flow, 5, randomizer::PieceStatement::cursor)), before);
}

enum class On { both, dosbox, freedos };

struct RunResult {
    Dos dos;
    const DosFolder& folder;
    const Outcome& outcome;
};

struct DosCase {
    const char* name;
    On on;
    DosRun run;
    std::function<void(const DosFolder&)> arrange;
    std::function<Expected(const Screen& before)> expected;
    std::function<void(const RunResult&)> check_files;
};

void expect_files_untouched(const RunResult& run)
{
    EXPECT_EQ(run.folder.read("KENEMY.DAT"), old_live_file);
    EXPECT_EQ(run.folder.read("KENEMY.BAK"), old_backup_file);
}

void live_file_kept_as_backup(const RunResult& run)
{
    EXPECT_FALSE(run.folder.exists("KENEMY.DAT"));
    EXPECT_EQ(run.folder.read("KENEMY.BAK"), old_live_file);
}

void expect_variants_kept(const DosFolder& folder)
{
    for (int variant = 1; variant <= 4; ++variant) {
        EXPECT_EQ(folder.read("KENEMY." + std::to_string(variant)), variant_contents(variant));
    }
}

// The old live file kept as the backup, and the variant the frozen tick draws
// copied over it.
std::function<void(const RunResult&)> rotated_to_the_frozen_draw(Flow flow)
{
    return [flow](const RunResult& run) {
        EXPECT_EQ(run.folder.read("KENEMY.BAK"), old_live_file);
        EXPECT_EQ(run.folder.read("KENEMY.DAT"), variant_contents(drawn_at_frozen_tick(flow)));
        expect_variants_kept(run.folder);
    };
}

// The old live file kept as the backup, and one of the flow's variants
// copied over it: the clock runs on.
std::function<void(const RunResult&)> rotated(Flow flow)
{
    return [flow](const RunResult& run) {
        EXPECT_EQ(run.folder.read("KENEMY.BAK"), old_live_file);
        std::optional<std::string> live = run.folder.read("KENEMY.DAT");
        ASSERT_TRUE(live.has_value()) << "no KENEMY.DAT after the run";
        bool one_of_the_variants = false;
        for (int variant = 1; variant <= flow_variants(flow); ++variant) {
            one_of_the_variants = one_of_the_variants || *live == variant_contents(variant);
        }
        EXPECT_TRUE(one_of_the_variants) << "KENEMY.DAT holds \"" << *live << "\"";
        expect_variants_kept(run.folder);
    };
}

std::function<Expected(const Screen&)> finished_screen(Flow flow)
{
    return [flow](const Screen& before) { return finished(flow, before); };
}

std::string tail_of(Flow flow)
{
    return flow == Flow::two ? "" : " " + std::to_string(flow_variants(flow));
}

DosCase frozen_flow(const char* name, Flow flow, const std::string& arguments, std::vector<std::string> setup = {})
{
    setup.insert(setup.end(), freeze_clock.begin(), freeze_clock.end());
    return DosCase { name, On::both,
        DosRun { .setup = setup, .command = "RANDOMIZ" + arguments, .afterwards = start_clock }, nullptr,
        finished_screen(flow), rotated_to_the_frozen_draw(flow) };
}

DosCase machine_flow(const char* name, const char* machine, Flow flow)
{
    return DosCase { name, On::dosbox, DosRun { .machine = machine, .command = "RANDOMIZ" + tail_of(flow) }, nullptr,
        finished_screen(flow), rotated(flow) };
}

// The extended-precision pattern FPU.COM M loads into every register: the
// whole number 1234567, 2^20 <= n < 2^21.
std::string marked_register()
{
    constexpr uint64_t mark = 1234567;
    constexpr int top_bit = 20;
    uint64_t significand = mark << (63 - top_bit);
    uint16_t exponent = 16383 + top_bit;
    std::string bytes;
    for (int i = 0; i < 8; ++i) {
        bytes += static_cast<char>(significand >> (8 * i));
    }
    bytes += static_cast<char>(exponent & 0xFF);
    bytes += static_cast<char>(exponent >> 8);
    return bytes;
}

// On a PC without a coprocessor (NOFPU.COM) the utility must choose its
// emulation and draw what the coprocessor draws: the coprocessor's registers
// keep FPU.COM's marks (nothing reached them), and NOFPU.COM skipped the
// instructions of the detection, which met no coprocessor.
DosCase without_coprocessor(const char* name, Flow flow)
{
    std::vector<std::string> setup = { "FPU M", "NOFPU" };
    setup.insert(setup.end(), freeze_clock.begin(), freeze_clock.end());
    std::vector<std::string> afterwards = start_clock;
    afterwards.push_back("FPU D FPU.DMP");
    return DosCase { name, On::freedos,
        DosRun { .setup = setup, .command = "RANDOMIZ" + tail_of(flow), .afterwards = afterwards }, nullptr,
        finished_screen(flow), [flow](const RunResult& run) {
            constexpr std::size_t registers_at = 14;
            constexpr std::size_t register_size = 10;
            constexpr std::size_t skipped_at = 94;
            rotated_to_the_frozen_draw(flow)(run);
            std::optional<std::string> state = run.folder.read("FPU.DMP");
            ASSERT_TRUE(state.has_value() && state->size() == skipped_at + 2) << "FPU.COM D wrote no state";
            EXPECT_EQ(static_cast<uint8_t>((*state)[0]) | static_cast<uint8_t>((*state)[1]) << 8, 0x0F7F)
                << "the coprocessor's control word was changed";
            for (int index = 0; index < 8; ++index) {
                EXPECT_EQ(state->substr(registers_at + index * register_size, register_size), marked_register())
                    << "register " << index << " was changed";
            }
            int skipped
                = static_cast<uint8_t>((*state)[skipped_at]) | static_cast<uint8_t>((*state)[skipped_at + 1]) << 8;
            EXPECT_GT(skipped, 0) << "the utility never looked for a coprocessor";
        } };
}

// A memory block that holds the program's file but not its variables and
// stack, with a memory control block right behind it: 32 paragraphs beyond
// the file leave it well short of the 1,024-byte stack.
std::string squeezed_paragraphs()
{
    constexpr uintmax_t psp_size = 0x100;
    constexpr uintmax_t paragraph = 16;
    uintmax_t file_size = std::filesystem::file_size(std::filesystem::path(DOS_PROGRAM_DIR) / "RANDOMIZ.COM");
    return std::to_string((file_size + psp_size + paragraph - 1) / paragraph + 32);
}

// A failed start-up check: the screen as it was with the message added, no
// file touched. DOSBox also shows, through MEM, that nothing was written
// beyond the block: DOS's account of its memory is the same after the run.
DosCase start_up_check(const char* name, On on, const std::vector<std::string>& checks, const std::string& message)
{
    std::vector<std::string> setup = { "echo a line that stays on the screen" };
    setup.insert(setup.end(), checks.begin(), checks.end());
    if (on == On::dosbox) {
        setup.push_back("mem >MEMBEFOR.TXT");
    }
    return DosCase { name, on,
        DosRun { .setup = setup,
            .afterwards
            = on == On::dosbox ? std::vector<std::string> { "mem >MEMAFTER.TXT" } : std::vector<std::string> {} },
        nullptr, [message](const Screen& before) { return start_up_message(message, before); },
        [](const RunResult& run) {
            expect_files_untouched(run);
            if (run.dos == Dos::dosbox) {
                std::optional<std::string> memory_before = run.folder.read("MEMBEFOR.TXT");
                ASSERT_TRUE(memory_before.has_value());
                EXPECT_EQ(run.folder.read("MEMAFTER.TXT"), memory_before);
            }
        } };
}

constexpr uint32_t nearly_full_free_bytes = 1024;

// A variant larger than the free space of the nearly full disk.
std::string large_variant(int variant)
{
    return variant_contents(variant) + std::string(3000, static_cast<char>('a' + variant));
}

std::vector<DosCase> dos_cases()
{
    using randomizer::call_site;
    using randomizer::Step;
    return {
        // The whole job at a frozen tick: the old live file kept as the
        // backup, the drawn variant copied over it, the four lines on the
        // cleared screen and the cursor at row 5, column 1 with the shape it
        // had before the run.
        frozen_flow("NoArgument", Flow::two, ""),
        frozen_flow("Argument2", Flow::two, " 2"),
        frozen_flow("Argument3", Flow::three, " 3"),
        frozen_flow("Argument4", Flow::four, " 4"),
        frozen_flow("HelpWordOfHostedSystemsIsAnArgumentLikeAnyOther", Flow::two, " /?"),
        frozen_flow("FloatEmulation", Flow::four, " 4", { "set 87=F" }),
        frozen_flow("CoprocessorChosen", Flow::two, "", { "set 87=Y" }),
        // DOSBox alone can be these display adapters.
        machine_flow("PlainCgaWithSnowAvoidance", "cga", Flow::two),
        machine_flow("HerculesMonochrome", "hercules", Flow::four),
        machine_flow("Ega", "ega", Flow::three),
        without_coprocessor("NoCoprocessorFlow2", Flow::two),
        without_coprocessor("NoCoprocessorFlow3", Flow::three),
        without_coprocessor("NoCoprocessorFlow4", Flow::four),
        // Without COMSPEC the first backup command line fails: error 5 on
        // row 2 of the cleared screen, and no file touched.
        DosCase { "NoComspec", On::both, DosRun { .setup = { "set COMSPEC=" } }, nullptr,
            [](const Screen& before) {
                return reported(ExpectedScreen(screen_rows, 80), 2,
                    error_report(5, call_site(Flow::two, Step::drop_backup)), before);
            },
            expect_files_untouched },
        // A COMSPEC that names no file: DOS refuses the start with "file not
        // found", reported as error 53, and no file is touched. (Both DOSes
        // answer "file not found" for a missing folder or drive as well, so
        // error 76 cannot be shown.)
        DosCase { "ComspecNamingNoFile", On::both, DosRun { .setup = { "set COMSPEC=\\NOSUCH.COM" } }, nullptr,
            [](const Screen& before) {
                return reported(ExpectedScreen(screen_rows, 80), 2,
                    error_report(53, call_site(Flow::two, Step::drop_backup)), before);
            },
            expect_files_untouched },
        // DOSBox alone can pretend to be DOS 1.
        start_up_check("DosVersion1", On::dosbox, { "ver set 1 0" }, "Requires DOS #2.XX/3.XX"),
        // In a squeezed memory block the message must come before anything
        // is written beyond the block.
        start_up_check(
            "TooLittleMemory", On::dosbox, { "LEAVEMEM " + squeezed_paragraphs() }, "Program too big to fit in memory"),
        start_up_check("TooLittleMemory", On::freedos, { "LEAVEMEM " + squeezed_paragraphs() },
            "Program too big to fit in memory"),
        // With both checks failing, the version check, which comes first, speaks.
        start_up_check("DosVersion1WithTooLittleMemory", On::dosbox,
            { "LEAVEMEM " + squeezed_paragraphs(), "ver set 1 0" }, "Requires DOS #2.XX/3.XX"),
        // On a 40-column screen flows 3 and 4 have run both backup command
        // lines when their title reaches column 41: error 5 on row 4, the
        // live file under the backup name and no copy made.
        DosCase { "FortyColumnsStopFlow3AtTheTitle", On::both,
            DosRun { .setup = { "SETMODE 1" }, .command = "RANDOMIZ 3" }, nullptr,
            [](const Screen& before) { return stopped_at_column_41(Flow::three, before); }, live_file_kept_as_backup },
        DosCase { "FortyColumnsStopFlow4AtTheTitle", On::both,
            DosRun { .setup = { "SETMODE 1" }, .command = "RANDOMIZ 4" }, nullptr,
            [](const Screen& before) { return stopped_at_column_41(Flow::four, before); }, live_file_kept_as_backup },
        // Flow 2 breaks up on a 40-column screen but runs to its end; the
        // copy's command line, handed the cursor on row 4, leaves the
        // rule's rest there as it was.
        DosCase { "FortyColumnsBreakUpFlow2", On::both,
            DosRun { .setup = { "SETMODE 1", freeze_clock[0], freeze_clock[1] }, .afterwards = start_clock }, nullptr,
            finished_on_forty_columns, rotated_to_the_frozen_draw(Flow::two) },
        // An interpreter that writes 30 lines (SCROLL.COM, which carries out
        // nothing) scrolls the screen at each command line, the last time
        // with the heading on it: the heading is given back whole, and the
        // copy it did not make is reported as error 57 below it.
        DosCase { "AnInterpreterThatScrollsTheScreen", On::both, DosRun { .setup = { "set COMSPEC=\\SCROLL.COM" } },
            [](const DosFolder& folder) { std::filesystem::remove(folder.path() / "KENEMY.DAT"); },
            [](const Screen& before) {
                return reported(heading_screen(Flow::two), 5,
                    error_report(57, call_site(Flow::two, Step::check_copy_made)), before);
            },
            [](const RunResult& run) {
                EXPECT_FALSE(run.folder.exists("KENEMY.DAT"));
                EXPECT_EQ(run.folder.read("KENEMY.BAK"), old_backup_file);
            } },
        // A folder named KENEMY.BAK: DEL would empty it and REN would fail
        // on it, so the run stops before the first command line with error
        // 75 on row 2, and the folder and the live file stay as they were.
        DosCase { "AFolderNamedKenemyBak", On::both, DosRun {},
            [](const DosFolder& folder) {
                std::filesystem::remove(folder.path() / "KENEMY.BAK");
                std::filesystem::create_directory(folder.path() / "KENEMY.BAK");
                folder.write("KENEMY.BAK/INSIDE.TXT", old_backup_file);
            },
            [](const Screen& before) {
                return reported(ExpectedScreen(screen_rows, 80), 2,
                    error_report(75, call_site(Flow::two, Step::check_backup_name)), before);
            },
            [](const RunResult& run) {
                EXPECT_EQ(run.folder.read("KENEMY.DAT"), old_live_file);
                EXPECT_TRUE(std::filesystem::is_directory(run.folder.path() / "KENEMY.BAK"));
                EXPECT_EQ(run.folder.read("KENEMY.BAK/INSIDE.TXT"), old_backup_file);
            } },
        // Neither variant of flow 2 there, so whatever the tick draws is
        // missing: error 53 below the progress line, no copy tried, the live
        // file kept as the backup.
        DosCase { "AMissingVariant", On::both, DosRun {},
            [](const DosFolder& folder) {
                std::filesystem::remove(folder.path() / "KENEMY.1");
                std::filesystem::remove(folder.path() / "KENEMY.2");
            },
            [](const Screen& before) {
                return reported(
                    heading_screen(Flow::two), 5, error_report(53, call_site(Flow::two, Step::check_variant)), before);
            },
            [](const RunResult& run) {
                EXPECT_FALSE(run.folder.exists("KENEMY.DAT"));
                EXPECT_EQ(run.folder.read("KENEMY.BAK"), old_live_file);
            } },
        // A nearly full disk: 1,024 bytes free for a variant of 3,000. DOS
        // tells the free space, so the run stops before the copy with error
        // 61, the live data kept as the backup and no kenemy.dat (FreeCOM's
        // COPY would have removed its cut-short file and said so). DOSBox's
        // nearly full floppy, run twice, is in full_disk_test.cpp.
        DosCase { "ANearlyFullDisk", On::freedos, DosRun { .free_bytes = nearly_full_free_bytes },
            [](const DosFolder& folder) {
                for (int variant = 1; variant <= 4; ++variant) {
                    folder.write("KENEMY." + std::to_string(variant), large_variant(variant));
                }
            },
            [](const Screen& before) {
                return reported(
                    heading_screen(Flow::two), 5, error_report(61, call_site(Flow::two, Step::check_room)), before);
            },
            [](const RunResult& run) {
                EXPECT_FALSE(run.folder.exists("KENEMY.DAT"));
                EXPECT_EQ(run.folder.read("KENEMY.BAK"), old_live_file);
                for (int variant = 1; variant <= 4; ++variant) {
                    EXPECT_EQ(run.folder.read("KENEMY." + std::to_string(variant)), large_variant(variant));
                }
            } },
        // DEL refuses a read-only backup and REN then finds its target
        // taken: the backup check stops the run with error 58 before any
        // copy. FreeCOM says so at the cursor it is handed, on standard
        // error; the utility blanks it before it writes on.
        DosCase { "AReadOnlyBackup", On::both, DosRun { .read_only = { "KENEMY.BAK" } }, nullptr,
            [](const Screen& before) {
                return reported(heading_screen(Flow::two), 5,
                    error_report(58, call_site(Flow::two, Step::check_backup_made)), before);
            },
            [](const RunResult& run) {
                expect_files_untouched(run);
                EXPECT_EQ(run.outcome.read_only_after, std::set<std::string> { "KENEMY.BAK" });
            } },
        // A write-protected game disk: while FreeCOM runs, its own
        // critical-error handler is in force and asks, on the screen, until a
        // key is pressed (A, abort, here, at each prompt). Then the backup
        // check finds no backup made: error 58, nothing touched.
        DosCase { "AWriteProtectedDisk", On::freedos, DosRun { .write_protected = true, .prompt_key = "a" }, nullptr,
            [](const Screen& before) {
                return reported(heading_screen(Flow::two), 5,
                    error_report(58, call_site(Flow::two, Step::check_backup_made)), before);
            },
            [](const RunResult& run) {
                expect_files_untouched(run);
                ASSERT_TRUE(run.outcome.prompt.has_value()) << "no critical-error prompt was seen";
                EXPECT_NE(dos_test::screen_text(*run.outcome.prompt).find("(A)bort, (I)gnore, (R)etry, (F)ail?"),
                    std::string::npos);
            } },
        // REN renames a read-only live file and the attribute moves with it:
        // the run completes, and the backup is the read-only one.
        DosCase { "AReadOnlyLiveFile", On::both,
            DosRun { .setup = freeze_clock, .afterwards = start_clock, .read_only = { "KENEMY.DAT" } }, nullptr,
            finished_screen(Flow::two),
            [](const RunResult& run) {
                rotated_to_the_frozen_draw(Flow::two)(run);
                EXPECT_EQ(run.outcome.read_only_after, std::set<std::string> { "KENEMY.BAK" });
            } },
    };
}

struct TableRow {
    DosCase c;
    Dos dos;
};

void PrintTo(const TableRow& row, std::ostream* out)
{
    *out << row.c.name << " on " << dos_test::dos_name(row.dos);
}

std::vector<TableRow> table()
{
    std::vector<TableRow> rows;
    for (const DosCase& c : dos_cases()) {
        if (c.on != On::freedos) {
            rows.push_back(TableRow { c, Dos::dosbox });
        }
        if (c.on != On::dosbox) {
            rows.push_back(TableRow { c, Dos::freedos });
        }
    }
    return rows;
}

class RandomizTest : public ::testing::TestWithParam<TableRow> {
protected:
    void SetUp() override
    {
        if (GetParam().dos == Dos::freedos) {
            std::string missing = dos_test::freedos_missing();
            if (!missing.empty()) {
                GTEST_SKIP() << "FreeDOS case skipped: " << missing;
            }
        }
        dos_test::write_game_folder(folder);
    }

    void TearDown() override
    {
        if (HasFailure()) {
            folder.keep();
            std::printf("the DOS folder of the failed test: %s\n", folder.path().c_str());
        }
    }

    DosFolder folder;
};

// Every run must also show: the DOS ended by itself, the return code 0, both
// screens recorded, and the vectors given back as they were before the run
// (on FreeDOS also vector 00h, which each FreeCOM it started changed).
TEST_P(RandomizTest, ShowsTheScreenAndLeavesTheFiles)
{
    const TableRow& row = GetParam();
    if (row.c.arrange) {
        row.c.arrange(folder);
    }
    Outcome outcome = folder.run_on(row.dos, row.c.run);
    EXPECT_TRUE(outcome.ended) << dos_test::dos_name(row.dos) << " did not end by itself"
                               << (outcome.timed_out
                                          ? ", the screen then:\n" + dos_test::screen_text(*outcome.timed_out)
                                          : std::string());
    EXPECT_EQ(outcome.return_code, 0);
    ASSERT_TRUE(outcome.before && outcome.after) << "SCRDUMP recorded no screen";
    EXPECT_EQ(outcome.before->vectors, outcome.after->vectors) << "the vectors were not given back as they were";

    Expected expected = row.c.expected(*outcome.before);
    EXPECT_EQ(dos_test::screen_differences(*outcome.after, expected.screen), "");
    EXPECT_EQ(outcome.after->cursor_row + 1, expected.cursor_row);
    EXPECT_EQ(outcome.after->cursor_column + 1, expected.cursor_column);
    EXPECT_EQ(outcome.after->cursor_shape, expected.cursor_shape)
        << std::hex << "cursor shape " << outcome.after->cursor_shape;
    row.c.check_files(RunResult { row.dos, folder, outcome });
}

INSTANTIATE_TEST_SUITE_P(
    Table, RandomizTest, ::testing::ValuesIn(table()), [](const ::testing::TestParamInfo<TableRow>& info) {
        return std::string(dos_test::dos_name(info.param.dos)) + "_" + info.param.c.name;
    });

}  // namespace
