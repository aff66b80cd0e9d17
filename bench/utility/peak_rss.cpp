// peak-rss COMMAND [ARGUMENT...]: runs the command and every process it
// starts under ptrace, and writes to standard error one line per process as
// it ends: its name, then its peak resident set in KiB (VmHWM, read at the
// moment the process exits, before its memory is released). Exits with the
// command's own status. Memory only: tracing makes the processes slow.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr long traced_events = PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC
    | PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL;

// The value of one "Name: value" line of /proc/<pid>/status.
bool status_field(pid_t pid, const char* field, char* value, size_t capacity)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* status = fopen(path, "r");
    if (status == nullptr) {
        return false;
    }
    char line[256];
    const size_t field_length = strlen(field);
    bool found = false;
    while (!found && fgets(line, sizeof line, status) != nullptr) {
        if (strncmp(line, field, field_length) == 0 && line[field_length] == ':') {
            const char* start = line + field_length + 1;
            start += strspn(start, " \t");
            snprintf(value, capacity, "%.*s", static_cast<int>(strcspn(start, " \n")), start);
            found = true;
        }
    }
    fclose(status);
    return found;
}

// A thread's end says nothing of its own: only whole processes are counted.
void report_exit(pid_t pid)
{
    char thread_group[32];
    char name[64];
    char peak[32];
    if (!status_field(pid, "Tgid", thread_group, sizeof thread_group) || atoi(thread_group) != pid) {
        return;
    }
    if (status_field(pid, "Name", name, sizeof name) && status_field(pid, "VmHWM", peak, sizeof peak)) {
        fprintf(stderr, "%s %s\n", name, peak);
    }
}

[[noreturn]] void run_traced(char** command)
{
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    execvp(command[0], command);
    perror(command[0]);
    _exit(127);
}

// Follows every traced process until the command itself has ended; a signal
// meant for a process is handed on to it.
int follow(pid_t command)
{
    int command_status = 0;
    for (;;) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, __WALL);
        if (pid < 0) {
            return WIFEXITED(command_status) ? WEXITSTATUS(command_status) : 128 + WTERMSIG(command_status);
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (pid == command) {
                command_status = status;
            }
            continue;
        }
        int pass_on = 0;
        const int event = status >> 16;
        if (event == PTRACE_EVENT_EXIT) {
            report_exit(pid);
        } else if (event == 0 && WSTOPSIG(status) != SIGTRAP && WSTOPSIG(status) != SIGSTOP) {
            pass_on = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pass_on)));
    }
}

}  // namespace

int main(int argument_count, char** arguments)
{
    if (argument_count < 2) {
        fputs("usage: peak-rss COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    const pid_t command = fork();
    if (command < 0) {
        perror("fork");
        return 1;
    }
    if (command == 0) {
        run_traced(arguments + 1);
    }
    int status = 0;
    if (waitpid(command, &status, 0) < 0 || !WIFSTOPPED(status)) {
        fputs("peak-rss: the command did not start\n", stderr);
        return 1;
    }
    ptrace(PTRACE_SETOPTIONS, command, nullptr, reinterpret_cast<void*>(traced_events));
    ptrace(PTRACE_CONT, command, nullptr, nullptr);
    return follow(command);
}
