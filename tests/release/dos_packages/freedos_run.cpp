/*
 * Boots a copy of the FreeDOS floppy image in QEMU, with a second floppy for the test's files, and
 * moves files in and out of the images with mtools on the host. Both images and the scratch files
 * sit in one temporary folder that lasts as long as the machine object. Files go onto B.IMG first,
 * run() then blocks until QEMU ends, and read() fetches what DOS left there. Setup failures throw;
 * later ones come back as false or nullopt.
 */
#include "tests/release/dos_packages/freedos_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace freedos_test {

namespace fs = std::filesystem;

namespace {

constexpr int time_limit_seconds = 60;
// isa-debug-exit ends QEMU with 2n+1 for the byte n written; QEXIT writes 0.
constexpr int ended_by_qexit = 1;
// mtools on plain image files, with 8.3 names only.
const std::string mtools = "MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1 ";

// The exit status of a shell command, or -1 when it did not end normally.
int shell(const std::string& command)
{
    int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// mtools writes paths with forward slashes; DOS with backslashes.
std::string on_drive_b(const std::string& dos_path)
{
    // "::" names the image given with -i, so \GAME\KENEMY.DAT becomes ::/GAME/KENEMY.DAT.
    std::string path = "::" + dos_path;
    for (char& character : path) {
        if (character == '\\') {
            character = '/';
        }
    }
    return path;
}

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

}  // namespace

std::string why_freedos_cannot_run()
{
    if (!fs::exists(FREEDOS_IMAGE)) {
        return "the FreeDOS boot image " FREEDOS_IMAGE " is absent: point RANDOMIZER_FREEDOS_IMAGE at one";
    }
    for (const char* tool : { QEMU_EXECUTABLE, MTOOLS_MCOPY, MTOOLS_MMD, MKFS_VFAT_EXECUTABLE }) {
        // An empty path stands for a tool that was not found.
        if (std::string(tool).empty()) {
            return "qemu-system-i386, mtools or mkfs.vfat is missing (Debian: qemu-system-x86 mtools dosfstools)";
        }
    }
    return "";
}

FreedosMachine::FreedosMachine()
{
    // mkdtemp replaces the X's in place, so the pattern must be a writable string.
    std::string pattern = (fs::temp_directory_path() / "randomizer-freedos-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder_ = pattern;
    fs::copy_file(FREEDOS_IMAGE, folder_ / "A.IMG");
    // -C creates the image file, with 1440 blocks of 1024 bytes.
    if (shell(MKFS_VFAT_EXECUTABLE " -C " + quoted(folder_ / "B.IMG") + " 1440 >/dev/null") != 0) {
        throw std::runtime_error("mkfs.vfat cannot make the second floppy");
    }
}

FreedosMachine::~FreedosMachine()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

bool FreedosMachine::make_folder(const std::string& path) const
{
    return shell(mtools + MTOOLS_MMD " -i " + quoted(folder_ / "B.IMG") + " " + on_drive_b(path)) == 0;
}

bool FreedosMachine::write(const std::string& path, const std::string& contents) const
{
    fs::path file = folder_ / "WRITTEN";
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before
    // mcopy reads them.
    std::ofstream(file, std::ios::binary) << contents;
    return shell(mtools + MTOOLS_MCOPY " -o -i " + quoted(folder_ / "B.IMG") + " " + quoted(file) + " "
               + on_drive_b(path))
        == 0;
}

bool FreedosMachine::copy_folder(const fs::path& host_folder, const std::string& path) const
{
    return shell(mtools + MTOOLS_MCOPY " -s -i " + quoted(folder_ / "B.IMG") + " " + quoted(host_folder) + "/* "
               + on_drive_b(path) + "/")
        == 0;
}

std::optional<std::string> FreedosMachine::read(const std::string& path) const
{
    fs::path file = folder_ / "READ";
    // Without this, mcopy would find the file of an earlier read in its way.
    fs::remove(file);
    if (shell(mtools + MTOOLS_MCOPY " -i " + quoted(folder_ / "B.IMG") + " " + on_drive_b(path) + " " + quoted(file)
            + " 2>/dev/null")
        != 0) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool FreedosMachine::run(const std::vector<std::string>& autoexec) const
{
    std::string lines = "@ECHO OFF\r\n";
    for (const std::string& line : autoexec) {
        lines += line + "\r\n";
    }
    // The full path works whatever drive or folder the lines changed to. A batch file among them
    // needs CALL, or control never returns here.
    lines += "A:\\QEXIT\r\n";
    std::ofstream(folder_ / "AUTOEXEC.BAT", std::ios::binary) << lines;
    if (shell(mtools + MTOOLS_MCOPY " -o -i " + quoted(folder_ / "A.IMG") + " " + quoted(folder_ / "AUTOEXEC.BAT") + " "
            + QEXIT_COM " ::/")
        != 0) {
        return false;
    }
    std::string qemu = "timeout " + std::to_string(time_limit_seconds)
        + " " QEMU_EXECUTABLE " -cpu 486 -m 16 -display none -vga std -nic none"
          " -device isa-debug-exit,iobase=0xf4,iosize=0x04 -boot a -drive file="
        + (folder_ / "A.IMG").string() + ",format=raw,if=floppy,index=0 -drive file=" + (folder_ / "B.IMG").string()
        + ",format=raw,if=floppy,index=1 >" + quoted(folder_ / "QEMU.LOG") + " 2>&1";
    // When the limit expires, timeout returns 124, which counts as failure.
    return shell(qemu) == ended_by_qexit;
}

}  // namespace freedos_test
