// Runs build/bin/doscmd as a real process in a folder of the test's own.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace doscmd_test {

enum class User { caller, nobody };

// The signals that end doscmd, and after which it leaves no temporary file.
inline constexpr int ending_signals[] = { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ };

// How renames go: as the file system does them, or (through the faults of
// faults.h) as on a file system that offers no RENAME_NOREPLACE (EINVAL) but
// hard links (ntfs-3g, NFS), or neither (hard links refused with EPERM).
enum class Renames { native, without_exclusive_rename, without_links };

// The call of doscmd at which the test sends it a signal (faults.h).
enum class SignalledCall { fsync, unlink, rename };

// Whether the file system offers unnamed files (O_TMPFILE) as Linux's own
// do, or (through the faults of faults.h) refuses them with EOPNOTSUPP, as
// many FUSE and network file systems do.
enum class UnnamedFiles { offered, missing };

// Whether doscmd may list folders, or (through the faults of faults.h) is
// killed by SIGSYS at its first listing.
enum class Listings { allowed, forbidden };

// Whether the test waits for doscmd's end and reaps it, or only waits and
// leaves it a zombie, for the caller to reap.
enum class Reaping { at_end, left_to_caller };

struct RunOptions {
    std::string input;                             // standard input of the run
    rlim_t file_size_limit = 64 * 1024 * 1024;     // RLIMIT_FSIZE, so that a runaway copy cannot fill the disk
    rlim_t memory_limit = RLIM_INFINITY;           // RLIMIT_AS
    std::vector<int> ignored_signals { SIGXFSZ };  // ignored at the start; the other ending signals at their default
    std::vector<int> closed_handles;               // of standard input, output and error, closed at the start
    User user = User::caller;
    std::optional<std::string> critical_descriptor;  // DOSCMD_CRITICAL_FD, unset when empty
    std::optional<std::string> one_spelling;         // DOSCMD_ONE_SPELLING, unset when empty
    Renames renames = Renames::native;
    UnnamedFiles unnamed_files = UnnamedFiles::offered;
    int signal_at_call = 0;  // through faults.h: a signal sent to doscmd each time it makes signalled_call
    SignalledCall signalled_call = SignalledCall::fsync;
    std::function<void()> at_call;  // when set, called at signalled_call too, before any signal
    Reaping reaping = Reaping::at_end;
    Listings listings = Listings::allowed;
    // When not empty, through faults.h: the file whose reads go as from a file
    // such as /proc/kmsg, waiting for ever, or failing with EAGAIN where the
    // file is open without waiting; other files are read as ever.
    std::filesystem::path waiting_file;
};

struct RunResult {
    int status = -1;  // the exit status; -1 when doscmd did not exit
    int signal = 0;   // the signal that ended doscmd (SIGKILL when it ran out of time); 0 when it exited
    std::string output;
    pid_t unreaped = 0;  // with Reaping::left_to_caller: doscmd, ended but not reaped
};

// Runs doscmd and waits for it to end, at most a few seconds: then it is killed.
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
