// Runs build-windows/bin/randomizer.exe for an end-to-end test under Windows
// (wine): in a game folder, with COMSPEC as the test sets it, its standard
// output and error captured in files, standard input on NUL.
#pragma once

#include "tests/windows/scratch_folder.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace windows_test {

struct ProgramResult {
    DWORD exit_code = 0;
    std::string output;
    std::string errors;
};

// A path of the build machine as Windows spells it: a POSIX path on wine's
// drive Z:, backslashes between folders.
std::wstring windows_spelling(const std::string& path);

// The interpreter of this Windows system.
std::wstring system_interpreter();

// The program's own command line: its path, then after_name as typed.
std::wstring randomizer_command_line(const std::wstring& after_name);

struct ProgramRun {
    std::wstring command_line;
    std::optional<std::wstring> comspec = system_interpreter();
    std::optional<std::wstring> no_color = std::nullopt;
    // The spelling of COMSPEC's name in the environment.
    std::wstring comspec_name = L"COMSPEC";
    // RUN_NAME, for the logging interpreter.
    std::wstring run_name = L"";
    // Where standard output goes instead of a file of the test's (a device of
    // wine's drive Z:, say).
    std::optional<std::wstring> output_to = std::nullopt;
    // A file that must hold something before this run starts.
    std::optional<std::filesystem::path> start_after = std::nullopt;
    // A file that, once it holds something, has this run killed outright
    // (TerminateProcess), before the next run starts.
    std::optional<std::filesystem::path> killed_after = std::nullopt;
};

// Starts the runs in the folder one right after the other (each after its
// start_after file has something in it, and after the one before it was
// killed where it is to be), and waits until every one has ended.
std::vector<ProgramResult> run_together(const ScratchFolder& game, const std::vector<ProgramRun>& runs);

inline ProgramResult run_program(const ScratchFolder& game, const ProgramRun& run)
{
    return run_together(game, { run }).front();
}

std::vector<std::string> lines_of(const std::string& text);

}  // namespace windows_test
