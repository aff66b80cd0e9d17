// terminal-bytes COMMAND [ARGUMENT...]: runs the command on a pseudo-terminal
// of 80 columns by 25 rows (TERM=xterm-256color, NO_COLOR unset) and prints
// how many bytes it wrote to the terminal, in how many reads, against the
// aim of 3,000 bytes for a whole run. Exits with the command's own status.
#include <errno.h>
#include <pty.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr unsigned short terminal_columns = 80;
constexpr unsigned short terminal_rows = 25;
constexpr long aim_bytes = 3000;

struct Count {
    long bytes = 0;
    long reads = 0;
};

// Everything the terminal receives, until the last writer has closed it.
Count drain(int master)
{
    Count count;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got > 0) {
            count.bytes += got;
            ++count.reads;
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return count;  // EIO once the slave side is closed
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: terminal-bytes COMMAND [ARGUMENT...]\n");
        return 2;
    }
    winsize size {};
    size.ws_col = terminal_columns;
    size.ws_row = terminal_rows;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) {
        perror("terminal-bytes: forkpty");
        return 2;
    }
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        unsetenv("NO_COLOR");
        execvp(argv[1], argv + 1);
        perror("terminal-bytes: exec");
        _exit(127);
    }
    const Count count = drain(master);
    int status = 0;
    waitpid(child, &status, 0);
    printf("bytes to an 80x25 terminal: %ld in %ld reads (%s the aim of %ld)\n", count.bytes, count.reads,
        count.bytes <= aim_bytes ? "within" : "ABOVE", aim_bytes);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
