// A program on a real terminal for an end-to-end test: a tmux server of the
// test's own, with one pane of a chosen size.
#pragma once

#include "tests/support/program_runner.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// A tmux server of its own, with one pane of the given size running a shell
// command; the pane stays open for a while after the command has ended.
class TmuxPane {
public:
    // The command's exit status goes into done; then epilogue runs.
    TmuxPane(int columns, int rows, const std::string& command, const std::filesystem::path& done,
        const std::string& epilogue = "")
        : socket_("randomizer-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))
    {
        const std::string shell = command + "; echo status=$? > '" + done.string() + "'; " + epilogue + " sleep 30";
        tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " + quoted(shell));
    }
    ~TmuxPane() { tmux("kill-server"); }

    // The pane's rows, with SGR sequences when escapes is set.
    std::vector<std::string> rows(bool escapes = false) const
    {
        return lines_of(tmux(std::string("capture-pane -p -t 0") + (escapes ? " -e" : "")));
    }
    // The rows with the lines that the terminal wrapped joined again, with
    // SGR sequences.
    std::vector<std::string> joined_rows() const { return lines_of(tmux("capture-pane -p -J -e -t 0")); }
    // Rows scrolled off the top and the screen, oldest first.
    std::string history() const { return tmux("capture-pane -p -t 0 -S -100"); }
    // "x y visible", counted from 0.
    std::string cursor() const
    {
        std::string place = tmux("display -p -t 0 '#{cursor_x} #{cursor_y} #{cursor_flag}'");
        if (!place.empty() && place.back() == '\n') {
            place.pop_back();
        }
        return place;
    }

private:
    static std::string quoted(const std::string& text)
    {
        std::string out = "'";
        for (const char c : text) {
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return out + "'";
    }
    std::string tmux(const std::string& arguments) const
    {
        return shell_output("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
    }

    static inline int counter = 0;
    std::string socket_;
};

}  // namespace test_support
