// Runs build/bin/doscmd as a real process in a folder of the test's own.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace doscmd_test {

enum class User { caller, nobody };

struct RunOptions {
    std::string input;                       // standard input of the run
    rlim_t file_size_limit = RLIM_INFINITY;  // RLIMIT_FSIZE, SIGXFSZ ignored
    User user = User::caller;
    std::optional<std::string> critical_descriptor;  // DOSCMD_CRITICAL_FD, unset when empty
};

struct RunResult {
    int status = -1;
    std::string output;
};

RunResult run_doscmd(
    const std::filesystem::path& folder, const std::vector<std::string>& arguments, const RunOptions& options = {});

// Runs doscmd with a terminal as its standard input and output, types input
// into it and returns what doscmd wrote there (the terminal does not echo).
std::string run_doscmd_on_terminal(const std::filesystem::path& folder, const std::string& input);

// A fresh folder under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    // Every entry of the folder with its content.
    std::map<std::string, std::string> contents() const;

private:
    std::filesystem::path path_;
};

}  // namespace doscmd_test
