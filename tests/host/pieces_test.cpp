// The pure pieces of the hosted PC and the POSIX back-end: the command tail,
// the environment block, the character set, colours, the plain-text screen
// and the start of a child.
#include "platform/hosted/cp437.h"
#include "platform/hosted/dos.h"
#include "platform/hosted/environment.h"
#include "platform/hosted/psp.h"
#include "platform/machine.h"
#include "platform/posix/default_interpreter.h"
#include "platform/posix/execute.h"
#include "platform/posix/terminal_screen.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace {

using host::command_tail;

// Arguments are joined without quoting, so "b c" can't be told from two arguments afterwards. An
// empty argument still gets its separator: { "", "3" } gives nothing, a blank and "3".
TEST(CommandTail, JoinsArgumentsWithSingleBlanks)
{
    EXPECT_EQ(command_tail({}), "");
    EXPECT_EQ(command_tail({ "3" }), "3");
    EXPECT_EQ(command_tail({ "a", "b c", "d" }), "a b c d");
    EXPECT_EQ(command_tail({ "", "3" }), " 3");
    EXPECT_EQ(command_tail({ "3", "" }), "3 ");
}

TEST(CommandTail, IsCutTo127Bytes)
{
    const std::string long_argument(200, 'x');
    EXPECT_EQ(command_tail({ long_argument }), std::string(127, 'x'));
    // The separating blank counts towards the 127 bytes: 126 letters and the blank fill the tail,
    // so nothing of "bc" is left.
    EXPECT_EQ(command_tail({ std::string(126, 'a'), "bc" }), std::string(126, 'a') + " ");
    // 120 letters and a blank make 121 bytes, which leaves room for six: the second argument is
    // cut after "bcdefg" rather than dropped whole.
    EXPECT_EQ(command_tail({ std::string(120, 'a'), "bcdefghijk" }), std::string(120, 'a') + " bcdefg");
}

TEST(CommandTail, StandsInThePspWithCountAndCarriageReturn)
{
    // The count stands at 80h and the text starts at 81h. The carriage return behind the text is
    // not counted, so three characters give a count of 3 and the return at 84h.
    host::set_command_tail(" 3x");
    EXPECT_EQ(platform::psp_read(0x80), 3);
    EXPECT_EQ(platform::psp_read(0x81), ' ');
    EXPECT_EQ(platform::psp_read(0x82), '3');
    EXPECT_EQ(platform::psp_read(0x83), 'x');
    EXPECT_EQ(platform::psp_read(0x84), 0x0D);

    // The longest tail fills 81h to FFh, which pushes its carriage return to 100h, one byte past
    // the 256 bytes of the PSP. Reads must reach that far.
    host::set_command_tail(std::string(127, 'q'));
    EXPECT_EQ(platform::psp_read(0x80), 127);
    EXPECT_EQ(platform::psp_read(0xFF), 'q');
    EXPECT_EQ(platform::psp_read(0x100), 0x0D);

    // Setting an empty tail after the longest one shows that the count and the carriage return are
    // written anew: 81h held a 'q' until now.
    host::set_command_tail("");
    EXPECT_EQ(platform::psp_read(0x80), 0);
    EXPECT_EQ(platform::psp_read(0x81), 0x0D);
}

// The length comes from the string object, so zero bytes inside the text are kept. Callers with
// zeros in a literal must give its length, since a string built from the bare literal would end at
// the first zero.
std::vector<uint8_t> bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(EnvironmentBlock, EndsEachEntryAndTheBlockWithZero)
{
    // With no entries the block is still one byte long: the zero that ends the block.
    EXPECT_EQ(host::environment_block({}), bytes(std::string("\0", 1)));
    // Entries without "=" and bytes above 7Fh pass as they are.
    const std::vector<std::string> entries { "COMSPEC=/bin/doscmd", "NOEQUALS", "HIGH=\xC4\xFF" };
    // The 38 bytes are 19 + 1 for COMSPEC, 8 + 1 for NOEQUALS, 7 + 1 for HIGH and 1 for the zero
    // that ends the block.
    EXPECT_EQ(
        host::environment_block(entries), bytes(std::string("COMSPEC=/bin/doscmd\0NOEQUALS\0HIGH=\xC4\xFF\0\0", 38)));
}

