/*
 * Runs doscmd as a child process in a chosen folder and reports what it wrote and how it ended.
 * The input, the output pipe and the faults are made before the fork; the child then sets its
 * limits, signals and environment and takes on the faults just before it becomes doscmd. Meanwhile
 * the parent reads the output, answers the watched calls and then waits for the end, all against
 * one deadline. A second, simpler way runs doscmd on a pseudoterminal without options and returns
 * only what it showed. The temporary folder gives tests a place to fill, and a listing to compare
 * afterwards.
 */
#include "tests/doscmd/run_doscmd.h"

#include "contracts/critical_channel.h"
#include "tests/doscmd/faults.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace doscmd_test {
namespace {

constexpr const char* doscmd_path = BUILD_BIN_DIR "/doscmd";
constexpr const char* unprivileged_prefix[] = { "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups" };
// Also the status when a step before the exec fails, so a test sees 127 for a failed chdir or a
// refused filter too.
constexpr int exec_failed_status = 127;
// Limits each wait for more output, not the whole run.
constexpr int terminal_timeout_milliseconds = 5000;
constexpr std::chrono::milliseconds run_timeout { 10000 };
constexpr rlim_t no_core_file = 0;

// For User::nobody the command starts with setpriv, which changes the user and group and then
// executes the rest of the line.
std::vector<std::string> command_of(const std::vector<std::string>& arguments, User user)
{
    std::vector<std::string> command;
    if (user == User::nobody) {
        command.assign(std::begin(unprivileged_prefix), std::end(unprivileged_prefix));
    }
    command.push_back(doscmd_path);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

void set_limit(int resource, rlim_t value)
{
    // The soft and the hard limit are the same, so an unprivileged doscmd cannot raise it again.
    const rlimit limit { value, value };
    setrlimit(resource, &limit);
}

// Every ending signal at its default but the ignored ones, none held back,
// whatever the test program itself does with them.
void set_signals(const std::vector<int>& ignored)
{
    for (const int signal_number : ending_signals) {
        signal(signal_number, SIG_DFL);
    }
    for (const int signal_number : ignored) {
        signal(signal_number, SIG_IGN);
    }
    // The signal mask survives both fork and exec, so a signal blocked in the test program would
    // otherwise stay blocked in doscmd.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void run_child(const std::filesystem::path& folder, const std::vector<std::string>& command,
    const RunOptions& options, const Faults& faults, int input, int output)
{
    // The copies made by dup2 lose the close-on-exec flag, so handles 0 and 1 stay open in doscmd
    // while the originals close at the exec.
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    if (chdir(folder.c_str()) != 0) {
        // _exit skips the exit handlers and the stdio buffers that the fork copied from the test
        // program.
        _exit(exec_failed_status);
    }
    set_limit(RLIMIT_FSIZE, options.file_size_limit);
    set_limit(RLIMIT_AS, options.memory_limit);
    set_limit(RLIMIT_CORE, no_core_file);
    set_signals(options.ignored_signals);
    if (options.critical_descriptor) {
        setenv(critical_channel::variable_name, options.critical_descriptor->c_str(), 1);
    } else {
        // The child inherits the test's environment, so an option that is not given has to remove
        // the variable.
        unsetenv(critical_channel::variable_name);
    }
    if (options.one_spelling) {
        setenv(critical_channel::one_spelling_variable_name, options.one_spelling->c_str(), 1);
    } else {
        unsetenv(critical_channel::one_spelling_variable_name);
    }
    if (!faults.take_on_in_child()) {
        _exit(exec_failed_status);
    }
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    // Closed last, because a descriptor opened after this would take the lowest free number and
    // fill the gap again.
    for (const int handle : options.closed_handles) {
        close(handle);
    }
    // A name without a slash, such as setpriv, is looked up in PATH. The call returns only when it
    // fails.
    execvp(argv[0], argv.data());
    _exit(exec_failed_status);
}

// Standard input as a file of its own, so that writing it never waits for doscmd.
int input_file(const std::string& input)
{
    const int file = memfd_create("doscmd-input", MFD_CLOEXEC);
    // Writing leaves the offset at the end, and the child shares it, so without the seek doscmd
    // would read an empty input.
    if (file == -1 || write(file, input.data(), input.size()) != static_cast<ssize_t>(input.size())
        || lseek(file, 0, SEEK_SET) != 0) {
        throw std::runtime_error("doscmd input");
    }
    return file;
}

// Reads until doscmd closes its output or the time is up, and answers each
// call of doscmd that the faults watch meanwhile.
std::string read_until_end(int descriptor, pid_t child, Faults& faults, std::chrono::steady_clock::time_point deadline)
{
    std::string bytes;
    char buffer[4096];
    // With no watched calls the second descriptor is -1, which poll skips and reports with no
    // events.
    pollfd waiting[] = { { descriptor, POLLIN, 0 }, { faults.call_listener(), POLLIN, 0 } };
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // When the time is up the bytes read so far are returned, and ending_of, given the same
        // deadline, kills the child.
        if (left.count() <= 0 || poll(waiting, std::size(waiting), static_cast<int>(left.count())) <= 0) {
            return bytes;
        }
        // doscmd is held inside the watched call until it is answered, so no more output may come
        // before this.
        if ((waiting[1].revents & POLLIN) != 0) {
            faults.answer_call(child);
        }
        // Tests for any event, not just POLLIN: a closed pipe may report POLLHUP alone, and the
        // read below then returns 0 and ends the loop.
        if (waiting[0].revents == 0) {
            continue;
        }
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count <= 0) {
            return bytes;
        }
        bytes.append(buffer, count);
    }
}

