#include "tests/dos/dosbox_run.h"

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
constexpr std::size_t dumped_vectors = std::tuple_size_v<Vectors>;
constexpr uint8_t blank_attribute = 0x07;
const char* const programs[]
    = { "RANDOMIZ.COM", "SCRDUMP.COM", "SETMODE.COM", "LEAVEMEM.COM", "KESK.COM", "PLATEST.COM" };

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
        screen.cells.push_back(
            static_cast<Cell>(bytes[cells_from + index * 2 + 1] << 8 | bytes[cells_from + index * 2]));
    }
    return screen;
}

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

std::string batch_file(const DosRun& run)
{
    std::string lines = "@echo off\r\n";
    for (const std::string& line : run.setup) {
        lines += line + "\r\n";
    }
    const std::string& at = run.record_folder;
    lines += at + "SCRDUMP " + at + "BEFORE.DMP\r\n";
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
        + at + "SCRDUMP " + at + "AFTER.DMP\r\n";
    for (const std::string& line : run.afterwards) {
        lines += line + "\r\n";
    }
    return lines;
}

std::string configuration(const DosRun& run, const fs::path& folder)
{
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

ExpectedScreen::ExpectedScreen(int rows, int columns)
    : rows_(rows)
    , columns_(columns)
    , cells_(static_cast<std::size_t>(rows * columns), cell(' ', blank_attribute))
{
}

void ExpectedScreen::put(int row, int column, const std::string& text, uint8_t attribute)
{
    for (std::size_t index = 0; index < text.size(); ++index) {
        cells_.at((row - 1) * columns_ + (column - 1) + index) = cell(text[index], attribute);
    }
}

std::string screen_differences(const Screen& actual, const ExpectedScreen& expected)
{
    if (actual.rows != expected.rows() || actual.columns != expected.columns()) {
        return "the screen has " + std::to_string(actual.rows) + " rows of " + std::to_string(actual.columns)
            + " columns, expected " + std::to_string(expected.rows()) + " of " + std::to_string(expected.columns());
    }
    std::string differences;
    for (int row = 1; row <= expected.rows(); ++row) {
        bool same = true;
        for (int column = 1; column <= expected.columns(); ++column) {
            same = same && actual.at(row, column) == expected.at(row, column);
        }
        if (!same) {
            differences += "row " + std::to_string(row) + ":\n  actual   "
                + describe_row(actual, row, expected.columns()) + "\n  expected "
                + describe_row(expected, row, expected.columns()) + "\n";
        }
    }
    return differences;
}

std::vector<std::string> floppy_setup(const fs::path& image)
{
    return { "imgmount a \"" + image.string() + "\" -t floppy", "PATH C:\\", "a:" };
}

DosFolder::DosFolder()
{
    std::string pattern = (fs::temp_directory_path() / "randomizer-dos-XXXXXX").string();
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
        std::error_code ignored;
        fs::remove_all(path_, ignored);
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

bool DosFolder::run_configuration(const std::string& configuration, const std::string& limits) const
{
    write("DOSBOX.CONF", configuration);
    std::string command = limits + "cd \"" + path_.string()
        + "\" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " + std::to_string(dosbox_time_limit_seconds)
        + " " DOSBOX_EXECUTABLE " -conf DOSBOX.CONF -noconsole >DOSBOX.LOG 2>&1";
    int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Outcome DosFolder::run(const DosRun& run) const
{
    write("RUN.BAT", batch_file(run));
    Outcome outcome;
    const std::string limits = run.file_size_limit_blocks
        ? "trap '' XFSZ; ulimit -f " + std::to_string(*run.file_size_limit_blocks) + " && "
        : "";
    outcome.dosbox_ended = run_configuration(configuration(run, path_), limits);
    if (std::optional<std::string> code = read("RC.TXT")) {
        outcome.return_code = std::stoi(*code);
    }
    outcome.before = read_screen(path_ / "BEFORE.DMP");
    outcome.after = read_screen(path_ / "AFTER.DMP");
    return outcome;
}

}  // namespace dos_test
