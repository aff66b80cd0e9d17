// A folder of its own under Windows's temporary folder, removed at the end,
// for the Windows back-end's tests on real files.
#pragma once

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace windows_test {

class ScratchFolder {
public:
    ScratchFolder()
        : folder_(std::filesystem::temp_directory_path()
            / ("randomizer-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++)))
    {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }
    // The folder's path, or a name in it, as the core spells it.
    std::string spelled(const std::string& name = "") const { return (folder_ / name).string(); }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    std::optional<std::string> read(const std::string& name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        if (!in || std::filesystem::is_directory(folder_ / name)) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static inline int counter = 0;
    std::filesystem::path folder_;
};

}  // namespace windows_test
