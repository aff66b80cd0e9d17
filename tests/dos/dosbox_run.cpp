/*
 * Runs DOS commands in DOSBox over a temporary folder and turns what they leave there into values
 * that tests can compare. A run passes through files in that folder: RUN.BAT and DOSBOX.CONF go
 * in, the emulator is started through the shell and waited for, and RC.TXT, BEFORE.DMP and
 * AFTER.DMP are read back. A result file that is missing becomes an empty optional, so a run cut
 * short can still be examined. Screen rows and columns count from 1 throughout, while the cells
 * behind them lie row after row from index 0.
 */
#include "tests/dos/dosbox_run.h"

#include "tests/dos/floppy_image.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace dos_test {

namespace fs = std::filesystem;

namespace {

constexpr int dosbox_time_limit_seconds = 60;
constexpr std::size_t dump_header_size = 8;
// Taken from the type, so that the offset of the cells in a dump follows the size of Vectors.
constexpr std::size_t dumped_vectors = std::tuple_size_v<Vectors>;
constexpr uint8_t blank_attribute = 0x07;
const char* const programs[] = { "RANDOMIZ.COM", "SCRDUMP.COM", "SETMODE.COM", "LEAVEMEM.COM", "KESK.COM",
    "PLATEST.COM", "IRQ0.COM", "SETTICK.COM", "QEXIT.COM", "FPU.COM", "NOFPU.COM", "SCROLL.COM" };

}  // namespace

// Gives nothing for a file that is missing, too short for its header and vectors, or not exactly
// as long as its own rows and columns demand: 25 rows of 80 need 4000 bytes of cells.
std::optional<Screen> read_screen(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t cells_from = dump_header_size + dumped_vectors * 4;
    if (bytes.size() < cells_from) {
        return std::nullopt;
    }
    Screen screen;
    screen.mode = bytes[0];
    screen.columns = bytes[1];
    screen.rows = bytes[2];
    screen.page = bytes[3];
    screen.cursor_row = bytes[4];
    screen.cursor_column = bytes[5];
    // Words in the dump have their low byte first: 07 06 gives 0x0607.
    screen.cursor_shape = static_cast<uint16_t>(bytes[7] << 8 | bytes[6]);
    for (std::size_t vector = 0; vector < dumped_vectors; ++vector) {
        const uint8_t* entry = &bytes[dump_header_size + vector * 4];
        screen.vectors[vector] = static_cast<uint32_t>(entry[0] | entry[1] << 8 | entry[2] << 16 | entry[3] << 24);
    }
    std::size_t cell_count = static_cast<std::size_t>(screen.rows) * screen.columns;
    if (bytes.size() != cells_from + cell_count * 2) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < cell_count; ++index) {
        // The character comes first in the dump and ends in the low byte: 41 07 becomes 0x0741, an
        // A with attribute 07.
        screen.cells.push_back(
            static_cast<Cell>(bytes[cells_from + index * 2 + 1] << 8 | bytes[cells_from + index * 2]));
    }
    return screen;
}

namespace {

std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// A row as its characters, then its attributes, one hex digit pair a cell.
template <typename Cells> std::string describe_row(const Cells& cells, int row, int columns)
{
    std::string characters;
    std::string attributes;
    for (int column = 1; column <= columns; ++column) {
        Cell value = cells.at(row, column);
        char character = static_cast<char>(value & 0xFF);
        characters += (character >= 0x20 && character < 0x7F) ? character : '?';
        attributes += hex(value >> 8, 2);
    }
    return "\"" + characters + "\" " + attributes;
}

std::string configuration(const DosRun& run, const fs::path& folder)
{
    // RUN.BAT is started with call so that control returns here and exit can end DOSBox; otherwise
    // the run would last until the time limit.
    return "[sdl]\noutput=surface\n"
           "[dosbox]\nmachine="
        + run.machine
        + "\n"
          "[cpu]\ncycles=max\n"
          "[autoexec]\n"
          "mount c \""
        + folder.string()
        + "\"\n"
          "c:\n"
          "call RUN.BAT\n"
          "exit\n";
}

}  // namespace

// The return code is tested directly after the command, before another program can replace it. "if
// errorlevel 1" holds for 1 and above, so a code of 3 is recorded as 1. Both branches meet at the
// second dump, and the lines of run.afterwards come after it, so their output is not in AFTER.DMP.
std::string batch_file(const DosRun& run, const std::string& results_prefix)
{
    std::string lines = "@echo off\r\n";
    for (const std::string& line : run.setup) {
        lines += line + "\r\n";
    }
    const std::string& scrdump = run.record_folder;
    const std::string& at = results_prefix.empty() ? run.record_folder : results_prefix;
    lines += scrdump + "SCRDUMP " + at + "BEFORE.DMP\r\n";
    lines += run.command + "\r\n";
    lines += "if errorlevel 1 goto nonzero\r\n"
             "echo 0 >"
        + at
        + "RC.TXT\r\n"
          "goto dump\r\n"
          ":nonzero\r\n"
          "echo 1 >"
        + at
        + "RC.TXT\r\n"
          ":dump\r\n"
        + scrdump + "SCRDUMP " + at + "AFTER.DMP\r\n";
    for (const std::string& line : run.afterwards) {
        lines += line + "\r\n";
    }
    return lines;
}

const char* dos_name(Dos dos)
{
    return dos == Dos::dosbox ? "DOSBox" : "FreeDOS";
}

