// The command tail and running command lines through the interpreter, on the
// simulated PC.
#include "base/process_upcalls.h"
#include "console/console.h"
#include "platform/upcalls.h"
#include "process/command_line.h"
#include "process/command_tail.h"
#include "process/program.h"
#include "tests/support/sim_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::row_span;
using test_support::run_statements;
using test_support::trimmed_row;

// The environment CommandRun starts with. Tests that care about the lookup replace it, and the
// others expect the child path C:\COMMAND.COM from it.
constexpr const char* comspec = "COMSPEC=C:\\COMMAND.COM";

// Borrows the string's bytes without copying them, so the string must outlive the text. The length
// is cut to 16 bits, which the 300 characters of the longest command here stay well below.
base::Text as_text(const std::string& bytes)
{
    return base::Text { bytes.data(), static_cast<uint16_t>(bytes.size()) };
}

// Gives each vector an address of its own in the simulated system's segment: offset vector * 4, so
// 24h gives 0090h. A comparison therefore also shows when a handler ended up in the wrong vector.
platform::FarAddress system_handler(uint8_t vector)
{
    return platform::far_address(sim::system_handler_segment, static_cast<uint16_t>(vector * 4));
}

// Stores the given bytes as the command tail before the run starts, reads them through the
// interpreter while the statements run, and copies the result into a string of its own before the
// run ends.
std::string tail_of(const std::string& psp_tail)
{
    sim::Machine pc;
    pc.set_command_tail(psp_tail);
    std::string tail;
    run_statements(pc, [&] {
        base::Text text = process::command_tail();
        tail.assign(text.chars, text.length);
    });
    return tail;
}

TEST(CommandTail, SkipsLeadingBlanksOnlyAndKeepsTheRest)
{
    struct Case {
        std::string psp;
        std::string tail;
    };
    // The skip stops at the first byte that is not a space. A tab counts as such a byte, so a
    // space before a tab goes and a space behind it stays. The two long cases both fill the 127
    // bytes a DOS command tail can hold, and show that nothing is cut off at the end.
    const Case cases[] = {
        { "", "" },
        { "   ", "" },
        { " 3", "3" },
        { "    3", "3" },
        { "3 ", "3 " },
        { " \t3", "\t3" },
        { "\t 3", "\t 3" },
        { " Two Words ", "Two Words " },
        { " \xE9\xFF", "\xE9\xFF" },
        { " " + std::string(126, 'a'), std::string(126, 'a') },
        { std::string(127, 'b'), std::string(127, 'b') },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tail_of(c.psp), c.tail) << '"' << c.psp << '"';
    }
}

TEST(CommandTail, IsReadAfreshOnEveryCall)
{
    sim::Machine pc;
    pc.set_command_tail(" 2");
    std::string first;
    std::string second;
    run_statements(pc, [&] {
        base::Text text = process::command_tail();
        // Copied before the tail is changed below, so the change cannot show through in the first
        // result.
        first.assign(text.chars, text.length);
        // Changing the tail in the middle of the run tells a fresh read from a stored one: a
        // stored tail would give 2 again.
        pc.set_command_tail(" 4");
        text = process::command_tail();
        second.assign(text.chars, text.length);
    });
    EXPECT_EQ(first, "2");
    EXPECT_EQ(second, "4");
}

// Runs one command line on a machine with a recording child.
struct CommandRun {
    sim::Machine pc;
    // Stays 0 unless a test's child hook fills it in.
    uint16_t block_at_child = 0;

    // Sizes are in paragraphs of 16 bytes. The program needs 0400h of the 9000h available, which
    // leaves 8C00h to lend to a child.
    CommandRun()
    {
        pc.program_paragraphs = 0x0400;
        pc.available_paragraphs = 0x9000;
        pc.set_environment({ comspec });
    }

    sim::RunResult run(const std::string& command, int call_site = 3)
    {
        return run_statements(pc, [&] {
            console::clear_screen();
            process::at_call_site(static_cast<uint16_t>(call_site));
            process::run_command_line(as_text(command));
            console::write_text(base::text("after"));
        });
    }
};

