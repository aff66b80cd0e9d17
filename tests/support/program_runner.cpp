/*
 * Runs a program as a child process with its input and output on pipes, and gives tests the
 * folders and text helpers they need around such a run. A run goes through fixed stages: spawn,
 * close the child's pipe ends, send the input, read until the output ends, then wait for the exit
 * status. A ScratchFolder usually lends itself as the working folder, and its files can be
 * compared afterwards.
 */
#include "tests/support/program_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace test_support {

namespace {

// The result points into the strings themselves, so they must outlive it and stay unchanged. The
// null at the end is how posix_spawn finds the end of both lists.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

std::string read_all(int fd)
{
    std::string output;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means that every write end is closed. An error other than an interrupted call also
        // ends the loop, keeping what was read so far.
        if (got <= 0) {
            break;
        }
        output.append(buffer, static_cast<size_t>(got));
    }
    return output;
}

}  // namespace

ProgramResult run_program(const ProgramRun& run)
{
    int output_pipe[2];
    int input_pipe[2];
    // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 lose
    // the flag and stay open. Otherwise the child would hold the write end of its own input and
    // never see it end.
    if (pipe2(output_pipe, O_CLOEXEC) != 0 || pipe2(input_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input_pipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output_pipe[1], STDOUT_FILENO);
    // Both streams share one pipe, which keeps their writes in the order they were made.
    posix_spawn_file_actions_adddup2(&actions, output_pipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, run.folder.c_str());

    // A copy, because posix_spawn takes pointers to non-const characters and run is const.
    std::vector<std::string> argv = run.argv;
    std::vector<std::string> environment;
    for (const auto& [name, value] : run.environment) {
        environment.push_back(name + "=" + value);
    }
    std::vector<char*> argv_pointers = pointers(argv);
    std::vector<char*> environment_pointers = pointers(environment);

    pid_t child = 0;
    int spawn_error
        = posix_spawn(&child, argv[0].c_str(), &actions, nullptr, argv_pointers.data(), environment_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // Were this write end left open here, read_all would wait forever for the end of the output.
    close(output_pipe[1]);
    close(input_pipe[0]);
    if (spawn_error != 0) {
        close(output_pipe[0]);
        close(input_pipe[1]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    if (!run.input.empty()) {
        (void)!write(input_pipe[1], run.input.data(), run.input.size());
    }
    // This gives the child its end of input, even when there was none to send.
    close(input_pipe[1]);

    ProgramResult result;
    // Read before waiting: a child that fills the pipe blocks until someone reads, so waiting
    // first could hang both.
    result.output = read_all(output_pipe[0]);
    close(output_pipe[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // A child ended by a signal keeps exit_status at -1, and one that exited keeps signal at 0.
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

std::string shell_output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, got);
        }
        ::pclose(pipe);
    }
    return text;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line end adds no empty line, but blank lines inside the text are kept.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "randomizer-test-XXXXXX").string();
    // mkdtemp creates the folder and replaces the six X's in place, so pattern then holds the real
    // name.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    folder = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // With an error code remove_all reports a failed removal there instead of throwing, which in a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + name);
    }
}

std::optional<std::string> ScratchFolder::read(const std::string& name) const
{
    std::ifstream file(folder / name, std::ios::binary);
    // A file that cannot be opened gives nullopt, while an empty one gives an empty string.
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> ScratchFolder::names() const
{
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        result.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order, so sorting makes the list comparable.
    std::sort(result.begin(), result.end());
    return result;
}

void write_game_folder(const ScratchFolder& folder, std::string (*variant_bytes)(int))
{
    for (int variant = 1; variant <= 4; ++variant) {
        folder.write("kenemy." + std::to_string(variant), variant_bytes(variant));
    }
    folder.write("kenemy.dat", "live data");
    folder.write("kenemy.bak", "old backup");
}

}  // namespace test_support
