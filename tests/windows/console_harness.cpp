// Runs a program in this console and reads the console back afterwards:
//
//     console_harness DUMP COMSPEC COMMAND-LINE
//
// starts COMMAND-LINE with CreateProcessW, COMSPEC set in its environment,
// waits for it, and writes into DUMP (UTF-8) its exit code, the cursor's
// place (row and column counted from the top left corner of the visible
// window, 0-based) and visibility, and the 80 by 25 cells at the window's
// top left: for each row a line of its glyphs between bars, then a line of
// its attribute bytes in hexadecimal, two digits a cell.
#include "tests/windows/child_process.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr int rows = 25;
constexpr int columns = 80;
constexpr int usage_error = 2;
constexpr int console_error = 3;

std::string utf8(wchar_t unit)
{
    std::string out;
    const auto code = static_cast<unsigned>(unit);
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

DWORD run(const wchar_t* comspec, std::wstring command_line)
{
    SetEnvironmentVariableW(L"COMSPEC", comspec);
    const test_tools::ChildEnd end = test_tools::run_child(nullptr, std::move(command_line), test_tools::Handles::kept);
    return end.start == test_tools::Start::made ? end.code : static_cast<DWORD>(-1);
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 4) {
        std::fprintf(stderr, "usage: console_harness DUMP COMSPEC COMMAND-LINE\n");
        return usage_error;
    }
    const DWORD exit_code = run(arguments[2], arguments[3]);

    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO buffer {};
    CONSOLE_CURSOR_INFO cursor {};
    if (!GetConsoleScreenBufferInfo(console, &buffer) || !GetConsoleCursorInfo(console, &cursor)) {
        return console_error;
    }
    static CHAR_INFO cells[rows * columns];
    SMALL_RECT region { buffer.srWindow.Left, buffer.srWindow.Top,
        static_cast<SHORT>(buffer.srWindow.Left + columns - 1), static_cast<SHORT>(buffer.srWindow.Top + rows - 1) };
    if (!ReadConsoleOutputW(console, cells, COORD { columns, rows }, COORD { 0, 0 }, &region)) {
        return console_error;
    }

    std::string dump = "exit " + std::to_string(exit_code) + "\n";
    dump += "cursor " + std::to_string(buffer.dwCursorPosition.Y - buffer.srWindow.Top) + " "
        + std::to_string(buffer.dwCursorPosition.X - buffer.srWindow.Left) + (cursor.bVisible ? " visible" : " hidden")
        + "\n";
    for (int row = 0; row < rows; ++row) {
        std::string glyphs = "|";
        std::string attributes;
        for (int column = 0; column < columns; ++column) {
            const CHAR_INFO& cell = cells[row * columns + column];
            glyphs += utf8(cell.Char.UnicodeChar);
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", cell.Attributes & 0xFF);
            attributes += hex;
        }
        dump += glyphs + "|\n" + attributes + "\n";
    }
    FILE* out = _wfopen(arguments[1], L"wb");
    if (out == nullptr) {
        return console_error;
    }
    std::fwrite(dump.data(), 1, dump.size(), out);
    std::fclose(out);
    return 0;
}