// Builds the block for a text that is not empty: a count, "/C ", the text, then 0Dh and 00h. The
// count covers "/C " and the text but not the two closing bytes. For "rem" it is 06h, and the
// block is nine bytes long.
std::vector<uint8_t> expected_block(const std::string& text)
{
    std::vector<uint8_t> block;
    block.push_back(static_cast<uint8_t>(text.size() + 3));
    for (char c : std::string("/C ") + text) {
        block.push_back(static_cast<uint8_t>(c));
    }
    block.push_back(0x0D);
    block.push_back(0x00);
    return block;
}

TEST(RunCommandLine, BuildsTheArgumentBlockOfTheUtilitysCommandLines)
{
    for (std::string command : { "if exist kenemy.bak del kenemy.bak >NUL",
             "if exist kenemy.dat ren kenemy.dat kenemy.bak >NUL", "copy kenemy.1 kenemy.dat >NUL" }) {
        // A new machine for each command, so the child looked at below is always number 0.
        CommandRun run;
        run.run(command);
        ASSERT_EQ(run.pc.children.size(), 1u);
        EXPECT_EQ(run.pc.children[0].path, "C:\\COMMAND.COM");
        EXPECT_EQ(run.pc.children[0].argument_block, expected_block(command));
    }
    CommandRun lengths;
    lengths.run("copy kenemy.1 kenemy.dat >NUL");
    // A literal check that does not lean on expected_block: the command has 29 characters, and "/C
    // " adds 3.
    EXPECT_EQ(lengths.pc.children[0].argument_block[0], 32);
}

TEST(RunCommandLine, ArgumentBlockLengths)
{
    struct Case {
        size_t length;
        uint8_t count;
        size_t text_bytes;
    };
    // The text is cut at 255 bytes, while the count is a single byte and wraps. 252 + 3 still fits
    // as 255, 253 + 3 = 256 becomes 0, and 300 characters are cut to 255, whose 258 becomes 2.
    // Nothing is refused at 127, the most a DOS command tail can hold.
    const Case cases[] = { { 1, 4, 1 }, { 123, 126, 123 }, { 124, 127, 124 }, { 252, 255, 252 }, { 253, 0, 253 },
        { 255, 2, 255 }, { 300, 2, 255 } };
    for (Case c : cases) {
        CommandRun run;
        std::string command(c.length, 'x');
        run.run(command);
        ASSERT_EQ(run.pc.children.size(), 1u);
        const std::vector<uint8_t>& block = run.pc.children[0].argument_block;
        EXPECT_EQ(block[0], c.count) << c.length;
        // The count byte, "/C ", the text and the two closing bytes: 261 bytes for the
        // 300-character command. The size is checked apart from the count because the two part
        // company once the count wraps.
        ASSERT_EQ(block.size(), 1 + 3 + c.text_bytes + 2) << c.length;
        EXPECT_EQ(block[block.size() - 2], 0x0D);
        EXPECT_EQ(block.back(), 0x00);
    }
}

TEST(RunCommandLine, AnEmptyTextGoesOutWithoutSlashC)
{
    CommandRun run;
    run.run("");
    ASSERT_EQ(run.pc.children.size(), 1u);
    // Written out by hand because expected_block would put "/C " and a count of 3 in front.
    // Without /C, COMMAND.COM starts as an interactive shell.
    EXPECT_EQ(run.pc.children[0].argument_block, (std::vector<uint8_t> { 0x00, 0x0D, 0x00 }));
}

TEST(RunCommandLine, ComspecIsUsedAsItStandsAfterTheBlanksBehindItsEqualsSign)
{
    struct Case {
        std::vector<std::string> environment;
        std::string path;
    };
    // Spaces in front of the path are dropped, spaces behind it stay part of it. COMSPECTRE shows
    // that the name must match right up to the equals sign. The last two cases show that neither a
    // drive, an extension nor a DOS-style path is asked for.
    const Case cases[] = {
        { { "COMSPEC=  C:\\DOS\\COMMAND.COM" }, "C:\\DOS\\COMMAND.COM" },
        { { "COMSPEC=C:\\COMMAND.COM  " }, "C:\\COMMAND.COM  " },
        { { "COMSPECTRE=X:\\WRONG.COM", "COMSPEC=A:\\COMMAND.COM" }, "A:\\COMMAND.COM" },
        { { "COMSPEC=command" }, "command" },
        { { "COMSPEC=/usr/bin/my interpreter" }, "/usr/bin/my interpreter" },
    };
    for (const Case& c : cases) {
        CommandRun run;
        // Replaces the environment the constructor set up, including its COMSPEC.
        run.pc.set_environment(c.environment);
        run.run("rem");
        ASSERT_EQ(run.pc.children.size(), 1u);
        EXPECT_EQ(run.pc.children[0].path, c.path);
    }
}

