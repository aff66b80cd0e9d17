// The game's floppy: a 1.44 MB FAT image made from a test's folder, for
// FreeDOS's drive B: and for a DOSBox run that needs what a host folder
// cannot give (attributes), and read back into the folder after the run.
// The tools' output goes to TOOLS.LOG beside the image.
#pragma once

#include "tests/dos/dosbox_run.h"

#include <filesystem>
#include <optional>
#include <string>

namespace dos_test {

// The folder's files and folders on a new floppy image, the run's read-only
// names marked, and filled up to the run's free bytes; false when a step failed.
bool make_game_floppy(const std::filesystem::path& image, const DosFolder& folder, const DosRun& run);
// The folder emptied and filled with what the floppy holds; the names with
// the read-only attribute go into outcome.
void read_game_floppy(const std::filesystem::path& image, const DosFolder& folder, Outcome& outcome);

// An mtools program or mkfs as a shell command line, and its run, its output
// appended to work/TOOLS.LOG; true when it succeeded.
std::string mtools(const std::string& program);
std::string quoted(const std::string& text);
bool tool(const std::filesystem::path& work, const std::string& command);
std::optional<std::string> read_file(const std::filesystem::path& file);

}  // namespace dos_test