// Waits for the child's end without reaping it.
RunResult unreaped_ending_of(pid_t child, std::chrono::steady_clock::time_point deadline)
{
    // Starts zeroed, because waitid with WNOHANG succeeds while the child still runs, and si_pid
    // staying 0 is what tells that case apart.
    siginfo_t ending {};
    while (waitid(P_PID, static_cast<id_t>(child), &ending, WEXITED | WNOHANG | WNOWAIT) == 0 && ending.si_pid == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
        }
        usleep(1000);
    }
    RunResult result;
    result.unreaped = child;
    // si_status holds the exit status after a normal exit, otherwise the number of the signal.
    if (ending.si_code == CLD_EXITED) {
        result.status = ending.si_status;
    } else {
        result.signal = ending.si_status;
    }
    return result;
}

RunResult ending_of(pid_t child, std::chrono::steady_clock::time_point deadline, Reaping reaping)
{
    if (reaping == Reaping::left_to_caller) {
        return unreaped_ending_of(child, deadline);
    }
    int wait_status = 0;
    while (waitpid(child, &wait_status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // SIGKILL cannot be caught, so the blocking wait that follows ends; a run out of time
            // normally shows up as signal SIGKILL in the result.
            kill(child, SIGKILL);
            waitpid(child, &wait_status, 0);
            break;
        }
        usleep(1000);
    }
    RunResult result;
    if (WIFEXITED(wait_status)) {
        result.status = WEXITSTATUS(wait_status);
    }
    if (WIFSIGNALED(wait_status)) {
        result.signal = WTERMSIG(wait_status);
    }
    return result;
}

}  // namespace

RunResult run_doscmd(
    const std::filesystem::path& folder, const std::vector<std::string>& arguments, const RunOptions& options)
{
    const int input = input_file(options.input);
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    const std::vector<std::string> command = command_of(arguments, options.user);
    // Reading and waiting share this limit: if reading takes 4 of the 10 seconds, 6 are left for
    // the end.
    const auto deadline = std::chrono::steady_clock::now() + run_timeout;
    Faults faults(options);
    const pid_t child = fork();
    if (child == 0) {
        run_child(folder, command, options, faults, input, output[1]);
    }
    close(input);
    // While the parent held this writing end, the pipe would never report its end.
    close(output[1]);
    // Read before waiting for the end, since doscmd would block on a full pipe.
    const std::string shown = read_until_end(output[0], child, faults, deadline);
    close(output[0]);
    RunResult result = ending_of(child, deadline, options.reaping);
    result.output = shown;
    return result;
}

// The child gets the terminal as its standard input, output and error. Reading stops when doscmd
// has closed its side or has been silent for 5 seconds.
std::string run_doscmd_on_terminal(const std::filesystem::path& folder, const std::string& input)
{
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == -1) {
        throw std::runtime_error("forkpty");
    }
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) {
            _exit(exec_failed_status);
        }
        execl(doscmd_path, doscmd_path, static_cast<char*>(nullptr));
        _exit(exec_failed_status);
    }
    termios settings {};
    tcgetattr(terminal, &settings);
    settings.c_lflag &= ~ECHO;  // the terminal shows only what doscmd writes
    tcsetattr(terminal, TCSANOW, &settings);
    if (write(terminal, input.data(), input.size()) < 0) {
        throw std::runtime_error("write to terminal");
    }
    std::string shown;
    pollfd waiting { terminal, POLLIN, 0 };
    char buffer[4096];
    while (poll(&waiting, 1, terminal_timeout_milliseconds) == 1) {
        const ssize_t count = read(terminal, buffer, sizeof buffer);
        if (count <= 0) {
            break;  // EIO once doscmd has ended and closed its side
        }
        shown.append(buffer, count);
    }
    close(terminal);
    // A child that has already ended keeps its process number until waitpid reaps it, so the
    // signal cannot reach another process.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return shown;
}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "doscmd-test-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's, so the pattern must be a string it can
    // change.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // The overload with an error code reports a failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TemporaryFolder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string TemporaryFolder::read(const std::string& name) const
{
    std::ifstream file(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::map<std::string, std::string> TemporaryFolder::contents() const
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        const std::string name = entry.path().filename().string();
        // Links are tested first because is_directory follows them: a link to a folder would
        // otherwise be listed as a folder.
        if (entry.is_symlink()) {
            entries[name] = "<link to " + std::filesystem::read_symlink(entry.path()).string() + ">";
        } else if (entry.is_directory()) {
            entries[name] = "<folder>";
        } else {
            entries[name] = entry.is_regular_file() ? read(name) : "<special>";
        }
    }
    return entries;
}

}  // namespace doscmd_test