TEST(RunCommandLine, ComspecIsLookedUpAfreshForEveryCall)
{
    sim::Machine pc;
    pc.set_environment({ "COMSPEC=FIRST.COM" });
    // The environment changes while the first child runs, so the second command finds the new path
    // only if it searches again. The second child sets the same value once more, which alters
    // nothing.
    pc.child_hook = [&](sim::Child&) {
        pc.set_environment({ "COMSPEC=SECOND.COM" });
        // The hook's result is the DOS error of the start, and 0 means it succeeded. The explicit
        // type makes the lambda return the 16-bit value the other hooks return as well.
        return uint16_t { 0 };
    };
    run_statements(pc, [] {
        process::run_command_line(base::text("one"));
        process::run_command_line(base::text("two"));
    });
    ASSERT_EQ(pc.children.size(), 2u);
    EXPECT_EQ(pc.children[0].path, "FIRST.COM");
    EXPECT_EQ(pc.children[1].path, "SECOND.COM");
}

TEST(RunCommandLine, WithoutComspecRaisesErrorFiveBeforeAnythingIsLent)
{
    CommandRun run;
    run.pc.set_environment({ "PATH=C:\\", "COMSPEC2=X" });
    size_t events_before_statements = 0;
    run_statements(run.pc, [&] {
        console::clear_screen();
        events_before_statements = run.pc.events.size();
        process::at_call_site(1);
        process::run_command_line(base::text("del x"));
    });
    EXPECT_TRUE(run.pc.children.empty());
    EXPECT_EQ(trimmed_row(run.pc, 1), "");
    EXPECT_EQ(trimmed_row(run.pc, 2), "Error 5  at pgm-ctr: 1");
    for (size_t i = events_before_statements; i < run.pc.events.size(); ++i) {
        EXPECT_EQ(run.pc.events[i].rfind("resize", 0), std::string::npos) << run.pc.events[i];
    }
}

TEST(RunCommandLine, LendsMemoryAndVectorsToTheChildAndTakesThemBack)
{
    CommandRun run;
    std::vector<platform::FarAddress> vectors_at_child;
    bool cursor_visible_at_child = false;
    // Takes its readings while the child is running, the one moment at which memory, vectors and
    // cursor are in their lent state.
    run.pc.child_hook = [&](sim::Child& child) {
        run.block_at_child = child.block_paragraphs;
        // The order matters: position i in this list is compared with handler number i further
        // down, so both lists and the enumeration must agree.
        for (uint8_t vector : { 0x00, 0x02, 0x04, 0x09, 0x24 }) {
            vectors_at_child.push_back(run.pc.vectors[vector]);
        }
        cursor_visible_at_child = run.pc.cursor_visible();
        return uint16_t { 0 };
    };
    std::vector<platform::FarAddress> vectors_after;
    uint16_t block_after = 0;
    run_statements(run.pc, [&] {
        process::run_command_line(base::text("copy a b"));
        for (uint8_t vector : { 0x00, 0x02, 0x04, 0x09, 0x24 }) {
            vectors_after.push_back(run.pc.vectors[vector]);
        }
        block_after = run.pc.block_paragraphs;
    });
    EXPECT_EQ(run.block_at_child, 0x0400) << "the block ends with the program's own areas";
    EXPECT_EQ(block_after, 0x9000) << "and is grown again afterwards";
    // Exactly five entries also prove that the hook ran, and ran once, before they are indexed.
    ASSERT_EQ(vectors_at_child.size(), 5u);
    EXPECT_EQ(vectors_at_child[0], system_handler(0x00));
    EXPECT_EQ(vectors_at_child[1], system_handler(0x02));
    EXPECT_EQ(vectors_at_child[2], system_handler(0x04));
    EXPECT_EQ(vectors_at_child[3], system_handler(0x09));
    // The one vector that is not the system's during the child: the program's own critical-error
    // handler stays in place, so that a disk error in the child is recorded.
    EXPECT_EQ(vectors_at_child[4], platform::handler_address(platform::Handler::critical_error));
    EXPECT_TRUE(cursor_visible_at_child);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(vectors_after[i], platform::handler_address(static_cast<platform::Handler>(i)));
    }
    EXPECT_EQ(run.pc.vectors[0x24], system_handler(0x24)) << "given back at the end";
}

