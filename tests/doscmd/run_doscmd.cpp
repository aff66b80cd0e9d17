#include "tests/doscmd/run_doscmd.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace doscmd_test {
namespace {

constexpr const char* doscmd_path = BUILD_BIN_DIR "/doscmd";
constexpr const char* unprivileged_prefix[] = { "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups" };
constexpr int exec_failed_status = 127;
constexpr int terminal_timeout_milliseconds = 5000;

std::vector<std::string> command_of(const std::vector<std::string>& arguments, User user)
{
    std::vector<std::string> command;
    if (user == User::nobody)
        command.assign(std::begin(unprivileged_prefix), std::end(unprivileged_prefix));
    command.push_back(doscmd_path);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

[[noreturn]] void run_child(const std::filesystem::path& folder, const std::vector<std::string>& command,
    const RunOptions& options, int input, int output)
{
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    if (chdir(folder.c_str()) != 0)
        _exit(exec_failed_status);
    const rlimit limit { options.file_size_limit, options.file_size_limit };
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    if (options.critical_descriptor) {
        setenv("DOSCMD_CRITICAL_FD", options.critical_descriptor->c_str(), 1);
    } else {
        unsetenv("DOSCMD_CRITICAL_FD");
    }
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(exec_failed_status);
}

std::string read_all(int descriptor)
{
    std::string bytes;
    char buffer[4096];
    for (ssize_t count; (count = read(descriptor, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, count);
    return bytes;
}

}  // namespace

RunResult run_doscmd(
    const std::filesystem::path& folder, const std::vector<std::string>& arguments, const RunOptions& options)
{
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const std::vector<std::string> command = command_of(arguments, options.user);
    const pid_t child = fork();
    if (child == 0)
        run_child(folder, command, options, input[0], output[1]);
    close(input[0]);
    close(output[1]);
    signal(SIGPIPE, SIG_IGN);
    if (!options.input.empty() && write(input[1], options.input.data(), options.input.size()) < 0) {
        throw std::runtime_error("write to doscmd");
    }
    close(input[1]);
    RunResult result;
    result.output = read_all(output[0]);
    close(output[0]);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return result;
}

std::string run_doscmd_on_terminal(const std::filesystem::path& folder, const std::string& input)
{
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == -1)
        throw std::runtime_error("forkpty");
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(exec_failed_status);
        execl(doscmd_path, doscmd_path, static_cast<char*>(nullptr));
        _exit(exec_failed_status);
    }
    termios settings {};
    tcgetattr(terminal, &settings);
    settings.c_lflag &= ~ECHO;  // the terminal shows only what doscmd writes
    tcsetattr(terminal, TCSANOW, &settings);
    if (write(terminal, input.data(), input.size()) < 0)
        throw std::runtime_error("write to terminal");
    std::string shown;
    pollfd waiting { terminal, POLLIN, 0 };
    char buffer[4096];
    while (poll(&waiting, 1, terminal_timeout_milliseconds) == 1) {
        const ssize_t count = read(terminal, buffer, sizeof buffer);
        if (count <= 0)
            break;  // EIO once doscmd has ended and closed its side
        shown.append(buffer, count);
    }
    close(terminal);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return shown;
}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "doscmd-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TemporaryFolder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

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
        entries[name] = entry.is_directory() ? "<folder>" : read(name);
    }
    return entries;
}

}  // namespace doscmd_test
