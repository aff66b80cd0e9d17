// The FreeDOS package: it holds its files where FreeDOS's package tools
// look for them, describes itself in APPINFO\KESKRAND.LSM with the fields
// they read, and once installed on FreeDOS (unpacked into \FDOS of a second
// disk, with \FDOS\BIN on the PATH) its RANDOMIZ rotates the data of a game
// folder there. FreeDOS runs in QEMU from the boot floppy that
// RANDOMIZER_FREEDOS_IMAGE names; QEXIT.COM ends QEMU after the run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string old_live_file = "the live data before the run\r\n";
constexpr int freedos_time_limit_seconds = 60;
// isa-debug-exit ends QEMU with 2n+1 for the byte n written; QEXIT writes 0.
constexpr int qemu_ended_by_qexit = 1;

std::string variant_contents(int variant)
{
    return "prepared variant " + std::to_string(variant) + "\r\n";
}

// The exit status of a shell command, or -1 when it did not end normally.
int run(const std::string& command)
{
    int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a shell command writes to standard output.
std::string output_of(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, count);
        }
        pclose(pipe);
    }
    return output;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string member(const std::string& name)
{
    return output_of(UNZIP_EXECUTABLE " -p " FREEDOS_ZIP " " + name);
}

std::string file_contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "randomizer-freedos-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(FreedosPackage, HoldsItsFilesWhereFreedosLooksForThem)
{
    std::vector<std::string> expected = { "APPINFO/KESKRAND.LSM", "BIN/RANDOMIZ.COM", "DOC/KESKRAND/CHANGES.TXT",
        "DOC/KESKRAND/LICENSE.TXT", "DOC/KESKRAND/README.TXT", "SOURCE/KESKRAND/SOURCES.ZIP" };
    EXPECT_EQ(lines_of(output_of(UNZIP_EXECUTABLE " -Z1 " FREEDOS_ZIP " | sort")), expected);
    EXPECT_EQ(member("BIN/RANDOMIZ.COM"), file_contents(fs::path(DOS_PROGRAM_DIR) / "RANDOMIZ.COM"));

    ScratchFolder scratch;
    fs::path sources = scratch.path() / "SOURCES.ZIP";
    ASSERT_EQ(run(UNZIP_EXECUTABLE " -p " FREEDOS_ZIP " SOURCE/KESKRAND/SOURCES.ZIP >" + sources.string()), 0);
    std::vector<std::string> source_files = lines_of(output_of(UNZIP_EXECUTABLE " -Z1 " + sources.string()));
    for (const char* file : { "CMakeLists.txt", "LICENSE", "platform/dos/main.cpp", "dist/freedos/KESKRAND.LSM" }) {
        EXPECT_NE(std::find(source_files.begin(), source_files.end(), file), source_files.end())
            << "SOURCES.ZIP lacks " << file;
    }
}