// The process's segment is that of its handler entries on the simulated PC.
constexpr uint16_t program_segment = 0x1234;

TEST(RunCommandLine, AVectorTheChildLeftChangedIsWhatIsGivenBackNext)
{
    CommandRun run;
    constexpr uint16_t resident_segment = 0x2000;
    const platform::FarAddress resident_keyboard = platform::far_address(resident_segment, 0x0042);
    run.pc.child_hook = [&](sim::Child&) {
        // A resident program the child left behind, in the memory it had:
        // the block grows again only up to its memory control block.
        run.pc.vectors[0x09] = resident_keyboard;
        // 2000h - 1 - 1234h = 0DCBh paragraphs, so the block regrows from 1234h to 1FFFh, the
        // paragraph of the memory control block. The resident handler at 2000:0042 lies beyond
        // that end, which is why it is kept.
        run.pc.available_paragraphs = resident_segment - 1 - program_segment;
        return uint16_t { 0 };
    };
    run_statements(run.pc, [&] {
        process::run_command_line(base::text("tsr"));
        // A key event after the command goes to the program's handler first, which passes it on to
        // whatever the take-over found in the vector.
        run.pc.interrupt(0x09);
    });
    EXPECT_EQ(run.pc.vectors[0x09], resident_keyboard);
    ASSERT_EQ(run.pc.system_handler_calls.size(), 1u);
    EXPECT_EQ(run.pc.system_handler_calls[0].second, resident_keyboard) << "key events go to the new handler";
}

// An interpreter that leaves its own divide-error handler in vector 00h as it
// ends: an address in the memory it had, which DOS has freed and the block
// has grown over again, is not kept; anything outside it is. The block runs
// from 1234h: the program's own areas to 1634h, the memory lent to A234h.
TEST(RunCommandLine, AVectorLeftPointingIntoTheFreedChildIsNotKept)
{
    struct Case {
        // What the child writes into vector 00h. When it is not kept, the system's handler is
        // given back in its place.
        platform::FarAddress left;
        bool kept;
    };
    // What counts is the linear address, segment * 16 + offset, and not the segment alone:
    // 1000:6340 and 1634:0000 are both 16340h, the first lent byte, and 9235:FFF0 and A234:0000
    // are both A2340h, the first byte past the block.
    const Case cases[] = {
        { platform::far_address(0x1633, 0x000F), true },  // the program's own last byte
        { platform::far_address(0x1634, 0x0000), false },
        { platform::far_address(0x1000, 0x6340), false },  // the same byte, another way
        { platform::far_address(0x3000, 0x0123), false },
        { platform::far_address(0xA233, 0x000F), false },  // the block's last byte
        { platform::far_address(0xA234, 0x0000), true },
        { platform::far_address(0x9235, 0xFFF0), true },  // past the end, another way
    };
    for (const Case& c : cases) {
        CommandRun run;
        run.pc.child_hook = [&](sim::Child&) {
            run.pc.vectors[0x00] = c.left;
            return uint16_t { 0 };
        };
        run.run("x");
        EXPECT_EQ(run.pc.vectors[0x00], c.kept ? c.left : system_handler(0x00)) << std::hex << c.left;
    }
}

