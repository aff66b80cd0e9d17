// DOS on the simulated PC: the PSP and environment, the memory block, the
// attributes of names in the current folder, child programs and the end of
// the process.
#include "platform/sim/sim_pc.h"
#include "tests/sim/fake_process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint16_t command_tail_count = 0x80;
constexpr uint16_t command_tail_text = 0x81;
constexpr uint8_t carriage_return = 0x0D;
constexpr uint16_t insufficient_memory = 8;
constexpr uint16_t file_not_found = 2;
constexpr uint16_t path_not_found = 3;
constexpr uint16_t general_failure = 0x1F;
constexpr uint8_t critical_error_vector = 0x24;

// Reads from 0x81 without looking at the count in 0x80, so a caller can ask for one byte more than
// the count and see the carriage return too.
std::string psp_tail(size_t bytes)
{
    std::string text;
    for (size_t index = 0; index < bytes; ++index) {
        text.push_back(static_cast<char>(platform::psp_read(static_cast<uint16_t>(command_tail_text + index))));
    }
    return text;
}

TEST(DosPsp, CommandTailHasItsCountAndCarriageReturn)
{
    sim::Machine m;
    EXPECT_EQ(platform::psp_read(command_tail_count), 0);
    EXPECT_EQ(platform::psp_read(command_tail_text), carriage_return);

    m.set_command_tail(" 3 ");
    EXPECT_EQ(platform::psp_read(command_tail_count), 3);
    // The count leaves out the carriage return: the three characters give 3, and the fourth byte
    // read is the terminator.
    EXPECT_EQ(psp_tail(4), " 3 \r");
}

TEST(DosPsp, LongestCommandTailFillsThePsp)
{
    sim::Machine m;
    // The text starts at 0x81, so 127 characters occupy 0x81 to 0xFF and reach the last byte of
    // the PSP.
    std::string longest(127, 'x');
    m.set_command_tail(longest);
    EXPECT_EQ(platform::psp_read(command_tail_count), 127);
    EXPECT_EQ(psp_tail(127), longest);
    // The macro passes only if its statement reports exactly one non-fatal failure that contains
    // the given text.
    EXPECT_NONFATAL_FAILURE(m.set_command_tail(std::string(128, 'x')), "at most 127");
    EXPECT_NONFATAL_FAILURE(platform::psp_read(0x100), "beyond its 256 bytes");
}

TEST(DosEnvironment, EntriesEndInZerosAndReadsPastTheEndGiveZero)
{
    sim::Machine m;
    EXPECT_EQ(m.environment, std::vector<uint8_t> { 0 });
    m.set_environment({ "A=1", "COMSPEC=C:\\X" });
    std::string block;
    for (uint16_t offset = 0; offset < 20; ++offset) {
        block.push_back(static_cast<char>(platform::environment_read(offset)));
    }
    // The entries with their zeros take 4 + 13 bytes, the closing zero makes 18, and the last two
    // reads lie past the end. The length is given because a string built from the bare literal
    // would stop at its first zero.
    EXPECT_EQ(block, std::string("A=1\0COMSPEC=C:\\X\0\0\0\0", 20));
}

TEST(DosMemory, ResizeGrantsUpToTheAvailableSize)
{
    sim::Machine m;
    m.available_paragraphs = 0x8000;
    m.block_paragraphs = 0x1000;

    // A refused request reports the largest size that can be had and leaves the block as it was.
    platform::ResizeResult too_big = platform::dos_resize_block(0xFFFF);
    EXPECT_EQ(too_big.error, insufficient_memory);
    EXPECT_EQ(too_big.largest, 0x8000);
    EXPECT_EQ(m.block_paragraphs, 0x1000);

    EXPECT_EQ(platform::dos_resize_block(0x8000).error, 0);
    EXPECT_EQ(m.block_paragraphs, 0x8000);
    EXPECT_EQ(platform::dos_resize_block(0x0800).error, 0);
    EXPECT_EQ(m.block_paragraphs, 0x0800);
    // One paragraph above the limit is refused even though the block has shrunk in the meantime.
    EXPECT_EQ(platform::dos_resize_block(0x8001).error, insufficient_memory);

    // Refused requests are logged as well as granted ones.
    EXPECT_EQ(m.events, (std::vector<std::string> { "resize FFFF", "resize 8000", "resize 0800", "resize 8001" }));
}

TEST(DosExecute, ChildSeesPathArgumentsAndTheBlockOfTheMoment)
{
    sim::Machine m;
    // The leading 4 counts the characters of "/C X" and not the carriage return. The record kept
    // of the block must end with the zero, so the junk behind it shows whether too much was
    // copied.
    const uint8_t block[] = { 4, '/', 'C', ' ', 'X', carriage_return, 0, 'j', 'u', 'n', 'k' };
    EXPECT_EQ(platform::dos_execute("C:\\COMMAND.COM", block), 0) << "without a hook the child runs";

    std::vector<sim::Child> seen;
    // The hook runs within dos_execute, and what it returns becomes the result of that call. It is
    // set after the first child, so it sees only the second.
    m.child_hook = [&](sim::Child& child) {
        seen.push_back(child);
        return file_not_found;
    };
    platform::dos_resize_block(0x0400);
    EXPECT_EQ(platform::dos_execute("A:\\NONE", block), file_not_found);

    ASSERT_EQ(m.children.size(), 2u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "A:\\NONE");
    EXPECT_EQ(seen[0].argument_block, (std::vector<uint8_t> { 4, '/', 'C', ' ', 'X', carriage_return, 0 }));
    EXPECT_EQ(seen[0].block_paragraphs, 0x0400);
    EXPECT_EQ(m.children[0].path, "C:\\COMMAND.COM");
    // The first child ran before the resize, so it keeps the block size the machine started with.
    EXPECT_EQ(m.children[0].block_paragraphs, 0x1000);
    EXPECT_EQ(m.events, (std::vector<std::string> { "execute", "resize 0400", "execute" }));
}

