// Runs a real program for an end-to-end test: in a chosen folder, with a
// chosen environment, its standard output captured, and waits for it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct ProgramResult {
    int exit_status = -1;  // -1 when it did not exit normally
    int signal = 0;        // the signal that ended it, or 0
    std::string output;    // standard output and standard error, in order
};

struct ProgramRun {
    std::vector<std::string> argv;
    std::filesystem::path folder;
    std::map<std::string, std::string> environment;  // the whole environment
    std::string input;                               // standard input
};

ProgramResult run_program(const ProgramRun& run);

// What a shell command line wrote on its standard output.
std::string shell_output(const std::string& command);

// A text cut into its lines, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

// A folder of its own under the system's temporary folder, removed at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }
    void write(const std::string& name, const std::string& bytes) const;
    std::optional<std::string> read(const std::string& name) const;
    std::vector<std::string> names() const;  // sorted

private:
    std::filesystem::path folder;
};

// Makes folder the game folder that the tests of the programs start from:
// kenemy.1 to kenemy.4 with the bytes that variant_bytes gives each, the live
// file ("live data") and the backup ("old backup").
void write_game_folder(const ScratchFolder& folder, std::string (*variant_bytes)(int));

}  // namespace test_support
