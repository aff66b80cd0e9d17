// Runs DOS programs on a DOS, headless, each run in a folder of its own,
// and reads back what SCRDUMP.COM recorded of the screen: in DOSBox, whose
// drive C: is the folder, or in FreeDOS under QEMU (freedos_run.cpp), whose
// drive B: is a floppy made from the folder and read back into it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dos_test {

// One cell as video memory holds it: the character in the low byte, the
// attribute in the high byte.
using Cell = uint16_t;

constexpr Cell cell(char character, uint8_t attribute)
{
    return static_cast<Cell>(attribute << 8 | static_cast<uint8_t>(character));
}

// The vectors that SCRDUMP.COM records: 00h, 02h, 04h, 09h, 24h, the
// terminate address, 22h, and the break handler, 23h.
using Vectors = std::array<uint32_t, 7>;

struct Screen {
    uint8_t mode = 0;
    uint8_t columns = 0;
    uint8_t rows = 0;
    uint8_t page = 0;
    uint8_t cursor_row = 0;     // counted from 0, as the BIOS counts
    uint8_t cursor_column = 0;  // counted from 0
    uint16_t cursor_shape = 0;
    Vectors vectors {};
    std::vector<Cell> cells;

    // Rows and columns counted from 1.
    Cell at(int row, int column) const { return cells[(row - 1) * columns + (column - 1)]; }
};

// A text screen as a test expects it: blanks in light grey on black, with
// texts put at given places.
class ExpectedScreen {
public:
    ExpectedScreen(int rows, int columns);
    void put(int row, int column, const std::string& text, uint8_t attribute);
    Cell at(int row, int column) const { return cells_[(row - 1) * columns_ + (column - 1)]; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }

private:
    int rows_;
    int columns_;
    std::vector<Cell> cells_;
};

// Every row whose cells differ, as text with the attributes, for a test's
// failure message; empty when the screens agree.
std::string screen_differences(const Screen& actual, const ExpectedScreen& expected);
// The characters of the screen, row after row, each row ended by a line break.
std::string screen_text(const Screen& screen);

enum class Dos { dosbox, freedos };

const char* dos_name(Dos dos);

// FreeDOS alone: what a test does when one of some texts first appears on
// the screen.
struct ScreenCue {
    std::vector<std::string> texts;
    std::vector<std::string> monitor {};  // commands to QEMU's monitor, in order
    std::string key {};                   // then a key pressed ("ret", "a", ...)
    std::string prompt_key {};            // and from then on the key for the prompts, if given
};

struct DosRun {
    std::string machine = "svga_s3";         // DOSBox's [dosbox] machine
    std::vector<std::string> setup {};       // batch lines before the program starts
    std::string command = "RANDOMIZ";        // the program and its arguments
    std::vector<std::string> afterwards {};  // batch lines once the screen is recorded
    // Where the screen dumps and the return code are written, and SCRDUMP
    // found: "" for the current folder, "C:\" for the run's folder when the
    // setup moves to another drive (one that should not be written to).
    std::string record_folder {};
    // A limit on the size of every file DOSBox writes, in blocks as sh's
    // "ulimit -f" counts them, with SIGXFSZ ignored: the host folder behaves
    // as a full disk whose free space DOSBox does not know.
    std::optional<int> file_size_limit_blocks {};
    // Names in the folder that get the read-only attribute: the folder then
    // goes onto a floppy, since DOSBox keeps no attributes in a host folder.
    std::vector<std::string> read_only {};
    // Likewise names that get the hidden attribute, and a volume label for
    // the floppy (eleven characters, as the directory entry holds them).
    std::vector<std::string> hidden {};
    std::optional<std::string> volume_label {};
    // The game's floppy filled (with FILLER.BIN) until no more than this
    // many bytes stay free; on DOSBox too the folder goes onto a floppy.
    std::optional<uint32_t> free_bytes {};
    // FreeDOS alone (DOSBox 0.74 ignores a read-only mount):
    bool write_protected = false;    // the game's floppy is write-protected
    std::string prompt_key {};       // pressed at each critical-error prompt of the interpreter
    std::vector<ScreenCue> cues {};  // acted on in order, each once
};

// The setup lines that mount a floppy image (a file of the host) as drive A:
// and make it the current drive, the run's folder C:\ on the path.
std::vector<std::string> floppy_setup(const std::filesystem::path& image);

struct Outcome {
    bool ended = false;              // the DOS ended by itself, within the time limit
    std::optional<int> return_code;  // what the batch file saw in ERRORLEVEL: 0, or 1 for any other
    std::optional<Screen> before;    // the screen right before the program ran
    std::optional<Screen> after;     // and right after
    // Where the folder went onto a floppy: the names with the read-only
    // attribute after the run.
    std::set<std::string> read_only_after;
    // FreeDOS alone:
    std::optional<Screen> prompt;     // the screen when the first prompt was answered
    std::optional<Screen> timed_out;  // the screen when the time limit ended the run
};

// A folder of its own holding the DOS programs, in which DOSBox runs.
class DosFolder {
public:
    DosFolder();
    ~DosFolder();
    DosFolder(const DosFolder&) = delete;
    DosFolder& operator=(const DosFolder&) = delete;

    void write(const std::string& name, const std::string& contents) const;
    std::optional<std::string> read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // In DOSBox.
    Outcome run(const DosRun& run) const;
    Outcome run_on(Dos dos, const DosRun& run) const;
    // Runs DOSBox on the given configuration as it stands, in this folder,
    // after the shell commands of limits (each ended by " && "); true when
    // DOSBox ended by itself within the time limit.
    bool run_configuration(const std::string& configuration, const std::string& limits = "") const;

    // Leaves the folder in place, for a look after a failure.
    void keep() { keep_ = true; }
    const std::filesystem::path& path() const { return path_; }
    // Beside the folder: the disk images and logs of a run.
    std::filesystem::path work_path() const { return path_.string() + ".work"; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

// What both harnesses share: the batch file RUN.BAT, which records the
// screens and the return code into files whose names begin with
// results_prefix, and the reading of a dump.
std::string batch_file(const DosRun& run, const std::string& results_prefix);
std::optional<Screen> read_screen(const std::filesystem::path& file);

// Why FreeDOS cannot run here (no image, no QEMU, no mtools), or empty.
std::string freedos_missing();
// Boots FreeDOS with the folder as drive B: and reads the results back.
Outcome run_in_freedos(const DosFolder& folder, const DosRun& run);

}  // namespace dos_test
