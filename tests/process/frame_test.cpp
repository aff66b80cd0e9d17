// The process frame on the simulated PC: the start-up checks, the handler
// set, the error report and the end of the run.
#include "base/errors.h"
#include "base/process_upcalls.h"
#include "console/console.h"
#include "platform/upcalls.h"
#include "process/critical_error.h"
#include "process/program.h"
#include "process/vectors.h"
#include "tests/support/sim_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::row_span;
using test_support::run_statements;
using test_support::trimmed_row;

// The vectors the frame holds for the length of a run. Their order is that of platform::Handler,
// because the tests below cast an index into this array to a Handler; a vector inserted out of
// that order would be compared with the wrong handler.
constexpr uint8_t set_vectors[] = { 0x00, 0x02, 0x04, 0x09, 0x24 };

// A far address of its own for each vector number, so a handler given back to the wrong vector is
// noticed: vector 0x09 has the offset 0x24, vector 0x24 has 0x90.
platform::FarAddress system_handler(uint8_t vector)
{
    return platform::far_address(sim::system_handler_segment, static_cast<uint16_t>(vector * 4));
}

TEST(StartUp, ANormalRunEndsWithReturnCodeZeroAndTheVectorsGivenBack)
{
    sim::Machine pc;
    std::vector<platform::FarAddress> during;
    sim::RunResult result = run_statements(pc, [&] {
        // The vectors are read from within the statements, since the frame has given them back by
        // the time run_statements returns.
        for (uint8_t vector : set_vectors) {
            during.push_back(pc.vectors[vector]);
        }
    });
    EXPECT_EQ(result.ending, sim::Ending::terminate_with_code);
    EXPECT_EQ(result.return_code, 0);
    for (size_t i = 0; i < std::size(set_vectors); ++i) {
        EXPECT_EQ(during[i], platform::handler_address(static_cast<platform::Handler>(i)));
        EXPECT_EQ(pc.vectors[set_vectors[i]], system_handler(set_vectors[i]));
    }
    for (int vector = 0x34; vector <= 0x3E; ++vector) {
        EXPECT_EQ(pc.vectors[vector], system_handler(static_cast<uint8_t>(vector)));
    }
    EXPECT_EQ(pc.vectors[0x1B], system_handler(0x1B)) << "Ctrl-Break stays the system's";
    EXPECT_EQ(pc.vectors[0x23], system_handler(0x23));
}

TEST(StartUp, TakesTheWholeMemoryBlock)
{
    sim::Machine pc;
    pc.available_paragraphs = 0x8000;
    run_statements(pc, [] {});
    EXPECT_EQ(pc.block_paragraphs, 0x8000);
}

struct FailedCheck {
    const char* name;
    platform::DosVersion version;
    uint16_t available;
    const char* message;  // nullptr: the checks pass
};

class StartUpChecks : public ::testing::TestWithParam<FailedCheck> { };

// Each case runs a program of 0x0800 paragraphs and varies the DOS version and the memory.
// Whichever way the checks go, the return code is 0 and the vectors end up with the system's
// handlers; the statements run if the checks pass.
TEST_P(StartUpChecks, AFailedCheckShowsItsMessageAtTheCursorAndEnds)
{
    const FailedCheck& c = GetParam();
    sim::Machine pc;
    pc.dos_version = c.version;
    pc.program_paragraphs = 0x0800;
    pc.available_paragraphs = c.available;
    // Row 6 and column 10 count from 0 here, while row_span and character count from 1, so the
    // message is looked for from row 7, column 11.
    pc.set_cursor(0, 6, 10);
    pc.video_memory.at(0x8000 + (0 * 80 + 0) * 2) = 'C';  // something the user had on the screen
    bool statements_ran = false;
    sim::RunResult result = run_statements(pc, [&] { statements_ran = true; });
    EXPECT_EQ(result.return_code, 0);
    for (uint8_t vector : set_vectors) {
        EXPECT_EQ(pc.vectors[vector], system_handler(vector));
    }
    if (!c.message) {
        EXPECT_TRUE(statements_ran);
        EXPECT_EQ(result.ending, sim::Ending::terminate_with_code);
        return;
    }
    std::string message = c.message;
    EXPECT_FALSE(statements_ran);
    EXPECT_EQ(result.ending, sim::Ending::terminate_plain);
    // The last column is inclusive: the 23 characters of the DOS message fill columns 11 to 33,
    // which leaves the cursor at column 33 counted from 0.
    EXPECT_EQ(row_span(pc, 7, 11, 10 + static_cast<int>(message.size())), message);
    EXPECT_EQ(pc.cursor(0).row, 6) << "no line break after the message";
    EXPECT_EQ(pc.cursor(0).column, 10 + message.size());
    EXPECT_EQ(pc.character(1, 1), 'C') << "the screen is not cleared";
    EXPECT_TRUE(pc.cursor_visible()) << "the console was never started";
}

