// The console screens that randomizer.exe leaves under wine
// (tests/windows/screens/, read back by console_harness) hold the very cells
// that the core leaves on the simulated PC for the same run: each glyph,
// each attribute, and for a complete run the cursor's place and visibility.
#include "platform/hosted/cp437.h"
#include "randomizer/run_sequence.h"
#include "tests/support/sim_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int rows = 25;
constexpr int columns = 80;

// The game folder of the screens' runs as COMMAND.COM would change it.
void carry_out(sim::Machine& pc, const sim::Child& child)
{
    const std::vector<uint8_t>& block = child.argument_block;
    const std::string command(block.begin() + 1, block.end());
    if (command.find("del kenemy.bak") != std::string::npos) {
        pc.folder.erase("kenemy.bak");
    } else if (command.find("ren kenemy.dat kenemy.bak") != std::string::npos) {
        pc.folder.erase("kenemy.dat");
        pc.folder["kenemy.bak"] = 0;
    } else if (command.find("copy ") != std::string::npos) {
        pc.folder["kenemy.dat"] = 0;
    }
}

// The dump as console_harness writes it: the cursor line, then per row its
// glyphs between bars and its attributes in hexadecimal.
std::string sim_dump(sim::Machine& pc, bool with_cursor)
{
    std::string dump;
    if (with_cursor) {
        const platform::CursorState cursor = pc.cursor(0);
        dump += "cursor " + std::to_string(cursor.row) + " " + std::to_string(cursor.column)
            + (pc.cursor_visible() ? " visible\n" : " hidden\n");
    }
    for (int row = 1; row <= rows; ++row) {
        std::string glyphs = "|";
        std::string attributes;
        for (int column = 1; column <= columns; ++column) {
            host::append_cp437(glyphs, pc.character(row, column));
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", pc.attribute(row, column));
            attributes += hex;
        }
        dump += glyphs + "|\n" + attributes + "\n";
    }
    return dump;
}

// The console's dump without its exit line; with_cursor false also leaves
// out the cursor line.
std::string console_dump(const std::string& screen, bool with_cursor)
{
    std::ifstream in(std::string(SCREENS_DIR) + "\\" + screen + ".txt", std::ios::binary);
    std::string dump(std::istreambuf_iterator<char>(in), {});
    dump.erase(0, dump.find('\n') + 1);
    if (!with_cursor) {
        dump.erase(0, dump.find('\n') + 1);
    }
    return dump;
}

// The rows from the top down to the last one given, of a dump without its cursor line.
std::string top_rows(const std::string& dump, int count)
{
    std::size_t end = 0;
    for (int line = 0; line < 2 * count; ++line) {
        end = dump.find('\n', end) + 1;
    }
    return dump.substr(0, end);
}

TEST(ScreenParity, TheConsoleShowsTheCellsOfTheSimulatedPcForEachFlow)
{
    struct Case {
        const char* screen;
        std::string tail;
    };
    for (const Case& c : { Case { "flow_2", "" }, Case { "flow_3", " 3" }, Case { "flow_4", " 4" } }) {
        sim::Machine pc;
        pc.ticks = 1000;
        pc.set_command_tail(c.tail);
        pc.set_environment({ "COMSPEC=C:\\COMMAND.COM" });
        pc.folder = { { "kenemy.1", 0 }, { "kenemy.2", 0 }, { "kenemy.3", 0 }, { "kenemy.4", 0 }, { "kenemy.dat", 0 } };
        pc.child_hook = [&pc](sim::Child& child) {
            carry_out(pc, child);
            return uint16_t { 0 };
        };
        pc.run([] { process::process_entry(randomizer::run_sequence); });
        EXPECT_EQ(console_dump(c.screen, true), sim_dump(pc, true)) << c.screen;
    }
}

// Under the report the console shows the sentence on standard error, which
// the simulated PC has not: the rows down to the report are compared.
TEST(ScreenParity, TheConsoleShowsTheReportOfTheSimulatedPc)
{
    constexpr int rows_down_to_the_report = 5;
    sim::Machine pc;
    pc.ticks = 1000;
    pc.set_environment({ "COMSPEC=C:\\COMMAND.COM" });
    pc.folder = { { "kenemy.1", 0 }, { "kenemy.dat", 0 } };
    pc.child_hook = [&pc](sim::Child& child) {
        carry_out(pc, child);
        return uint16_t { 0 };
    };
    pc.run([] { process::process_entry(randomizer::run_sequence); });
    EXPECT_EQ(top_rows(console_dump("variant_missing", false), rows_down_to_the_report),
        top_rows(sim_dump(pc, false), rows_down_to_the_report));
}

}  // namespace