TEST(EnvironmentBlock, LeavesOutWholeEntriesThatDoNotFitIn64KiB)
{
    const std::string big = "BIG=" + std::string(65526, 'b');  // 65530 bytes
    // BIG and its zero take 65531 bytes and the block's last zero one more, which leaves four.
    // LONGER needs 13 and is passed over, C=1 with its zero takes exactly four, and D=2 finds no
    // room. An entry that doesn't fit therefore doesn't stop a shorter one behind it.
    const std::vector<uint8_t> block = host::environment_block({ big, "LONGER=12345", "C=1", "D=2" });
    ASSERT_EQ(block.size(), 65536u);
    // The six bytes are the zero that ends BIG, the three of C=1, its own zero and the zero of the
    // block.
    const std::string expected_tail("\0C=1\0\0", 6);
    EXPECT_EQ(std::string(block.end() - 6, block.end()), expected_tail);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 65530), big);

    // An entry longer than the whole block is left out in the same way, and the one behind it
    // becomes the first.
    const std::vector<uint8_t> alone = host::environment_block({ std::string(70000, 'x'), "A=1" });
    EXPECT_EQ(alone, bytes(std::string("A=1\0\0", 5)));
}

// The core's block keeps every entry that sets one of its variables, in
// order (the first of two is the one found), and no other; children still
// inherit every entry.
TEST(EnvironmentBlock, IsReadThroughTheMachineAndHoldsTheCoreVariablesAlone)
{
    // The near misses must be dropped: a longer name on either side, a name without "=", and a
    // name in lower case. Both COMSPEC entries stay.
    const std::vector<std::string> entries { "A=1", "COMSPEC=/bin/doscmd", "COMSPECX=1", "87=N", "CGASNOWCHK",
        "cgasnowchk=Y", "XCOMSPEC=2", "CGASNOWCHK=Y", "COMSPEC=/second", "B=2" };
    host::set_environment(entries);
    // Each entry is a literal of its own because a hexadecimal escape takes all the hex digits
    // that follow it: "\x00" directly before "87=N" or "CGASNOWCHK" would swallow their first
    // characters.
    const char block[] = "COMSPEC=/bin/doscmd\x00"
                         "87=N\x00"
                         "CGASNOWCHK=Y\x00"
                         "COMSPEC=/second\x00";
    // sizeof counts the literal's own terminating zero, which serves here as the zero that ends
    // the block.
    const std::string expected(block, sizeof block);
    for (uint16_t offset = 0; offset < expected.size(); ++offset) {
        EXPECT_EQ(platform::environment_read(offset), static_cast<uint8_t>(expected[offset])) << offset;
    }
    EXPECT_EQ(host::inherited_environment(), entries);
}

