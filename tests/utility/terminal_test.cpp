// Runs of the utility on a real terminal: tmux with an 80x25 window, read
// back cell by cell with its colours, and the cursor where the run left it;
// and windows too small for the screen, which get it as plain text.
#include "tests/support/expected_screen.h"
#include "tests/support/tmux_pane.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::ScratchFolder;

// A character cell as the terminal shows it: the glyph and the 16-colour
// foreground and background numbers of the PC palette.
struct Cell {
    std::string glyph;
    int foreground;
    int background;
};

// Turns one line of `tmux capture-pane -e` into cells. Only the SGR codes
// that tmux writes for a 16-colour screen are understood; the colour state
// carries over from line to line, as tmux writes it.
class CaptureParser {
public:
    std::vector<Cell> parse_line(const std::string& line)
    {
        std::vector<Cell> cells;
        for (size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                size_t end = line.find_first_of("m", i);
                apply(line.substr(i + 2, end - i - 2));
                i = end + 1;
                continue;
            }
            size_t length = glyph_length(static_cast<unsigned char>(line[i]));
            cells.push_back({ line.substr(i, length), foreground, background });
            i += length;
        }
        return cells;
    }

private:
    int foreground = 7;
    int background = 0;

    static size_t glyph_length(unsigned char lead)
    {
        if (lead >= 0xF0) {
            return 4;
        }
        if (lead >= 0xE0) {
            return 3;
        }
        if (lead >= 0xC0) {
            return 2;
        }
        return 1;
    }

    void apply(const std::string& parameters)
    {
        std::stringstream stream(parameters);
        for (std::string code; std::getline(stream, code, ';');) {
            int value = code.empty() ? 0 : std::stoi(code);
            if (value == 0) {
                foreground = 7;
                background = 0;
            } else if (value >= 30 && value <= 37) {
                foreground = value - 30;
            } else if (value >= 90 && value <= 97) {
                foreground = value - 90 + 8;
            } else if (value == 39) {
                foreground = 7;
            } else if (value >= 40 && value <= 47) {
                background = value - 40;
            } else if (value == 49) {
                background = 0;
            }
        }
    }
};