// DOS's memory chain with a hole below the program, where the interpreter
// ran: a resident program and DOS's own block below it, the hole (free once
// the interpreter has ended), a block the interpreter's environment had,
// still marked with the PSP of the interpreter that has gone, and the
// program's own block as the last.
std::vector<sim::MemoryBlock> chain_with_a_hole()
{
    constexpr uint8_t M = platform::memory_block_middle;
    return {
        { 0x0100, M, 0x0008, 0x0AFF },  // DOS: 0101h-0BFFh
        { 0x0C00, M, 0x0C01, 0x00FF },  // a resident program's own block: 0C01h-0CFFh
        { 0x0D00, M, 0x0C01, 0x00FF },  // and another block of it: 0D01h-0DFFh
        { 0x0E00, M, 0x0000, 0x01FF },  // the hole: 0E01h-0FFFh
        { 0x1000, M, 0x0E01, 0x0232 },  // of the interpreter that ran at 0E01h: 1001h-1232h
        { 0x1233, platform::memory_block_last, program_segment, 0x9000 },
    };
}

// A vector the interpreter left changed is kept only where a program still
// resident, or DOS, holds the memory it points into. A chain that does not
// lead on to a control block is broken: nothing in it or past the break can
// be shown to be resident, so no vector pointing there is kept; what lies
// before the break still is.
TEST(RunCommandLine, AVectorIsKeptOnlyWhereAResidentProgramHoldsItsMemory)
{
    enum class Chain { whole, broken_at_the_hole };
    struct Case {
        platform::FarAddress left;
        Chain chain;
        bool kept;
    };
    const Case cases[] = {
        { platform::far_address(0x0050, 0x0000), Chain::whole, true },   // below the chain: DOS and its drivers
        { platform::far_address(0x0200, 0x0010), Chain::whole, true },   // DOS's block
        { platform::far_address(0x0C01, 0x0100), Chain::whole, true },   // the resident program
        { platform::far_address(0x0D10, 0x0000), Chain::whole, true },   // its other block
        { platform::far_address(0x0E01, 0x0100), Chain::whole, false },  // the hole
        { platform::far_address(0x0D00, 0x1005), Chain::whole, false },  // the hole's control block, another way
        { platform::far_address(0x1010, 0x0000), Chain::whole, false },  // a block of a program that has ended
        { platform::far_address(0x1633, 0x000F), Chain::whole, true },   // the program's own areas
        { platform::far_address(0x1634, 0x0000), Chain::whole, false },  // the memory it lent
        { platform::far_address(0xB800, 0x0000), Chain::whole, true },   // above the chain: video memory
        { platform::far_address(0xFFFF, 0x0100), Chain::whole, true },   // the high memory area
        { platform::far_address(0x0C01, 0x0100), Chain::broken_at_the_hole, true },
        { platform::far_address(0x0E01, 0x0100), Chain::broken_at_the_hole, false },
        { platform::far_address(0x1010, 0x0000), Chain::broken_at_the_hole, false },
    };
    for (const Case& c : cases) {
        CommandRun run;
        run.pc.memory_chain = chain_with_a_hole();
        if (c.chain == Chain::broken_at_the_hole) {
            run.pc.memory_chain[3].kind = 0;
        }
        run.pc.child_hook = [&](sim::Child&) {
            run.pc.vectors[0x00] = c.left;
            return uint16_t { 0 };
        };
        run.run("x");
        EXPECT_EQ(run.pc.vectors[0x00], c.kept ? c.left : system_handler(0x00))
            << std::hex << c.left << (c.chain == Chain::whole ? "" : " in a broken chain");
    }
}

// An interpreter that leaves a Ctrl-C behind: DOS ends the program at the
// first DOS call that looks for one. At whichever call that is, from the
// first after the command line to the last of the next one, the vectors of
// the set go back to what they were, though the interpreter left vector 00h
// pointing into its memory, now free.
TEST(RunCommandLine, ACtrlCAtAnyDosCallAfterACommandLineLeavesNoVectorInFreedMemory)
{
    int breaks = 0;
    for (int call = 1;; ++call) {
        CommandRun run;
        run.pc.memory_chain = chain_with_a_hole();
        run.pc.child_hook = [&](sim::Child&) {
            if (run.pc.children.size() == 1) {
                run.pc.vectors[0x00] = platform::far_address(0x0E01, 0x0100);
                run.pc.break_in_dos_calls = call;
            }
            return uint16_t { 0 };
        };
        sim::RunResult result = run_statements(run.pc, [&] {
            process::run_command_line(base::text("first"));
            process::run_command_line(base::text("second"));
        });
        if (result.ending != sim::Ending::ended_by_break) {
            break;
        }
        ++breaks;
        for (uint8_t vector : { 0x00, 0x02, 0x04, 0x09, 0x24 }) {
            EXPECT_EQ(run.pc.vectors[vector], system_handler(vector))
                << "Ctrl-C at DOS call " << call << ", vector " << std::hex << int(vector);
        }
    }
    EXPECT_GE(breaks, 4) << "both resizes after the first command line, the resize and the start of the second";
}

