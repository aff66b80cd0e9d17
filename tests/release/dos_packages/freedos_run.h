// Runs DOS commands on FreeDOS in QEMU, headless: a copy of the FreeDOS boot
// floppy is drive A:, with the commands as its AUTOEXEC.BAT and QEXIT.COM,
// which ends QEMU after them; a second floppy of its own is drive B:, with
// the files a test puts there and reads back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace freedos_test {

// Why FreeDOS cannot run here (no boot image, no QEMU, no mtools), or empty.
std::string why_freedos_cannot_run();

class FreedosMachine {
public:
    FreedosMachine();
    ~FreedosMachine();
    FreedosMachine(const FreedosMachine&) = delete;
    FreedosMachine& operator=(const FreedosMachine&) = delete;

    // Drive B: paths, such as "\\GAME\\KENEMY.DAT"; each true on success.
    [[nodiscard]] bool make_folder(const std::string& path) const;
    [[nodiscard]] bool write(const std::string& path, const std::string& contents) const;
    // The contents of a host folder, copied into a folder of drive B:.
    [[nodiscard]] bool copy_folder(const std::filesystem::path& host_folder, const std::string& path) const;
    std::optional<std::string> read(const std::string& path) const;

    // Boots FreeDOS with the lines as its AUTOEXEC.BAT; true when it ran
    // them all and reached QEXIT within the time limit.
    [[nodiscard]] bool run(const std::vector<std::string>& autoexec) const;

private:
    std::filesystem::path folder_;
};

}  // namespace freedos_test