// The memory cases sit on either side of the 0x0800 paragraphs the program needs, and the last
// case fails both checks to show that the version's message wins. The names become part of the
// test names, so Google Test wants them unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Checks, StartUpChecks,
    ::testing::Values(FailedCheck { "dos_1", { 1, 10 }, 0x9000, "Requires DOS #2.XX/3.XX" },
        FailedCheck { "dos_2", { 2, 0 }, 0x9000, nullptr },
        FailedCheck { "dos_6_passes_though_the_message_names_3", { 6, 22 }, 0x9000, nullptr },
        FailedCheck { "too_little_memory", { 5, 0 }, 0x07FF, "Program too big to fit in memory" },
        FailedCheck { "just_enough_memory", { 5, 0 }, 0x0800, nullptr },
        FailedCheck { "version_checked_first", { 1, 0 }, 0x0100, "Requires DOS #2.XX/3.XX" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberText, SignDigitsAndABlank)
{
    struct Case {
        int32_t number;
        const char* text;
    };
    // A number that is not negative gets a blank where the minus sign would stand, and a blank
    // follows the digits. INT32_MIN is here because its magnitude, 2147483648, does not fit in an
    // int32_t.
    const Case cases[] = {
        { 0, " 0 " },
        { 5, " 5 " },
        { 53, " 53 " },
        { -7, "-7 " },
        { 32767, " 32767 " },
        { -32768, "-32768 " },
        { 65535, " 65535 " },
        { INT32_MIN, "-2147483648 " },
    };
    for (Case c : cases) {
        process::NumberText text = process::number_text(c.number);
        EXPECT_EQ(std::string(text.bytes, text.length), c.text);
    }
}

TEST(RaiseError, WritesTheReportOnANewLineInLightGreyAndEnds)
{
    sim::Machine pc;
    bool went_on = false;
    sim::RunResult result = run_statements(pc, [&] {
        console::clear_screen();
        // Colour 10 is set so that the 0x07 expected below cannot be left over from the text
        // before the report. The K leaves the cursor in the middle of row 1, so the report has to
        // start a new line.
        console::set_colour(console::given(10), console::given(0));
        console::set_cursor(console::given(1), console::given(27));
        console::write_text(base::text("K"));
        process::at_call_site(12);
        process::raise_error(53);
        went_on = true;
    });
    EXPECT_FALSE(went_on);
    EXPECT_EQ(result.return_code, 0);
    // The 25 characters are "Error", " 53 ", " at pgm-ctr:" and " 12 ": 5 + 4 + 12 + 4. The cursor
    // ends at column 25 counted from 0, right behind the last blank.
    EXPECT_EQ(pc.row_text(2).substr(0, 25), "Error 53  at pgm-ctr: 12 ");
    for (int column = 1; column <= 25; ++column) {
        EXPECT_EQ(pc.attribute(2, column), 0x07);
    }
    EXPECT_EQ(pc.cursor(0).row, 1) << "the cursor stays behind the report";
    EXPECT_EQ(pc.cursor(0).column, 25);
    EXPECT_TRUE(pc.cursor_visible());
    for (uint8_t vector : set_vectors) {
        EXPECT_EQ(pc.vectors[vector], system_handler(vector));
    }
}

// Both numbers have five digits here, which makes the report 30 characters long, or 31 with its
// last blank, in a row of 40.
TEST(RaiseError, TheLongestReportFitsOnAFortyColumnRow)
{
    sim::Machine pc;
    pc.set_video_mode(1);
    run_statements(pc, [] {
        console::clear_screen();
        process::at_call_site(65535);
        process::raise_error(65535);
    });
    EXPECT_EQ(trimmed_row(pc, 2), "Error 65535  at pgm-ctr: 65535");
}

TEST(Interrupts, DivideErrorAndOverflowEndTheRunWithTheirErrors)
{
    struct Case {
        uint8_t vector;
        const char* report;
    };
    for (Case c : { Case { 0x00, "Error 11  at pgm-ctr: 8" }, Case { 0x04, "Error 6  at pgm-ctr: 8" } }) {
        sim::Machine pc;
        sim::RunResult result = run_statements(pc, [&] {
            console::clear_screen();
            // The interrupt brings no call site of its own, so the report names the one set last.
            process::at_call_site(8);
            pc.interrupt(c.vector);
        });
        EXPECT_EQ(result.return_code, 0);
        EXPECT_EQ(trimmed_row(pc, 2), c.report);
        EXPECT_EQ(pc.vectors[c.vector], system_handler(c.vector));
    }
}

TEST(Interrupts, KeyEventsArePassedOnToTheDisplacedHandler)
{
    sim::Machine pc;
    run_statements(pc, [&] { pc.interrupt(0x09); });
    ASSERT_EQ(pc.system_handler_calls.size(), 1u);
    EXPECT_EQ(pc.system_handler_calls[0].first, 0x09);
    EXPECT_EQ(pc.system_handler_calls[0].second, system_handler(0x09));
}

TEST(CriticalErrorHandler, RecordsTheLowFourBitsOfTheCode)
{
    sim::Machine pc;
    uint8_t recorded = 0;
    uint8_t overwritten = 0;
    run_statements(pc, [&] {
        (void)core_critical_error(0x1232);
        // Read between the two calls, because the second code replaces the first: 0x1232 leaves 2
        // and 0x0009 leaves 9, where bits gathered from both would give 11.
        recorded = process::critical_error_code();
        (void)core_critical_error(0x0009);
        overwritten = process::critical_error_code();
    });
    EXPECT_EQ(recorded, 2);
    EXPECT_EQ(overwritten, 9);
}

// DOS 3.0 and later say in AH which answers they allow (bit 3: fail, bit 4:
// retry, bit 5: ignore); DOS 2 leaves those bits undefined. The handler
// answers fail (3) where it is allowed, ignore (0) otherwise, and never
// anything that makes DOS prompt or end the program.
TEST(CriticalErrorHandler, AnswersFailWhereDosAllowsItAndIgnoreOtherwise)
{
    struct Case {
        uint8_t dos_major;
        uint8_t allowed_answers;
        uint8_t answer;
    };
    const Case cases[] = {
        { 5, 0x38, 3 },                  // retry, ignore and fail, as for a disk error
        { 3, 0x1A, 3 },                  // fail and retry, a write to the data area
        { 5, 0x08, 3 }, { 5, 0x30, 0 },  // retry and ignore only
        { 5, 0x00, 0 }, { 2, 0x38, 0 },  // bits DOS 2 does not define
    };
    for (const Case& c : cases) {
        sim::Machine pc;
        pc.dos_version = { c.dos_major, 0 };
        // 0xFF is neither an expected answer nor the expected code, so a handler that was not
        // reached shows up in the checks.
        uint8_t answer = 0xFF;
        uint8_t recorded = 0xFF;
        run_statements(pc, [&] {
            answer = pc.critical_error(0x0C, c.allowed_answers);
            recorded = process::critical_error_code();
        });
        EXPECT_EQ(answer, c.answer) << "DOS " << int(c.dos_major) << ", AH " << std::hex << int(c.allowed_answers);
        EXPECT_EQ(recorded, 0x0C);
    }
}

TEST(ErrorTables, CriticalErrorNumbers)
{
    const uint16_t expected[16] = { 70, 57, 71, 51, 72, 51, 72, 72, 72, 27, 72, 72, 57, 51, 51, 51 };
    for (uint8_t code = 0; code < 16; ++code) {
        EXPECT_EQ(process::critical_error_numbers(code), expected[code]) << int(code);
    }
}

TEST(ErrorTables, SystemErrorNumbers)
{
    const uint16_t expected[19] = { 51, 51, 53, 76, 67, 75, 51, 51, 7, 51, 51, 51, 51, 51, 51, 53, 75, 74, 53 };
    for (uint16_t code = 0; code < 19; ++code) {
        EXPECT_EQ(process::system_error_numbers(code), expected[code]) << code;
    }
    for (uint16_t code : { 19, 83, 0xFFFF }) {
        EXPECT_EQ(process::system_error_numbers(code), 51) << code;
    }
}

TEST(VectorExchange, AKeyPressedWhileAVectorChangesReachesTheSystemsHandler)
{
    for (int write = 1; write <= 2; ++write) {  // during the take-over, then during the give-back
        sim::Machine pc;
        int keyboard_writes = 0;
        pc.after_vector_write = [&](uint8_t number) {
            // Just the writes to vector 0x09 are counted. At the first, the frame's handler is
            // already in place and must know the displaced one, so that address has to be stored
            // before the vector changes; at the second, the system's handler is back in the
            // vector. Either way one call must reach it.
            if (number == 0x09 && ++keyboard_writes == write) {
                pc.hardware_interrupt(0x09);
            }
        };
        run_statements(pc, [] {});
        ASSERT_EQ(keyboard_writes, 2);
        ASSERT_EQ(pc.system_handler_calls.size(), 1u) << "key press at write " << write;
        EXPECT_EQ(pc.system_handler_calls[0].first, 0x09);
        EXPECT_EQ(pc.system_handler_calls[0].second, system_handler(0x09));
    }
}

TEST(VectorExchange, GivingBackTwiceOrTakingOverTwiceChangesNothing)
{
    sim::Machine pc;
    std::vector<platform::FarAddress> after_double_take_over;
    run_statements(pc, [&] {
        // The frame has already taken the vectors over, so this is the second time. Were the
        // displaced handlers stored again here, they would be the frame's own, and the give-back
        // would leave those in the vectors after the run.
        process::vectors_take_over();
        for (uint8_t vector : set_vectors) {
            after_double_take_over.push_back(pc.vectors[vector]);
        }
        process::vectors_give_back();
        process::vectors_give_back();
        // Taken over again, so that the end of the run has something to give back.
        process::vectors_take_over();
    });
    for (size_t i = 0; i < std::size(set_vectors); ++i) {
        EXPECT_EQ(after_double_take_over[i], platform::handler_address(static_cast<platform::Handler>(i)));
        EXPECT_EQ(pc.vectors[set_vectors[i]], system_handler(set_vectors[i]));
    }
}

}  // namespace
