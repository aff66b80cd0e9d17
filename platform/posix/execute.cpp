// Running a child program and waiting for it, and the critical-error channel.
//
// The channel carries the critical errors that a DOS-style command
// interpreter meets while it runs, since no INT 24h can reach this process
// from another one. Before each child starts, the parent makes a pipe and
// puts the number of its write end into the child's environment as
// DOSCMD_CRITICAL_FD=<descriptor>; that descriptor and the folder's lock
// (folder_lock.cpp) are the only ones the parent hands on (every other one
// of its own is close-on-exec). The
// interpreter writes one byte per critical error, holding the DOS code 0-15
// in it, where DOS would have called vector 24h. The parent closes its copy
// of the write end at once, reads until the child itself has ended (not
// until the end of the pipe: a process the child leaves behind may hold the
// write end for as long as it lives), and then delivers each byte in order
// as INT 24h would. A program that knows nothing of the channel simply
// never writes. Beside it, DOSCMD_ONE_SPELLING names the names that the
// run's checks found in no other spelling (look_ups.h): the interpreter may
// take them as written when they are missing.
#include "platform/posix/execute.h"

#include "contracts/argument_block.h"
#include "contracts/critical_channel.h"
#include "platform/hosted/dos.h"
#include "platform/hosted/dos_errors.h"
#include "platform/hosted/system_upcalls.h"
#include "platform/posix/linux_calls.h"
#include "platform/posix/look_ups.h"
#include "platform/posix/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace host {
namespace {

// How often the wait looks at the child where no descriptor tells its end.
constexpr int look_interval_milliseconds = 20;

// What the child is sent when this process ends before it (killed with
// SIGKILL, which no handler sees): the signal that an ending signal of this
// process's own would have passed on, so that the interpreter ends as it
// would then, and the folder's lock, which it holds too, with it.
constexpr int parent_ended_signal = SIGTERM;

bool folder_exists(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder that path names its file in, "." for a bare name.
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

CommandOutcome last_outcome = CommandOutcome::none_run;
std::optional<int> last_exit_status;

struct Channel {
    int read_end = -1;
    int write_end = -1;
};

[[nodiscard]] int open_channel(Channel& channel)
{
    int ends[2];
    if (const int error = open_pipe_closed_on_exec(ends); error != 0) {
        return error;
    }
    channel.read_end = ends[0];
    channel.write_end = ends[1];
    return 0;
}

void close_descriptor(int& descriptor)
{
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    descriptor = -1;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> list;
    for (std::string& text : strings) {
        list.push_back(text.data());
    }
    list.push_back(nullptr);
    return list;
}

struct Started {
    int error;  // 0, or errno for a refused start
    pid_t child;
};

// The child's side of start_child, between the vfork and the exec: it
// shares this process's memory, so it only makes system calls. The signals
// this process took over go back to their default (the child does not
// inherit its ignored SIGPIPE); a signal that was ignored when this process
// started stays ignored in the child. The child is sent parent_ended_signal
// when parent ends before it; a parent that is gone already (killed during
// the vfork) leaves it to end without running anything. A failed exec is
// told through exec_error, which the two share.
[[noreturn]] void become_child(const char* path, char* const* argv, char* const* envp, int channel_descriptor,
    pid_t parent, volatile int* exec_error)
{
    const sigset_t& taken_over = signals_taken_over();
    struct sigaction default_action { };
    default_action.sa_handler = SIG_DFL;
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (sigismember(&taken_over, signal_number) == 1) {
            ::sigaction(signal_number, &default_action, nullptr);
        }
    }
    if (signal_when_parent_ends(parent_ended_signal, parent) == ParentWatch::parent_gone) {
        ::_exit(127);
    }
    // The channel is the one descriptor the child inherits.
    ::fcntl(channel_descriptor, F_SETFD, 0);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    ::sigprocmask(SIG_SETMASK, &no_signals, nullptr);
    ::execve(path, argv, envp);
    *exec_error = errno;
    ::_exit(127);
}

// Starts path with its arguments and environment, the channel's write end
// inherited. The child comes from vfork, which copies nothing of this
// process and resets no more signals than it must: every signal is held
// from before the vfork until the child has reset those that have a handler
// here, so that no handler of this process runs in the child.
[[nodiscard]] Started start_child(
    const char* path, std::vector<std::string> arguments, std::vector<std::string> environment, int channel_descriptor)
{
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    sigset_t all_signals;
    sigset_t before;
    sigfillset(&all_signals);
    ::sigprocmask(SIG_SETMASK, &all_signals, &before);
    volatile int exec_error = 0;
    static const pid_t parent = ::getpid();
    const pid_t child = ::vfork();
    if (child == 0) {
        become_child(path, argv.data(), envp.data(), channel_descriptor, parent, &exec_error);
    }
    const int error = child < 0 ? errno : exec_error;
    if (child > 0 && error == 0) {
        note_running_child(child);
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (child > 0 && error != 0) {
        ::waitpid(child, nullptr, 0);
    }
    return Started { error, error == 0 ? child : -1 };
}

// Whether the child has ended, leaving it to be collected.
bool has_ended(pid_t child)
{
    siginfo_t info {};
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

enum class ChannelState { open, ended };

// One read of a channel that poll has found ready, which therefore cannot
// wait: the channel stays a blocking one, as the child inherits it.
ChannelState take_ready(int read_end, std::vector<uint8_t>& reports)
{
    uint8_t buffer[256];
    ssize_t got = 0;
    while ((got = ::read(read_end, buffer, sizeof buffer)) < 0 && errno == EINTR) { }
    if (got <= 0) {
        return ChannelState::ended;
    }
    reports.insert(reports.end(), buffer, buffer + got);
    return ChannelState::open;
}

// What the channel still holds once the child has ended, without waiting
// for the writers it may have left behind.
void take_rest(int read_end, std::vector<uint8_t>& reports)
{
    for (;;) {
        struct pollfd channel = { read_end, POLLIN, 0 };
        const int ready = ::poll(&channel, 1, 0);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready != 1 || take_ready(read_end, reports) == ChannelState::ended) {
            return;
        }
    }
}

// What the child writes into the channel until it has ended, or until
// every writer has closed the channel, whichever comes first.
std::vector<uint8_t> read_reports(int read_end, pid_t child)
{
    std::vector<uint8_t> reports;
    const int process = open_process_descriptor(child);
    const bool process_tells_its_end = process >= 0;
    for (;;) {
        struct pollfd watched[2] = { { read_end, POLLIN, 0 }, { process, POLLIN, 0 } };
        const int ready
            = ::poll(watched, process_tells_its_end ? 2 : 1, process_tells_its_end ? -1 : look_interval_milliseconds);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (watched[0].revents != 0 && take_ready(read_end, reports) == ChannelState::ended) {
            break;
        }
        const bool ended = process_tells_its_end ? (watched[1].revents & POLLIN) != 0 : has_ended(child);
        if (ended) {
            take_rest(read_end, reports);
            break;
        }
    }
    if (process_tells_its_end) {
        ::close(process);
    }
    return reports;
}

// Waits for the child and collects it; returns its exit status, nothing when
// a signal ended it. How it ended is no concern of DOS's load-and-execute,
// which succeeds once the program has run; only the sentence after an error
// report looks at it. The child stops being the one an ending signal is
// passed on to before it is collected, while its number cannot yet belong to
// another process.
std::optional<int> wait_for(pid_t child)
{
    siginfo_t info {};
    while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) { }
    forget_running_child();
    int status = 0;
    while (::waitpid(child, &status, 0) != child && errno == EINTR) { }
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

}  // namespace

std::vector<std::string> child_arguments(const char* path, const uint8_t* argument_block)
{
    std::vector<std::string> arguments { path };
    const platform::InterpreterCommand command = platform::interpreter_command(argument_block);
    if (command.tail == platform::InterpreterCommand::Tail::empty) {
        return arguments;
    }
    arguments.push_back("/C");
    arguments.emplace_back(reinterpret_cast<const char*>(command.chars), command.length);
    return arguments;
}

std::vector<std::string> child_environment(const std::vector<std::string>& inherited, int channel_descriptor)
{
    const std::string prefix = std::string(critical_channel::variable_name) + "=";
    const std::string one_spelling_prefix = std::string(critical_channel::one_spelling_variable_name) + "=";
    std::vector<std::string> environment;
    for (const std::string& entry : inherited) {
        if (!entry.starts_with(prefix) && !entry.starts_with(one_spelling_prefix)) {
            environment.push_back(entry);
        }
    }
    environment.push_back(prefix + std::to_string(channel_descriptor));
    if (const std::string names = names_in_one_spelling(); !names.empty()) {
        environment.push_back(one_spelling_prefix + names);
    }
    return environment;
}

CommandOutcome os::last_command_outcome()
{
    return last_outcome;
}

std::optional<int> os::last_command_exit_status()
{
    return last_exit_status;
}

uint16_t dos_error_for_start(int error, const std::string& path)
{
    switch (error) {
    case ENOENT:
        return folder_exists(folder_of(path)) ? dos_file_not_found : dos_path_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return dos_path_not_found;
    // execve refuses a folder with EACCES: DOS, too, denies access to a
    // folder named as a program.
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
        return dos_access_denied;
    case ENOEXEC:
#ifdef ELIBBAD
    case ELIBBAD:
#endif
        return dos_bad_format;
    case ENOMEM:
    case EAGAIN:
        return dos_not_enough_memory;
    case E2BIG:
        return dos_bad_environment;
    case EMFILE:
    case ENFILE:
        return dos_too_many_open_files;
    default:
        return dos_invalid_function;
    }
}

ChildRun run_child(const char* path, const uint8_t* argument_block)
{
    forget_look_ups();
    Channel channel;
    last_outcome = CommandOutcome::start_refused;
    last_exit_status.reset();
    if (const int error = open_channel(channel); error != 0) {
        return ChildRun { dos_error_for_start(error, path), {} };
    }
    const Started started = start_child(path, child_arguments(path, argument_block),
        child_environment(inherited_environment(), channel.write_end), channel.write_end);
    close_descriptor(channel.write_end);
    if (started.error != 0) {
        close_descriptor(channel.read_end);
        return ChildRun { dos_error_for_start(started.error, path), {} };
    }
    ChildRun run { 0, read_reports(channel.read_end, started.child) };
    close_descriptor(channel.read_end);
    last_exit_status = wait_for(started.child);
    end_by_deferred_signal();
    last_outcome = run.critical_errors.empty() ? CommandOutcome::ran : CommandOutcome::critical_error;
    return run;
}

}  // namespace host
