// The game's floppy: a 1.44 MB FAT image made from a test's folder with
// mkfs.vfat and mtools, and read back into it after the run.
#include "tests/dos/floppy_image.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace dos_test {

namespace fs = std::filesystem;

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

bool tool(const fs::path& work, const std::string& command)
{
    // The log is opened for appending, so the output of successive steps collects in it; 2>&1
    // comes after that redirection so that error messages land there too.
    std::string line
        = "MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1 " + command + " >>" + quoted((work / "TOOLS.LOG").string()) + " 2>&1";
    return std::system(line.c_str()) == 0;
}

std::string mtools(const std::string& program)
{
    // Already quoted, so callers append options and arguments after it and must not quote the
    // result again.
    return quoted(std::string(MTOOLS_DIR) + "/" + program);
}

std::optional<std::string> read_file(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // A file that cannot be opened gives nothing, whereas an empty one gives an empty string.
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace {

// The free bytes mdir reports for the image, or nothing.
std::optional<uint32_t> free_bytes(const fs::path& work, const std::string& image)
{
    fs::path listing = work / "FREE.TXT";
    // Not run through tool(), which would send the listing to the log. The status is ignored:
    // without a listing the search below finds no text and returns nothing.
    std::system((
        "MTOOLS_SKIP_CHECK=1 " + mtools("mdir") + " -i " + image + " ::/ >" + quoted(listing.string()) + " 2>/dev/null")
                    .c_str());
    std::string text = read_file(listing).value_or("");
    std::size_t end = text.find(" bytes free");
    if (end == std::string::npos) {
        return std::nullopt;
    }
    // Digits are gathered from the whole line before the match, so a number grouped as "1 457 664"
    // becomes 1457664.
    std::size_t start = text.rfind('\n', end);
    std::string digits;
    for (std::size_t at = start == std::string::npos ? 0 : start + 1; at < end; ++at) {
        if (text[at] >= '0' && text[at] <= '9') {
            digits += text[at];
        }
    }
    return digits.empty() ? std::nullopt : std::optional<uint32_t>(std::stoul(digits));
}

// FILLER.BIN takes all but wanted bytes, in whole 512-byte clusters.
bool fill_game_floppy(const fs::path& work, const std::string& image, uint32_t wanted)
{
    constexpr uint32_t cluster = 512;
    std::optional<uint32_t> free = free_bytes(work, image);
    // Must precede the subtraction below, which is unsigned and would wrap.
    if (!free || *free < wanted) {
        return false;
    }
    fs::path filler = work / "FILLER.BIN";
    // Rounded up, so that at most wanted bytes remain: with 1457664 free and 1000 wanted, 1456664
    // becomes 2846 clusters or 1457152 bytes, leaving 512. The temporary stream closes at the end
    // of this statement, before mcopy reads the file.
    std::ofstream(filler, std::ios::binary) << std::string((*free - wanted + cluster - 1) / cluster * cluster, 'f');
    return tool(work, mtools("mcopy") + " -i " + image + " " + quoted(filler.string()) + " ::/");
}

}  // namespace

bool make_game_floppy(const fs::path& image_file, const DosFolder& folder, const DosRun& run)
{
    fs::path work = image_file.parent_path();
    std::string image = quoted(image_file.string());
    if (!tool(work, std::string(MKFS_VFAT) + " -C " + image + " 1440")) {
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        if (!tool(work, mtools("mcopy") + " -s -i " + image + " " + quoted(entry.path().string()) + " ::/")) {
            return false;
        }
    }
    // Comes after the folder's files, since the filler is sized by the space they leave.
    if (run.free_bytes && !fill_game_floppy(work, image, *run.free_bytes)) {
        return false;
    }
    for (const std::string& name : run.read_only) {
        if (!tool(work, mtools("mattrib") + " -i " + image + " +r " + quoted("::/" + name))) {
            return false;
        }
    }
    for (const std::string& name : run.hidden) {
        if (!tool(work, mtools("mattrib") + " -i " + image + " +h " + quoted("::/" + name))) {
            return false;
        }
    }
    return !run.volume_label || tool(work, mtools("mlabel") + " -i " + image + " " + quoted("::" + *run.volume_label));
}

void read_game_floppy(const fs::path& image_file, const DosFolder& folder, Outcome& outcome)
{
    fs::path work = image_file.parent_path();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        // Emptied first, so that a file the program deleted on the floppy disappears here too.
        fs::remove_all(entry.path());
    }
    std::string image = quoted(image_file.string());
    // Brings back everything in the root, FILLER.BIN included if the floppy was filled.
    tool(work, mtools("mcopy") + " -s -n -i " + image + " '::/*' " + quoted(folder.path().string()));
    fs::path listing = work / "ATTRIBUTES.TXT";
    std::system(("MTOOLS_SKIP_CHECK=1 " + mtools("mattrib") + " -i " + image + " '::/*' >" + quoted(listing.string())
        + " 2>/dev/null")
                    .c_str());
    std::istringstream lines(read_file(listing).value_or(""));
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t name_at = line.find("::/");
        // Only the part before the path is searched, so the R in a name such as README.TXT does
        // not count as the attribute.
        if (name_at != std::string::npos && line.substr(0, name_at).find('R') != std::string::npos) {
            outcome.read_only_after.insert(line.substr(name_at + 3));
        }
    }
}

}  // namespace dos_test