TEST(RunCommandLine, CriticalVectorIsPutBackAsItWasBeforeTheCommand)
{
    CommandRun run;
    run.pc.child_hook = [&](sim::Child&) {
        // An address inside the memory lent to the child. Vector 24h is put back before the
        // program's vectors are taken over again, so the handler noted as displaced is the
        // system's and not this one.
        run.pc.vectors[0x24] = platform::far_address(0x3000, 0x0010);  // the interpreter's own handler
        return uint16_t { 0 };
    };
    run_statements(run.pc, [&] { process::run_command_line(base::text("x")); });
    EXPECT_EQ(run.pc.vectors[0x24], system_handler(0x24));
}

TEST(RunCommandLine, StepsComeInTheirOrder)
{
    CommandRun run;
    size_t first_event = 0;
    run.pc.child_hook = [&](sim::Child&) {
        // A marker in the machine's own event list, which places the child's run among the
        // recorded steps.
        run.pc.events.push_back("child");
        return uint16_t { 0 };
    };
    run_statements(run.pc, [&] {
        first_event = run.pc.events.size();
        process::run_command_line(base::text("x"));
        run.pc.events.push_back("returned");
    });
    std::vector<std::string> kinds;
    for (size_t i = first_event; i < run.pc.events.size(); ++i) {
        const std::string& event = run.pc.events[i];
        // Keeps the word in front of the first space. An event without a space, such as "child",
        // is kept whole, because the failed search makes substr run to the end.
        kinds.push_back(event.substr(0, event.find(' ')));
        // Stops here because the end of the run gives the vectors back again and would add events
        // that are not the command's.
        if (kinds.back() == "returned") {
            break;
        }
    }
    // Lend memory, give the five vectors back, put in the critical-error
    // handler, show the cursor, run; then grow, put 24h back, take the five
    // vectors over and hide the cursor.
    const std::vector<std::string> expected
        = { "resize", "vector", "vector", "vector", "vector", "vector", "vector", "cursor", "shape", "execute", "child",
              "resize", "resize", "vector", "vector", "vector", "vector", "vector", "vector", "shape", "returned" };
    // Vector 24h is written twice on each side of the child, once as one of the five and once on
    // its own, hence six vector events before and six after.
    EXPECT_EQ(kinds, expected);
}

// What DOS 3.0 and later allow for a disk error met by a program.
constexpr uint8_t retry_ignore_or_fail = 0x38;

struct OutcomeCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int critical_code;   // -1: none
    uint16_t dos_error;  // 0: the start succeeded
    int error;           // 0: success
};

class RunCommandLineOutcome : public ::testing::TestWithParam<OutcomeCase> { };

TEST_P(RunCommandLineOutcome, CriticalErrorFirstThenTheRefusalThenSuccess)
{
    const OutcomeCase& c = GetParam();
    CommandRun run;
    run.pc.child_hook = [&](sim::Child&) {
        if (c.critical_code >= 0) {
            EXPECT_EQ(run.pc.critical_error(static_cast<uint16_t>(c.critical_code), retry_ignore_or_fail), 3) << "fail";
        }
        return c.dos_error;
    };
    run.run("copy kenemy.1 kenemy.dat >NUL", 9);
    if (c.error == 0) {
        EXPECT_EQ(test_support::row_span(run.pc, 1, 1, 5), "after");
        return;
    }
    EXPECT_EQ(trimmed_row(run.pc, 2), "Error " + std::to_string(c.error) + "  at pgm-ctr: 9");
    EXPECT_EQ(trimmed_row(run.pc, 1), "") << "the statement after it never ran";
    for (uint8_t vector : { 0x00, 0x02, 0x04, 0x09, 0x24 }) {
        EXPECT_EQ(run.pc.vectors[vector], system_handler(vector));
    }
    EXPECT_EQ(run.pc.block_paragraphs, 0x9000);
}