TEST(FreedosPackage, DescribesItselfInItsLsm)
{
    std::string text = member("APPINFO/KESKRAND.LSM");
    ASSERT_FALSE(text.empty()) << "the package holds no APPINFO/KESKRAND.LSM";
    std::vector<std::string> lines = lines_of(text);
    for (const std::string& line : lines) {
        ASSERT_TRUE(!line.empty() && line.back() == '\r') << "a line without CR LF: " << line;
    }
    EXPECT_EQ(lines.front(), "Begin3\r");
    EXPECT_EQ(lines.back(), "End\r");

    std::map<std::string, std::string> fields;
    std::regex field("([A-Za-z-]+): *(.*)\r");
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_match(line, match, field)) {
            fields[match[1]] = match[2];
        }
    }
    for (const char* name : { "Title", "Version", "Entered-date", "Description", "Keywords", "Author", "Maintained-by",
             "Primary-site", "Platforms", "Copying-policy" }) {
        EXPECT_FALSE(fields[name].empty()) << "the LSM has no " << name;
    }
    EXPECT_EQ(fields["Version"], PROJECT_VERSION);
    EXPECT_TRUE(std::regex_match(fields["Entered-date"], std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")))
        << "Entered-date is " << fields["Entered-date"];
}

TEST(FreedosPackage, RotatesTheDataOnceInstalledOnFreedos)
{
    if (!fs::exists(FREEDOS_IMAGE)) {
        GTEST_SKIP() << "the FreeDOS boot image " FREEDOS_IMAGE " is absent: point RANDOMIZER_FREEDOS_IMAGE at one";
    }
    if (std::string(QEMU_EXECUTABLE).empty() || std::string(MTOOLS_MCOPY).empty() || std::string(MTOOLS_MMD).empty()
        || std::string(MKFS_VFAT_EXECUTABLE).empty()) {
        GTEST_SKIP() << "qemu-system-i386, mtools or mkfs.vfat is missing";
    }
    ScratchFolder scratch;
    const fs::path& at = scratch.path();
    std::string mtools = "MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1 ";
    std::string boot = (at / "A.IMG").string();
    std::string disk = (at / "B.IMG").string();

    fs::copy_file(FREEDOS_IMAGE, boot);
    std::ofstream(at / "AUTOEXEC.BAT", std::ios::binary) << "@ECHO OFF\r\n"
                                                            "PATH B:\\FDOS\\BIN\r\n"
                                                            "B:\r\n"
                                                            "CD \\GAME\r\n"
                                                            "RANDOMIZ 4\r\n"
                                                            "A:\\QEXIT\r\n";
    ASSERT_EQ(
        run(mtools + MTOOLS_MCOPY " -o -i " + boot + " " + (at / "AUTOEXEC.BAT").string() + " " + QEXIT_COM + " ::/"),
        0);

    fs::create_directories(at / "PACKAGE");
    fs::create_directories(at / "GAME");
    for (int variant = 1; variant <= 4; ++variant) {
        std::ofstream(at / "GAME" / ("KENEMY." + std::to_string(variant)), std::ios::binary)
            << variant_contents(variant);
    }
    std::ofstream(at / "GAME" / "KENEMY.DAT", std::ios::binary) << old_live_file;
    ASSERT_EQ(run(UNZIP_EXECUTABLE " -q " FREEDOS_ZIP " -d " + (at / "PACKAGE").string()), 0);
    ASSERT_EQ(run(MKFS_VFAT_EXECUTABLE " -C " + disk + " 1440 >/dev/null"), 0);
    ASSERT_EQ(run(mtools + MTOOLS_MMD " -i " + disk + " ::/FDOS"), 0);
    ASSERT_EQ(run(mtools + MTOOLS_MCOPY " -s -i " + disk + " " + (at / "PACKAGE").string() + "/* ::/FDOS/"), 0);
    ASSERT_EQ(run(mtools + MTOOLS_MCOPY " -s -i " + disk + " " + (at / "GAME").string() + " ::/"), 0);

    std::string qemu = "timeout " + std::to_string(freedos_time_limit_seconds)
        + " " QEMU_EXECUTABLE " -cpu 486 -m 16 -display none -vga std -nic none"
          " -device isa-debug-exit,iobase=0xf4,iosize=0x04 -boot a"
          " -drive file="
        + boot + ",format=raw,if=floppy,index=0 -drive file=" + disk + ",format=raw,if=floppy,index=1 >"
        + (at / "QEMU.LOG").string() + " 2>&1";
    ASSERT_EQ(run(qemu), qemu_ended_by_qexit) << "FreeDOS did not reach QEXIT within the time limit";

    auto read_back = [&](const std::string& name) {
        return output_of(mtools + MTOOLS_MCOPY " -i " + disk + " ::/GAME/" + name + " - 2>/dev/null");
    };
    EXPECT_EQ(read_back("KENEMY.BAK"), old_live_file);
    std::string live = read_back("KENEMY.DAT");
    EXPECT_TRUE(live == variant_contents(1) || live == variant_contents(2) || live == variant_contents(3)
        || live == variant_contents(4))
        << "KENEMY.DAT holds " << live;
}

}  // namespace