// A run of flow 2 in an 80x25 window with the interpreter given, the screen
// read back cell by cell: the four rows with their colours, nothing else on
// the screen, and the cursor at row 5, column 1.
void expect_the_screen_of_a_run(const ScratchFolder& game, const std::string& interpreter)
{
    for (int variant = 1; variant <= 4; ++variant) {
        game.write("kenemy." + std::to_string(variant), "variant " + std::to_string(variant));
    }
    game.write("kenemy.dat", "live");
    std::filesystem::path done = game.path() / "done";
    test_support::TmuxPane tmux(80, 25,
        "cd " + game.path().string() + " && TERM=screen COMSPEC=" + interpreter + " " BUILD_BIN_DIR "/randomizer",
        done);
    for (int tries = 0; tries < 200 && !std::filesystem::exists(done); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(std::filesystem::exists(done)) << "the run did not end";

    CaptureParser parser;
    std::vector<std::vector<Cell>> rows;
    for (const std::string& line : tmux.rows(true)) {
        rows.push_back(parser.parse_line(line));
    }
    ASSERT_GE(rows.size(), 4u);

    auto expect_text = [&](size_t row, size_t column, const std::string& text, int foreground) {
        ASSERT_GE(rows[row - 1].size(), column - 1 + text.size()) << "row " << row;
        for (size_t i = 0; i < text.size(); ++i) {
            const Cell& cell = rows[row - 1][column - 1 + i];
            EXPECT_EQ(cell.glyph, std::string(1, text[i])) << "row " << row << " column " << column + i;
            EXPECT_EQ(cell.foreground, foreground) << "row " << row << " column " << column + i;
            EXPECT_EQ(cell.background, 0) << "row " << row << " column " << column + i;
        }
    };
    expect_text(1, 27, "K", 10);
    expect_text(1, 28, "esk ", 2);
    expect_text(1, 32, "E", 10);
    expect_text(1, 33, "NEMY", 2);
    expect_text(1, 37, " ", 7);
    expect_text(1, 38, "R", 10);
    expect_text(1, 39, "andomizer 1.5", 2);
    expect_text(2, 1, "-=-=", 10);
    expect_text(2, 76, "=-=-", 10);
    expect_text(3, 1, "RANDOMIZING, please wait...", 2);
    expect_text(4, 1, "RANDOMIZATION complete", 2);
    // tmux leaves out trailing blanks: the rule line leaves column 80 blank.
    EXPECT_TRUE(rows[1].size() == 79 || rows[1][79].glyph == " ");
    for (size_t column = 23; column <= rows[3].size(); ++column) {
        EXPECT_EQ(rows[3][column - 1].glyph, " ") << "row 4 column " << column;
    }
    for (size_t row = 5; row <= rows.size(); ++row) {
        for (size_t column = 1; column <= rows[row - 1].size(); ++column) {
            EXPECT_EQ(rows[row - 1][column - 1].glyph, " ") << "row " << row << " column " << column;
        }
    }
    EXPECT_EQ(tmux.cursor(), "0 4 1") << "visible at row 5, column 1";
}

TEST(Terminal, TheScreenOfARunWithItsColoursAndTheCursorAfterIt)
{
    ScratchFolder game;
    expect_the_screen_of_a_run(game, BUILD_BIN_DIR "/doscmd");
}

// An interpreter that writes on the terminal at each command line, on
// standard output and standard error, from the cursor it is handed: none of
// it stays once the run has ended.
TEST(Terminal, WhatTheInterpreterWritesOnTheTerminalIsGone)
{
    ScratchFolder game;
    game.write("noisy",
        "#!/bin/sh\n"
        "echo 'the interpreter says a long line of its own on standard output, longer than the rest'\n"
        "echo 'and a line on standard error' >&2\n"
        "printf 'three\\nmore\\nlines\\n'\n"
        "exec " BUILD_BIN_DIR "/doscmd \"$@\"\n");
    std::filesystem::permissions(game.path() / "noisy", std::filesystem::perms::owner_all);
    expect_the_screen_of_a_run(game, (game.path() / "noisy").string());
}

// Positioned rows would be cut off or scroll into each other: the run writes
// its screen as plain lines below what the terminal showed before, without
// clearing it and without colours.
TEST(Terminal, AWindowSmallerThanTheScreenGetsThePlainTranscript)
{
    for (const auto& [columns, rows] : { std::pair { 60, 25 }, std::pair { 80, 20 } }) {
        const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
        ScratchFolder game;
        for (int variant = 1; variant <= 4; ++variant) {
            game.write("kenemy." + std::to_string(variant), "variant " + std::to_string(variant));
        }
        game.write("kenemy.dat", "live");
        std::filesystem::path done = game.path() / "done";
        test_support::TmuxPane tmux(columns, rows,
            "cd " + game.path().string()
                + " && echo earlier output && TERM=screen COMSPEC=" BUILD_BIN_DIR "/doscmd " BUILD_BIN_DIR
                  "/randomizer 4",
            done);
        for (int tries = 0; tries < 200 && !std::filesystem::exists(done); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(std::filesystem::exists(done)) << size << ": the run did not end";

        std::vector<std::string> expected = test_support::expected_rows(randomizer::Flow::four);
        expected.insert(expected.begin(), "earlier output");
        std::vector<std::string> shown = tmux.joined_rows();
        while (!shown.empty() && shown.back().empty()) {
            shown.pop_back();
        }
        EXPECT_EQ(shown, expected) << size;
        EXPECT_NE(game.read("kenemy.bak"), std::nullopt) << size << ": the run did its work";
    }
}

}  // namespace