ExpectedScreen::ExpectedScreen(int rows, int columns)
    : rows_(rows)
    , columns_(columns)
    , cells_(static_cast<std::size_t>(rows * columns), cell(' ', blank_attribute))
{
}

void ExpectedScreen::put(int row, int column, const std::string& text, uint8_t attribute)
{
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Row 2, column 3 of an 80-column screen is index 80 + 2 = 82. Text longer than its row
        // runs on into the next one.
        cells_.at((row - 1) * columns_ + (column - 1) + index) = cell(text[index], attribute);
    }
}

// An empty result means that the screens agree. The sizes are compared first, because the loops
// walk both screens by the expected size.
std::string screen_differences(const Screen& actual, const ExpectedScreen& expected)
{
    if (actual.rows != expected.rows() || actual.columns != expected.columns()) {
        return "the screen has " + std::to_string(actual.rows) + " rows of " + std::to_string(actual.columns)
            + " columns, expected " + std::to_string(expected.rows()) + " of " + std::to_string(expected.columns());
    }
    std::string report;
    for (int row = 1; row <= expected.rows(); ++row) {
        bool same = true;
        for (int column = 1; column <= expected.columns(); ++column) {
            same = same && actual.at(row, column) == expected.at(row, column);
        }
        if (!same) {
            report += "row " + std::to_string(row) + ":\n  actual   " + describe_row(actual, row, expected.columns())
                + "\n  expected " + describe_row(expected, row, expected.columns()) + "\n";
        }
    }
    return report;
}

std::string screen_text(const Screen& screen)
{
    std::string text;
    for (int row = 1; row <= screen.rows; ++row) {
        for (int column = 1; column <= screen.columns; ++column) {
            text += static_cast<char>(screen.at(row, column) & 0xFF);
        }
        text += '\n';
    }
    return text;
}

std::vector<std::string> floppy_setup(const fs::path& image)
{
    // PATH lets the programs on C: be found once the current drive is A:.
    return { "imgmount a \"" + image.string() + "\" -t floppy", "PATH C:\\", "a:" };
}

DosFolder::DosFolder()
{
    std::string pattern = (fs::temp_directory_path() / "randomizer-dos-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern, so path_ can be set only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
    for (const char* program : programs) {
        fs::copy_file(fs::path(DOS_PROGRAM_DIR) / program, path_ / program);
    }
}

DosFolder::~DosFolder()
{
    if (!keep_) {
        // The error code keeps remove_all from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        fs::remove_all(work_path(), ignored);
    }
}

void DosFolder::write(const std::string& name, const std::string& contents) const
{
    std::ofstream(path_ / name, std::ios::binary) << contents;
}

std::optional<std::string> DosFolder::read(const std::string& name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool DosFolder::exists(const std::string& name) const
{
    return fs::exists(path_ / name);
}

// The limits stand first in the same shell command, so that DOSBox inherits them; the text must be
// empty or end in "&& ". The dummy drivers let SDL run without a display or sound. True means that
// DOSBox exited with 0 within the time limit: timeout exits with 124 when it has to stop it.
bool DosFolder::run_configuration(const std::string& configuration, const std::string& limits) const
{
    write("DOSBOX.CONF", configuration);
    std::string command = limits + "cd \"" + path_.string()
        + "\" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " + std::to_string(dosbox_time_limit_seconds)
        + " " DOSBOX_EXECUTABLE " -conf DOSBOX.CONF -noconsole >DOSBOX.LOG 2>&1";
    int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A run that needs attributes goes on a floppy image of the folder, which
// DOSBox mounts as drive A: and which is read back into the folder
// afterwards; the results stay in the folder, drive C:.
Outcome DosFolder::run(const DosRun& run) const
{
    bool on_floppy = !run.read_only.empty() || !run.hidden.empty() || run.volume_label || run.free_bytes.has_value();
    fs::path image = work_path() / "GAME.IMG";
    DosRun batch = run;
    if (on_floppy) {
        fs::create_directories(work_path());
        batch.setup = floppy_setup(image);
        // The test's own setup follows the mount, so its lines already run on drive A:.
        batch.setup.insert(batch.setup.end(), run.setup.begin(), run.setup.end());
        batch.record_folder = "C:\\";
    }
    write("RUN.BAT", batch_file(batch, ""));
    Outcome outcome;
    if (on_floppy && !make_game_floppy(image, *this, run)) {
        return outcome;
    }
    // A write past the limit raises SIGXFSZ, which would kill DOSBox. Ignoring it, which carries
    // over to the started program, makes the write fail instead, so that DOSBox lives on to meet
    // the error.
    const std::string limits = run.file_size_limit_blocks
        ? "trap '' XFSZ; ulimit -f " + std::to_string(*run.file_size_limit_blocks) + " && "
        : "";
    outcome.ended = run_configuration(configuration(run, path_), limits);
    if (std::optional<std::string> code = read("RC.TXT")) {
        // The file holds the digit, a space and a line end; stoi stops after the digit.
        outcome.return_code = std::stoi(*code);
    }
    outcome.before = read_screen(path_ / "BEFORE.DMP");
    outcome.after = read_screen(path_ / "AFTER.DMP");
    if (on_floppy) {
        read_game_floppy(image, *this, outcome);
    }
    return outcome;
}

Outcome DosFolder::run_on(Dos dos, const DosRun& run) const
{
    // The parameter hides the method of the same name, hence this->.
    return dos == Dos::dosbox ? this->run(run) : run_in_freedos(*this, run);
}

}  // namespace dos_test