// Every variable that the core looks up must be in the hosted block, or the
// hosted programs would never see it set.
TEST(EnvironmentBlock, NamesEveryVariableTheCoreLooksUp)
{
    std::set<std::string> looked_up;
    // The second group is the variable's name. A lookup is found only when it is spelled with the
    // literal inside base::text(...) in the call, so a name passed in another way escapes this
    // test.
    const std::regex look_up(R"re((find_variable_value|variable_initial)\(base::text\("([^"]*)"\)\))re");
    for (const char* folder : { "base", "console", "process", "random", "randomizer" }) {
        for (const auto& file : std::filesystem::recursive_directory_iterator(std::string(SOURCE_DIR) + "/" + folder)) {
            std::ifstream in(file.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (auto match = std::sregex_iterator(text.begin(), text.end(), look_up); match != std::sregex_iterator();
                 ++match) {
                looked_up.insert((*match)[2]);
            }
        }
    }
    const std::set<std::string> kept(std::begin(host::core_variables), std::end(host::core_variables));
    // The sets must match both ways: a lookup missing from core_variables fails, and so does a
    // listed name that these folders no longer look up.
    EXPECT_EQ(looked_up, kept);
}

TEST(DefaultInterpreter, IsAddedOnlyWhenThereIsNoComspecEntryAndTheFileExists)
{
    using Entries = std::vector<std::string>;
    // On Linux this names the running test itself, so it exists without any set-up.
    const std::string present = "/proc/self/exe";
    const std::string missing = "/nonexistent/doscmd";
    // What counts as a COMSPEC entry is the name with its "=": "COMSPEC" alone doesn't stop the
    // default from being added, while "COMSPEC=" with no value does. The default goes behind the
    // existing entries.
    const struct {
        Entries entries;
        std::string interpreter;
        Entries expected;
    } cases[] = {
        { { "A=1" }, present, { "A=1", "COMSPEC=" + present } },
        { { "COMSPECX=1", "XCOMSPEC=2", "COMSPEC" }, present,
            { "COMSPECX=1", "XCOMSPEC=2", "COMSPEC", "COMSPEC=" + present } },
        { { "COMSPEC=" }, present, { "COMSPEC=" } },
        { { "COMSPEC=/bin/other" }, present, { "COMSPEC=/bin/other" } },
        { { "A=1" }, missing, { "A=1" } },
        { { "A=1" }, "", { "A=1" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::with_default_interpreter(c.entries, c.interpreter), c.expected) << c.interpreter;
    }
}

TEST(Cp437, ShowsThePcGlyphsForControlBytes)
{
    // Zero shows as a blank. The codes for bell, line feed, carriage return and escape are glyphs
    // here like the rest, not controls.
    EXPECT_EQ(host::cp437_glyph(0x00), U' ');
    EXPECT_EQ(host::cp437_glyph(0x01), U'\u263A');
    EXPECT_EQ(host::cp437_glyph(0x03), U'\u2665');
    EXPECT_EQ(host::cp437_glyph(0x07), U'\u2022');
    EXPECT_EQ(host::cp437_glyph(0x0A), U'\u25D9');
    EXPECT_EQ(host::cp437_glyph(0x0D), U'\u266A');
    EXPECT_EQ(host::cp437_glyph(0x1B), U'\u2190');
    EXPECT_EQ(host::cp437_glyph(0x1F), U'\u25BC');
    EXPECT_EQ(host::cp437_glyph(0x7F), U'\u2302');
    // The loop stops before 7Fh, which has a glyph of its own and is checked above.
    for (int byte = 0x20; byte < 0x7F; ++byte) {
        EXPECT_EQ(host::cp437_glyph(static_cast<uint8_t>(byte)), static_cast<char32_t>(byte));
    }
}

// The upper half is where the C library's own CP437 table agrees with the PC.
TEST(Cp437, UpperHalfAgreesWithTheCLibrary)
{
    // Naming the byte order keeps iconv from putting a byte order mark before the character, for
    // which the four bytes of out would have no room.
    iconv_t convert = iconv_open("UTF-32LE", "CP437");
    ASSERT_NE(convert, reinterpret_cast<iconv_t>(-1));
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        // iconv moves the pointers and lowers the counts it is given, so they are set up afresh
        // for each byte.
        char in = static_cast<char>(byte);
        unsigned char out[4] = {};
        char* in_at = &in;
        char* out_at = reinterpret_cast<char*>(out);
        size_t in_left = 1;
        size_t out_left = sizeof out;
        ASSERT_NE(iconv(convert, &in_at, &in_left, &out_at, &out_left), static_cast<size_t>(-1));
        // The lowest byte comes first: C4h converts to 00 25 00 00, which is U+2500. The top byte
        // is widened before its shift so that it can't run into the sign bit of an int.
        const char32_t expected = out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
        EXPECT_EQ(host::cp437_glyph(static_cast<uint8_t>(byte)), expected) << std::hex << byte;
    }
    iconv_close(convert);
}

TEST(Cp437, EncodesGlyphsInUtf8)
{
    const auto encoded = [](uint8_t byte) {
        std::string out;
        host::append_cp437(out, byte);
        return out;
    };
    EXPECT_EQ(encoded('A'), "A");
    EXPECT_EQ(encoded(0x82), "\xC3\xA9");      // é
    EXPECT_EQ(encoded(0xC4), "\xE2\x94\x80");  // ─
    EXPECT_EQ(encoded(0x01), "\xE2\x98\xBA");  // ☺
    EXPECT_EQ(encoded(0x00), " ");
}

TEST(Colours, AttributeBecomesSgr)
{
    // Bits 0 to 2 are the foreground, bit 3 makes it bright, bits 4 to 6 are the background and
    // bit 7 blinks. The PC has blue in the lowest bit where SGR has red, so the two change places:
    // 4Bh is bright cyan (3 becomes 6, so 96) on red (4 becomes 1, so 41). The leading 0 clears
    // what an earlier sequence set, such as blinking.
    const struct {
        uint8_t attribute;
        const char* sequence;
    } cases[] = {
        { 0x07, "\x1b[0;37;40m" },
        { 0x0A, "\x1b[0;92;40m" },
        { 0x02, "\x1b[0;32;40m" },
        { 0x08, "\x1b[0;90;40m" },
        { 0x09, "\x1b[0;94;40m" },
        { 0x06, "\x1b[0;33;40m" },
        { 0x0C, "\x1b[0;91;40m" },
        { 0x17, "\x1b[0;37;44m" },
        { 0x4B, "\x1b[0;96;41m" },
        { 0x35, "\x1b[0;35;46m" },
        { 0x70, "\x1b[0;30;47m" },
        { 0x8F, "\x1b[0;97;40;5m" },
        { 0xF8, "\x1b[0;90;47;5m" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::sgr_sequence(c.attribute), c.sequence) << std::hex << int(c.attribute);
    }
}

host::PageCells blank_page()
{
    host::PageCells cells;
    // The attribute is in the high byte and the character in the low one: 07h and a blank.
    cells.fill(0x0720);
    return cells;
}

TEST(PlainText, WritesRowsUpToTheLastNonBlankOne)
{
    host::PageCells cells = blank_page();
    EXPECT_EQ(host::plain_text(cells), "");

    cells[0] = 0x0A00 | 'A';
    cells[2 * 80 + 3] = 0x0200 | 0xC4;
    cells[2 * 80 + 4] = 0x0700;  // a zero byte shows as a blank
    // Row 1 is blank but still gets its line end, because row 2 has something to show. Blanks at
    // the end of a row are left out, the zero byte at column 4 among them.
    EXPECT_EQ(host::plain_text(cells), "A\n\n   \xE2\x94\x80\n");
    EXPECT_EQ(host::plain_text(cells, "\r\n"), "A\r\n\r\n   \xE2\x94\x80\r\n");

    // The last cell of the page makes all 25 rows count, and the 79 blanks before it must stay to
    // keep it in its column.
    cells[24 * 80 + 79] = 0x0701;
    const std::string text = host::plain_text(cells);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
    EXPECT_TRUE(text.ends_with(std::string(79, ' ') + "\xE2\x98\xBA\n"));
}

TEST(Presentation, FollowsTheOutputTermAndNoColor)
{
    using host::OutputKind;
    using host::Presentation;
    // A null pointer stands for a variable that isn't set. An empty NO_COLOR counts as not set,
    // and a missing TERM doesn't take the colours away.
    EXPECT_EQ(host::choose_presentation(OutputKind::terminal, "xterm", nullptr), Presentation::colour);
    EXPECT_EQ(host::choose_presentation(OutputKind::terminal, nullptr, nullptr), Presentation::colour);
    EXPECT_EQ(host::choose_presentation(OutputKind::terminal, "xterm", ""), Presentation::colour);
    EXPECT_EQ(host::choose_presentation(OutputKind::terminal, "xterm", "1"), Presentation::monochrome);
    EXPECT_EQ(host::choose_presentation(OutputKind::terminal, "dumb", nullptr), Presentation::plain_text);
    EXPECT_EQ(host::choose_presentation(OutputKind::other, "xterm", nullptr), Presentation::plain_text);
    EXPECT_EQ(host::choose_presentation(OutputKind::small_terminal, "xterm", nullptr), Presentation::plain_text);
}

std::vector<uint8_t> argument_block(uint8_t count, const std::string& text)
{
    // The parentheses matter: they make one byte with the value count, where braces would make two
    // bytes, 1 and count. The count is the caller's, so that a test can give one that doesn't
    // match the text.
    std::vector<uint8_t> block(1, count);
    for (const char c : text) {
        block.push_back(static_cast<uint8_t>(c));
    }
    block.push_back(0x0D);
    block.push_back(0);
    return block;
}

TEST(ChildArguments, AreThePathSlashCAndTheText)
{
    using Arguments = std::vector<std::string>;
    const char* path = "/bin/doscmd";
    EXPECT_EQ(host::child_arguments(path, argument_block(0, "").data()), Arguments { path });
    EXPECT_EQ(host::child_arguments(path, argument_block(11, "/C del x >nul").data()),
        (Arguments { path, "/C", "del x >nul" }));
    // "/C " with nothing behind it still passes an empty third argument, unlike the empty block
    // above, which gives the path alone.
    EXPECT_EQ(host::child_arguments(path, argument_block(3, "/C ").data()), (Arguments { path, "/C", "" }));
    // The text runs to the carriage return, whatever the count says.
    EXPECT_EQ(host::child_arguments(path, argument_block(1, "dir a").data()), (Arguments { path, "/C", "dir a" }));
    // "/C" is taken off only with the blank behind it; "/Cx" is passed on whole as the text.
    EXPECT_EQ(host::child_arguments(path, argument_block(3, "/Cx").data()), (Arguments { path, "/C", "/Cx" }));
    EXPECT_EQ(host::child_arguments(path, argument_block(6, "/C \x82 ").data()), (Arguments { path, "/C", "\x82 " }));
    // A text of 253 bytes wraps the count to 0; it still goes out behind "/C".
    const std::string long_text(253, 'x');
    // "/C " and the text make 256 bytes, so the count is 0 just as for the empty block. The two
    // can be told apart only by the text itself.
    EXPECT_EQ(host::child_arguments(path, argument_block(0, "/C " + long_text).data()),
        (Arguments { path, "/C", long_text }));
}

TEST(ChildEnvironment, NamesTheChannelOnce)
{
    // An inherited channel entry is replaced, not kept beside the new one, which goes to the end.
    // The longer name DOSCMD_CRITICAL_FDX must not be taken for it.
    const std::vector<std::string> inherited { "A=1", "DOSCMD_CRITICAL_FD=99", "DOSCMD_CRITICAL_FDX=2", "B=" };
    EXPECT_EQ(host::child_environment(inherited, 7),
        (std::vector<std::string> { "A=1", "DOSCMD_CRITICAL_FDX=2", "B=", "DOSCMD_CRITICAL_FD=7" }));
}

TEST(StartErrors, BecomeDosCodes)
{
    // ENOENT alone doesn't say whether the file or its folder is missing, while DOS has 2 for the
    // one and 3 for the other. The path decides: a folder that exists, or a path without one,
    // gives 2.
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string in_folder = (folder / "no-such-program").string();
    const std::string in_missing_folder = (folder / "no-such-folder" / "program").string();
    const struct {
        int error;
        std::string path;
        uint16_t code;
    } cases[] = {
        { ENOENT, in_folder, 2 },
        { ENOENT, "no-such-program", 2 },
        { ENOENT, in_missing_folder, 3 },
        { ENOTDIR, "/etc/passwd/program", 3 },
        { EACCES, in_folder, 5 },
        { EPERM, in_folder, 5 },
        { ENOEXEC, in_folder, 11 },
        { ENOMEM, in_folder, 8 },
        { EAGAIN, in_folder, 8 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::dos_error_for_start(c.error, c.path), c.code) << c.error << " " << c.path;
    }
}

}  // namespace

namespace {

bool in_retrace()
{
    return (platform::read_port(platform::crt_status_port) & platform::crt_status_horizontal_retrace) != 0;
}

// A writer that avoids snow waits for the end of a retrace and then for the
// start of the next one; on the host neither wait may last.
TEST(CrtStatus, RetraceComesAndGoesAtOnce)
{
    for (int cell = 0; cell < 3; ++cell) {
        // Both waits share this count, so together they may see at most two reads in the wrong
        // state.
        int reads = 0;
        while (in_retrace()) {
            // ASSERT leaves the test at the third such read; EXPECT would go on looping for ever
            // if the bit never changed.
            ASSERT_LT(++reads, 3);
        }
        while (!in_retrace()) {
            ASSERT_LT(++reads, 3);
        }
    }
}

}  // namespace