// With critical code 2 and DOS error 2 together the report is 71 and not 53, so the critical error
// wins. Code 0 is a real error, 70, and must not be taken for "none". 7F0Ch counts as its low four
// bits, 12, which gives 57.
INSTANTIATE_TEST_SUITE_P(Outcomes, RunCommandLineOutcome,
    ::testing::Values(OutcomeCase { "ran", -1, 0, 0 }, OutcomeCase { "file_not_found", -1, 2, 53 },
        OutcomeCase { "path_not_found", -1, 3, 76 }, OutcomeCase { "access_denied", -1, 5, 75 },
        OutcomeCase { "insufficient_memory", -1, 8, 7 }, OutcomeCase { "invalid_format", -1, 11, 51 },
        OutcomeCase { "unknown_code_counts_as_zero", -1, 90, 51 }, OutcomeCase { "drive_not_ready", 2, 0, 71 },
        OutcomeCase { "drive_not_ready_while_starting", 2, 2, 71 }, OutcomeCase { "write_protected", 0, 0, 70 },
        OutcomeCase { "high_bits_of_di_ignored", 0x7F0C, 0, 57 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunCommandLine, ARecordLeftFromBeforeIsEmptiedFirst)
{
    CommandRun run;
    run_statements(run.pc, [&] {
        console::clear_screen();
        // Leaves a record as if an earlier disk access had failed. If it were not emptied, the
        // successful command below would be reported as error 71.
        core_critical_error(2);
        process::run_command_line(base::text("dir"));
        console::write_text(base::text("ok"));
    });
    EXPECT_EQ(trimmed_row(run.pc, 1), "ok");
}

// What the interpreter writes from the cursor handed to it on (its messages
// on standard error) is blanked in light grey on black, whatever colour the
// utility writes in; the utility's rows above stay, and it writes on where
// it stood.
TEST(RunCommandLine, TheConsoleWritesOnWhereItStoodBeforeTheCommand)
{
    CommandRun run;
    // Writes as a child does, at the machine's cursor and past the console, which therefore learns
    // nothing of the new position.
    auto teletype = [](const std::string& text) {
        for (char c : text) {
            platform::video_teletype(static_cast<uint8_t>(c));
        }
    };
    run.pc.child_hook = [&](sim::Child&) {
        teletype("rename: Permission denied");
        // Counted from 0, so this is row 16, column 41 in the numbering of the checks below.
        run.pc.set_cursor(0, 15, 40);
        teletype("child output");
        return uint16_t { 0 };
    };
    run_statements(run.pc, [&] {
        console::clear_screen();
        console::write_text(base::text("title"));
        console::set_cursor(console::given(2), console::given(1));
        console::write_text(base::text("ab"));
        // A colour other than light grey on black, so that the attribute checks can tell the
        // blanking from ordinary console output.
        console::set_colour(console::given(14), console::given(1));
        process::run_command_line(base::text("echo"));
        console::write_text(base::text("next"));
    });
    EXPECT_EQ(trimmed_row(run.pc, 1), "title");
    EXPECT_EQ(trimmed_row(run.pc, 2), "abnext");
    EXPECT_EQ(trimmed_row(run.pc, 16), "") << "what the child wrote is gone";
    // "abnext" fills columns 1 to 6, so column 7 is the first blanked cell left on this row and 80
    // the last.
    for (int column : { 7, 80 }) {
        EXPECT_EQ(run.pc.attribute(2, column), 0x07) << "row 2, column " << column;
    }
    EXPECT_EQ(run.pc.attribute(16, 41), 0x07);
    EXPECT_EQ(run.pc.attribute(25, 80), 0x07);
}

TEST(RunCommandLine, AnOverlongComspecIsRefusedAsAPathNotFound)
{
    CommandRun run;
    run.pc.set_environment({ "COMSPEC=" + std::string(300, 'p') });
    run.run("x", 2);
    // The path is refused before any child starts, with the number that DOS error 3 also leads to.
    EXPECT_TRUE(run.pc.children.empty());
    EXPECT_EQ(trimmed_row(run.pc, 2), "Error 76  at pgm-ctr: 2");
}

}  // namespace
