// RANDOMIZ.COM on a full disk, run twice as an [autoexec] line runs it at
// every start: a nearly full floppy (a FAT image made by mkfs.vfat and
// filled with mtools, mounted in DOSBox as drive A:), where the variant
// drawn does not fit in the free space DOS reports, and a folder of the host
// that fills up while DOSBox's COPY writes what fits. Each run stops with
// its error report where the completion line would stand, and the data that
// was live before stays whole in KENEMY.BAK.
#include "randomizer/call_sites.h"
#include "tests/dos/dosbox_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

using dos_test::DosFolder;
using dos_test::DosRun;
using dos_test::Screen;
using randomizer::Flow;
using randomizer::Step;

constexpr std::size_t variant_size = 25 * 1024;
constexpr std::size_t room_left = 10 * 1024;
constexpr int floppy_kilobytes = 1440;
const std::string live_data = "the live data before the full disk\r\n";
const std::string old_backup = "the backup of the run before\r\n";

// What a shell command wrote on its standard output; nothing when it failed.
std::optional<std::string> shell_output(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    return ::pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

bool tools_at_hand()
{
    return shell_output("command -v mkfs.vfat && command -v mcopy && command -v mdir").has_value();
}

std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// The free bytes of the image, as mdir reports them in its last line.
std::size_t free_bytes(const fs::path& image)
{
    const std::optional<std::string> listing = shell_output("mdir -i " + quoted(image) + " ::");
    if (!listing) {
        return 0;
    }
    const std::size_t end = listing->rfind(" bytes free");
    std::string digits;
    for (std::size_t at = listing->rfind('\n', end) + 1; at < end; ++at) {
        if ((*listing)[at] >= '0' && (*listing)[at] <= '9') {
            digits += (*listing)[at];
        }
    }
    return digits.empty() ? 0 : std::stoul(digits);
}

bool put_file(const fs::path& image, const fs::path& scratch, const std::string& name, const std::string& bytes)
{
    const fs::path host_file = scratch / name;
    std::ofstream(host_file, std::ios::binary) << bytes;
    return shell_output("mcopy -i " + quoted(image) + " " + quoted(host_file) + " ::" + name).has_value();
}

std::optional<std::string> file_on(const fs::path& image, const std::string& name)
{
    return shell_output("mtype -i " + quoted(image) + " ::" + name + " 2>/dev/null");
}

// The game's floppy: two variants, the live file and a backup, and a filler
// that leaves room_left bytes free.
void make_game_floppy(const fs::path& image, const fs::path& scratch)
{
    ASSERT_TRUE(shell_output("mkfs.vfat -C " + quoted(image) + " " + std::to_string(floppy_kilobytes) + " >/dev/null"));
    ASSERT_TRUE(put_file(image, scratch, "KENEMY.1", std::string(variant_size, '1')));
    ASSERT_TRUE(put_file(image, scratch, "KENEMY.2", std::string(variant_size, '2')));
    ASSERT_TRUE(put_file(image, scratch, "KENEMY.DAT", live_data));
    ASSERT_TRUE(put_file(image, scratch, "KENEMY.BAK", old_backup));
    const std::size_t free_before = free_bytes(image);
    ASSERT_GT(free_before, room_left);
    ASSERT_TRUE(put_file(image, scratch, "FILLER", std::string(free_before - room_left, 'f')));
    ASSERT_LE(free_bytes(image), room_left);
    ASSERT_GT(free_bytes(image), room_left / 2);
}

std::string row_text(const Screen& screen, int row)
{
    std::string text;
    for (int column = 1; column <= screen.columns; ++column) {
        text += static_cast<char>(screen.at(row, column) & 0xFF);
    }
    return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(FullDisk, ANearlyFullFloppyStopsTheRunAndKeepsTheLiveData)
{
    if (!tools_at_hand()) {
        GTEST_SKIP() << "mkfs.vfat and mtools are needed (scripts/setup test)";
    }
    DosFolder folder;
    const fs::path image = folder.path() / "GAME.IMG";
    make_game_floppy(image, folder.path());
    const std::string report
        = "Error 61  at pgm-ctr: " + std::to_string(randomizer::call_site(Flow::two, Step::check_room));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const dos_test::Outcome outcome
            = folder.run(DosRun { .setup = dos_test::floppy_setup(image), .record_folder = "C:\\" });
        ASSERT_TRUE(outcome.ended) << attempt;
        ASSERT_TRUE(outcome.after.has_value()) << attempt;
        const Screen& screen = *outcome.after;
        EXPECT_EQ(row_text(screen, 3), "RANDOMIZING, please wait...") << attempt;
        EXPECT_EQ(row_text(screen, 4), "") << attempt << ": the completion line's place";
        EXPECT_EQ(row_text(screen, 5), report) << attempt;
        for (int row = 1; row <= screen.rows; ++row) {
            EXPECT_EQ(row_text(screen, row).find("complete"), std::string::npos) << attempt << " row " << row;
        }
        EXPECT_EQ(file_on(image, "KENEMY.BAK"), live_data) << attempt;
        EXPECT_EQ(file_on(image, "KENEMY.DAT"), std::nullopt) << attempt;
        EXPECT_EQ(file_on(image, "KENEMY.1"), std::string(variant_size, '1')) << attempt;
    }
}

// A folder of the host on a full disk: DOSBox reports free space it makes
// up, its COPY writes what fits, and the run removes the cut-short file.
TEST(FullDisk, ACopyCutShortInAHostFolderIsRemoved)
{
    constexpr int limit_blocks = 24;  // below a variant whether a block is 512 bytes or 1 KiB
    DosFolder folder;
    folder.write("KENEMY.1", std::string(variant_size, '1'));
    folder.write("KENEMY.2", std::string(variant_size, '2'));
    folder.write("KENEMY.DAT", live_data);
    folder.write("KENEMY.BAK", old_backup);
    const std::string report
        = "Error 61  at pgm-ctr: " + std::to_string(randomizer::call_site(Flow::two, Step::drop_short_copy));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const dos_test::Outcome outcome = folder.run(DosRun { .file_size_limit_blocks = limit_blocks });
        ASSERT_TRUE(outcome.ended) << attempt;
        ASSERT_TRUE(outcome.after.has_value()) << attempt;
        const Screen& screen = *outcome.after;
        EXPECT_EQ(row_text(screen, 4), "") << attempt << ": the completion line's place";
        EXPECT_EQ(row_text(screen, 5), report) << attempt;
        for (int row = 1; row <= screen.rows; ++row) {
            EXPECT_EQ(row_text(screen, row).find("complete"), std::string::npos) << attempt << " row " << row;
        }
        EXPECT_EQ(folder.read("KENEMY.BAK"), live_data) << attempt;
        EXPECT_FALSE(folder.exists("KENEMY.DAT")) << attempt;
    }
}

}  // namespace