TEST(DosAttributes, NamesMatchWhateverTheirCaseAndFoldersCarryTheirBit)
{
    sim::Machine m;
    m.folder = { { "KENEMY.DAT", 0 }, { "kenemy.bak", platform::attribute_directory }, { "Kenemy.1", 0x21 } };
    struct Case {
        const char* path;
        uint16_t error;
        uint16_t attributes;
    };
    // A name must match in full: "kenemy.da" is not found although it begins a name in the folder.
    // The last two rows get path_not_found because of the folder or drive in front, even though
    // the file name itself exists.
    const Case cases[] = {
        { "kenemy.dat", 0, 0 },
        { "KENEMY.BAK", 0, platform::attribute_directory },
        { "kENEMY.1", 0, 0x21 },
        { "kenemy.2", file_not_found, 0 },
        { "kenemy.da", file_not_found, 0 },
        { "GAME\\KENEMY.DAT", path_not_found, 0 },
        { "C:KENEMY.DAT", path_not_found, 0 },
    };
    std::vector<std::string> expected_events;
    for (const Case& c : cases) {
        platform::AttributesResult found = platform::dos_get_attributes(c.path);
        EXPECT_EQ(found.error, c.error) << c.path;
        // A failed lookup promises nothing about the attributes, so the zeros in the failing rows
        // are only fillers.
        if (c.error == 0) {
            EXPECT_EQ(found.attributes, c.attributes) << c.path;
        }
        expected_events.push_back(std::string("attributes ") + c.path);
    }
    EXPECT_EQ(m.events, expected_events);
}

TEST(DosAttributes, ACriticalLookupReachesTheHandlerInVector24)
{
    // The recorder is global and outlives each test, so codes left by an earlier test would upset
    // the counts below.
    fake_process::reset();
    sim::Machine m;
    m.folder = { { "kenemy.dat", 0 } };
    // The key differs in case from the folder entry and must still match. The 2 is the code handed
    // to the handler.
    m.critical_lookups = { { "KENEMY.DAT", 2 } };
    m.vectors[critical_error_vector] = platform::handler_address(platform::Handler::critical_error);
    // The file is in the folder, yet the lookup fails once the handler has given its answer, here
    // the default 0.
    EXPECT_EQ(platform::dos_get_attributes("kenemy.dat").error, general_failure);
    EXPECT_EQ(fake_process::record().critical_codes, std::vector<uint16_t> { 2 });
    EXPECT_EQ(platform::dos_get_attributes("kenemy.1").error, file_not_found) << "other names are not affected";
    EXPECT_EQ(fake_process::record().critical_codes.size(), 1u);
}

// Calls itself until depth is 0, so a start at 5 puts six frames on the stack for the termination
// to leave. The recursion ends only because dos_terminate does not return.
[[noreturn]] void terminate_from_deep_inside(int depth, uint8_t code)
{
    if (depth == 0) {
        platform::dos_terminate(code);
    }
    terminate_from_deep_inside(depth - 1, code);
}

TEST(DosRun, TerminationEndsTheRunWithItsCode)
{
    sim::Machine m;
    // Stays 0 unless control comes back from a termination into the body.
    int after_terminate = 0;
    sim::RunResult with_code = m.run([&] {
        platform::dos_resize_block(0x2000);
        terminate_from_deep_inside(5, 42);
        ++after_terminate;
    });
    EXPECT_EQ(with_code.ending, sim::Ending::terminate_with_code);
    EXPECT_EQ(with_code.return_code, 42);
    // The machine outlives the run, so what the body changed can be checked afterwards, and the
    // same machine can run a second body.
    EXPECT_EQ(m.block_paragraphs, 0x2000);

    sim::RunResult plain = m.run([&] {
        platform::dos_terminate_plain();
        ++after_terminate;
    });
    EXPECT_EQ(plain.ending, sim::Ending::terminate_plain);
    EXPECT_EQ(plain.return_code, 0);
    EXPECT_EQ(after_terminate, 0);
}

TEST(DosRun, ReturningBodyFailsTheTest)
{
    sim::Machine m;
    // Declared outside the macro so that the ending can still be read after the expected failure.
    sim::RunResult result {};
    EXPECT_NONFATAL_FAILURE(result = m.run([] {}), "returned instead of ending through DOS");
    EXPECT_EQ(result.ending, sim::Ending::body_returned);
}

TEST(DosRun, TerminationOutsideARunAborts)
{
    // The machine is built inside the statement because a death test runs it in a child process.
    // No run is active there, so the termination has nothing to end.
    EXPECT_DEATH(
        {
            sim::Machine m;
            platform::dos_terminate(0);
        },
        "outside sim::Machine::run");
}

}  // namespace
