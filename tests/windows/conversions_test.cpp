// The Windows back-end's conversions: the command line's arguments after
// the program's name, UTF-16 to the core's bytes and back, PC cells to console
// cells, and Windows's error codes to DOS's.
#include "platform/windows/command_line.h"
#include "platform/windows/console_cells.h"
#include "platform/windows/error_codes.h"
#include "platform/windows/text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The cases fix how a raw command line is split. A quoted program name ends at its closing quote
// even when no blank follows, blanks inside quotes stay in the argument, and a quote left open
// runs to the end of the line. In the last case two backslashes before a quote give one backslash,
// and the quote still opens a quoted part: a\\"b c" becomes a\b c. An empty line must give no
// arguments, although CommandLineToArgvW answers an empty string with the path of the running
// program.
TEST(CommandLine, TheArgumentsAfterTheProgramsNameAsTheRunTimeSplitsThem)
{
    struct Case {
        const wchar_t* command_line;
        std::vector<std::wstring> arguments;
    };
    const Case cases[] = {
        { L"randomizer.exe 3", { L"3" } },
        { L"randomizer.exe 3 ", { L"3" } },
        { L"randomizer.exe", {} },
        { L"", {} },
        { L"randomizer.exe    4", { L"4" } },
        { L"randomizer.exe\t3", { L"3" } },
        { L"randomizer.exe 3 4", { L"3", L"4" } },
        { L"\"C:\\Games\\Kesk Enemy\\randomizer.exe\" 3", { L"3" } },
        { L"\"C:\\Games\\Kesk Enemy\\randomizer.exe\"3", { L"3" } },
        { L"\"C:\\Games\\randomizer.exe\"", {} },
        { L"C:\\Games\\randomizer.exe \"  3\"", { L"  3" } },
        { L"randomizer.exe \"3", { L"3" } },
        { L"randomizer.exe a\\\\\"b c\"", { L"a\\b c" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::arguments_of(c.command_line), c.arguments) << c.command_line;
    }
}

TEST(Text, CharactersOutsideAsciiBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(host::ascii_of(L"kenemy 3"), "kenemy 3");
    // Each accented letter is a single UTF-16 unit here, so both are replaced and the plain t
    // between them stays.
    EXPECT_EQ(host::ascii_of(L"\u00e9t\u00e9 3"), "?t? 3");
    EXPECT_EQ(host::ascii_of(L"\U0001F600 4"), "? 4") << "a surrogate pair is one character";
    EXPECT_EQ(host::ascii_of(std::wstring(1, L'\xD800') + L"2"), "?2") << "a lone surrogate";
}

// Only the part before the equals sign is capitalised. Path=C:\a=b shows that the first one ends
// the name, since the second stays in the value with its letters unchanged. An entry without an
// equals sign counts as all name, and characters outside ASCII become question marks on both
// sides.
TEST(Text, EnvironmentEntriesGetTheirNamesInCapitals)
{
    struct Case {
        const wchar_t* entry;
        std::string dos;
    };
    const Case cases[] = {
        { L"ComSpec=C:\\Windows\\system32\\cmd.exe", "COMSPEC=C:\\Windows\\system32\\cmd.exe" },
        { L"no_color=yes", "NO_COLOR=yes" },
        { L"Path=C:\\a=b", "PATH=C:\\a=b" },
        { L"=C:=C:\\Games", "=C:=C:\\Games" },
        { L"caf\u00e9=cr\u00e8me", "CAF?=cr?me" },
        { L"lonely", "LONELY" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::dos_environment_entry(c.entry), c.dos);
    }
}

TEST(Text, BytesBecomeTheGlyphsOfCodePage437)
{
    EXPECT_EQ(host::wide_of("C:\\GAMES"), L"C:\\GAMES");
    // Where char is signed both bytes are negative, so a table lookup has to convert them to
    // unsigned before it indexes.
    EXPECT_EQ(host::wide_of("\x82\xDB"), L"\u00e9\u2588");
}

// A PC attribute has the foreground in its low four bits, the background in bits 4 to 6 and blink
// in bit 7. The console uses the same low seven bits but reads bit 7 as a bright background, so it
// has to be cleared: 8Eh must come out as 0Eh. In monochrome the background goes too, as F1h shows
// by becoming plain grey, 07h.
TEST(ConsoleCells, AttributesKeepTheirBitsButBlinkAndNoColorMakesEveryCellGrey)
{
    struct Case {
        uint8_t pc;
        host::Colouring colouring;
        WORD console;
    };
    const Case cases[] = {
        { 0x0A, host::Colouring::colour, FOREGROUND_GREEN | FOREGROUND_INTENSITY },
        { 0x02, host::Colouring::colour, FOREGROUND_GREEN },
        { 0x1C, host::Colouring::colour, BACKGROUND_BLUE | FOREGROUND_RED | FOREGROUND_INTENSITY },
        { 0x74, host::Colouring::colour, BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE | FOREGROUND_RED },
        { 0x8E, host::Colouring::colour, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY },
        { 0x0A, host::Colouring::monochrome, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE },
        { 0xF1, host::Colouring::monochrome, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE },
    };
    for (const Case& c : cases) {
        // The int conversion makes the stream print a number; a uint8_t would be printed as a
        // character.
        EXPECT_EQ(host::console_attribute(c.pc, c.colouring), c.console) << std::hex << int(c.pc);
    }
}

TEST(ConsoleCells, ARowOfThePageAsGlyphsAndAttributes)
{
    host::PageCells page;
    // A page cell holds its attribute in the high byte and its character in the low byte, so 0720h
    // is a grey blank.
    page.fill(0x0720);
    page[2 * host::screen_columns + 0] = 0x0A00 | 'K';
    page[2 * host::screen_columns + 1] = 0x0201;
    page[2 * host::screen_columns + 79] = 0x0700;
    page[3 * host::screen_columns] = 0x04DB;
    CHAR_INFO cells[2 * host::screen_columns];
    // Both row numbers are inclusive, and the result starts at cells[0] wherever the first row
    // lies in the page. The array therefore needs room for exactly the two rows asked for.
    host::console_cells(page, 2, 3, host::Colouring::colour, cells);
    EXPECT_EQ(cells[0].Char.UnicodeChar, L'K');
    EXPECT_EQ(cells[0].Attributes, FOREGROUND_GREEN | FOREGROUND_INTENSITY);
    EXPECT_EQ(cells[1].Char.UnicodeChar, L'\u263A') << "01h shows its smiling face";
    EXPECT_EQ(cells[1].Attributes, FOREGROUND_GREEN);
    EXPECT_EQ(cells[2].Char.UnicodeChar, L' ');
    EXPECT_EQ(cells[79].Char.UnicodeChar, L' ') << "00h shows as a blank";
    EXPECT_EQ(cells[host::screen_columns].Char.UnicodeChar, L'\u2588') << "the next row follows";
    EXPECT_EQ(cells[host::screen_columns].Attributes, FOREGROUND_RED);
}

// The two conversions agree on missing files, bad paths and refused access. They part on the other
// errors: a start reports memory as 8, a bad program format as 11 and the remaining cases as 1,
// while a look-up answers 0 for them.
TEST(ErrorCodes, WindowsErrorsAsTheDosCodesOfARefusedStartOrLookUp)
{
    struct Case {
        DWORD windows;
        uint16_t start;
        uint16_t look_up;
    };
    const Case cases[] = {
        { ERROR_FILE_NOT_FOUND, 2, 2 },
        { ERROR_PATH_NOT_FOUND, 3, 3 },
        { ERROR_INVALID_NAME, 3, 3 },
        { ERROR_ACCESS_DENIED, 5, 5 },
        { ERROR_NOT_ENOUGH_MEMORY, 8, 0 },
        { ERROR_OUTOFMEMORY, 8, 0 },
        { ERROR_BAD_EXE_FORMAT, 11, 0 },
        { ERROR_EXE_MACHINE_TYPE_MISMATCH, 11, 0 },
        { ERROR_NOT_READY, 1, 0 },
        { ERROR_CRC, 1, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::dos_error_for_start(c.windows), c.start) << c.windows;
        EXPECT_EQ(host::dos_error_for_look_up(c.windows), c.look_up) << c.windows;
    }
}

}  // namespace
