// FreeDOS under QEMU, headless: a copy of the boot floppy as drive A: with an
// AUTOEXEC.BAT of the test's own, which calls RUN.BAT on drive B: (a floppy
// made from the folder) and then powers the machine off through QEMU's
// isa-debug-exit device once DOS has flushed its buffers. A run that does not
// get there is ended through QEMU's monitor after the time limit. The
// results come back with mtools: the dumps from A:, the folder from B:.
#include "tests/dos/dosbox_run.h"
#include "tests/dos/floppy_image.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace dos_test {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto time_limit = std::chrono::seconds(30);
constexpr auto poll_interval = std::chrono::milliseconds(50);
constexpr int powered_off_status = 1;  // QEXIT.COM's 0 through isa-debug-exit: 2n+1
constexpr int text_screen_bytes = 80 * 25 * 2;
// FreeCOM's critical-error prompt ends with this.
const std::string prompt_ending = "(F)ail?";

const std::string autoexec = "@echo off\r\n"
                             "B:\r\n"
                             "call RUN.BAT\r\n"
                             "A:\\QEXIT\r\n";

// The QEMU monitor on its socket: each command's answer is read up to the
// next prompt, so that a pmemsave has finished when it returns.
class Monitor {
public:
    explicit Monitor(const fs::path& socket_path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
        for (int attempt = 0; attempt < 100 && socket_ < 0; ++attempt) {
            int candidate = socket(AF_UNIX, SOCK_STREAM, 0);
            if (connect(candidate, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                socket_ = candidate;
            } else {
                close(candidate);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (socket_ >= 0) {
            read_to_prompt();
        }
    }
    ~Monitor()
    {
        if (socket_ >= 0) {
            close(socket_);
        }
    }
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    bool command(const std::string& line)
    {
        std::string text = line + "\n";
        if (socket_ < 0 || send(socket_, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) {
            return false;
        }
        return read_to_prompt();
    }

private:
    bool read_to_prompt()
    {
        std::string answer;
        char buffer[512];
        while (answer.find("(qemu) ") == std::string::npos) {
            ssize_t count = read(socket_, buffer, sizeof buffer);
            if (count <= 0) {
                return false;
            }
            answer.append(buffer, static_cast<std::size_t>(count));
        }
        return true;
    }

    int socket_ = -1;
};

// Video memory as pmemsave wrote it: page 0 of an 80-column text mode.
std::optional<Screen> read_raw_screen(const fs::path& file)
{
    std::optional<std::string> bytes = read_file(file);
    if (!bytes || bytes->size() != text_screen_bytes) {
        return std::nullopt;
    }
    Screen screen;
    screen.mode = 3;
    screen.columns = 80;
    screen.rows = 25;
    for (int index = 0; index < text_screen_bytes / 2; ++index) {
        screen.cells.push_back(static_cast<Cell>(
            static_cast<uint8_t>((*bytes)[index * 2 + 1]) << 8 | static_cast<uint8_t>((*bytes)[index * 2])));
    }
    return screen;
}

// Whether the screen shows a critical-error prompt that waits for its answer:
// the last prompt on it with nothing but blanks after it. The prompts
// cannot be counted: the utility gives its screen back after each command
// line, which takes the interpreter's prompts away, and a full screen
// scrolls them off.
bool waiting_prompt_on(const std::string& text)
{
    const std::size_t at = text.rfind(prompt_ending);
    return at != std::string::npos
        && text.find_first_not_of(std::string(" \n\0", 3), at + prompt_ending.size()) == std::string::npos;
}

bool shows_any(const Screen& screen, const std::vector<std::string>& texts)
{
    std::string text = screen_text(screen);
    for (const std::string& wanted : texts) {
        if (text.find(wanted) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct Machine {
    fs::path folder;
    fs::path boot_image() const { return folder / "A.IMG"; }
    fs::path game_image() const { return folder / "B.IMG"; }
    fs::path socket() const { return folder / "MONITOR"; }
};

bool make_boot_floppy(const Machine& machine)
{
    fs::copy_file(FREEDOS_IMAGE, machine.boot_image(), fs::copy_options::overwrite_existing);
    fs::permissions(machine.boot_image(), fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(machine.folder / "AUTOEXEC.BAT", std::ios::binary) << autoexec;
    std::string image = quoted(machine.boot_image().string());
    return tool(machine.folder,
               mtools("mcopy") + " -o -i " + image + " " + quoted((machine.folder / "AUTOEXEC.BAT").string()) + " ::/")
        && tool(machine.folder,
            mtools("mcopy") + " -o -i " + image + " " + quoted(std::string(DOS_PROGRAM_DIR) + "/QEXIT.COM") + " ::/");
}

pid_t start_qemu(const Machine& machine, const DosRun& run)
{
    std::vector<std::string> arguments = { QEMU_EXECUTABLE, "-cpu", "486", "-m", "16", "-display", "none", "-vga",
        "std", "-nic", "none", "-no-reboot", "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04", "-boot", "a",
        "-drive", "file=" + machine.boot_image().string() + ",format=raw,if=floppy,index=0", "-drive",
        "file=" + machine.game_image().string() + ",format=raw,if=floppy,index=1"
            + (run.write_protected ? ",readonly=on" : ""),
        "-monitor", "unix:" + machine.socket().string() + ",server,nowait" };
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = (machine.folder / "QEMU.LOG").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // In its folder, QEMU's monitor takes the screen files by their short names.
    posix_spawn_file_actions_addchdir_np(&actions, machine.folder.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for QEMU to power off, acting on the run's cues and answering each
// prompt with the key then in force on the way; after the time limit saves
// the screen and quits. True when the machine powered off by itself.
bool wait_for_power_off(pid_t qemu, const Machine& machine, const DosRun& run, Outcome& outcome)
{
    Monitor monitor(machine.socket());
    const std::string polled = "POLLED.RAW";
    Clock::time_point deadline = Clock::now() + time_limit;
    // The screen as it stood when the last prompt was answered: a prompt on
    // a screen that has not changed since is that one, its answer not yet read.
    std::string answered_screen;
    std::string prompt_key = run.prompt_key;
    std::size_t next_cue = 0;
    int status = 0;
    while (waitpid(qemu, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            monitor.command("pmemsave 0xb8000 " + std::to_string(text_screen_bytes) + " TIMEOUT.RAW");
            if (!monitor.command("quit")) {
                kill(qemu, SIGKILL);
            }
            waitpid(qemu, &status, 0);
            outcome.timed_out = read_raw_screen(machine.folder / "TIMEOUT.RAW");
            return false;
        }
        if ((!run.prompt_key.empty() || !run.cues.empty())
            && monitor.command("pmemsave 0xb8000 " + std::to_string(text_screen_bytes) + " " + polled)) {
            std::optional<Screen> screen = read_raw_screen(machine.folder / polled);
            if (screen && next_cue < run.cues.size() && shows_any(*screen, run.cues[next_cue].texts)) {
                const ScreenCue& cue = run.cues[next_cue++];
                for (const std::string& command : cue.monitor) {
                    monitor.command(command);
                }
                if (!cue.key.empty()) {
                    monitor.command("sendkey " + cue.key);
                }
                if (!cue.prompt_key.empty()) {
                    prompt_key = cue.prompt_key;
                }
            }
            const std::string text = screen ? screen_text(*screen) : std::string();
            if (screen && !prompt_key.empty() && waiting_prompt_on(text) && text != answered_screen) {
                if (!outcome.prompt) {
                    outcome.prompt = screen;
                }
                answered_screen = text;
                monitor.command("sendkey " + prompt_key);
            }
        }
        std::this_thread::sleep_for(poll_interval);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == powered_off_status;
}

void read_results(const Machine& machine, Outcome& outcome)
{
    std::string image = quoted(machine.boot_image().string());
    for (const char* name : { "BEFORE.DMP", "AFTER.DMP", "RC.TXT" }) {
        tool(machine.folder,
            mtools("mcopy") + " -n -i " + image + " ::/" + name + " " + quoted(machine.folder.string()));
    }
    if (std::optional<std::string> code = read_file(machine.folder / "RC.TXT")) {
        outcome.return_code = std::atoi(code->c_str());
    }
    outcome.before = read_screen(machine.folder / "BEFORE.DMP");
    outcome.after = read_screen(machine.folder / "AFTER.DMP");
}

}  // namespace

std::string freedos_missing()
{
    if (!fs::exists(FREEDOS_IMAGE)) {
        return std::string("no FreeDOS image at ") + FREEDOS_IMAGE + " (set the CMake cache variable FREEDOS_IMAGE)";
    }
    if (std::string(QEMU_EXECUTABLE).empty() || std::string(MKFS_VFAT).empty() || std::string(MTOOLS_DIR).empty()) {
        return "qemu-system-i386, mtools or mkfs.vfat is missing (scripts/setup test installs them)";
    }
    return "";
}

Outcome run_in_freedos(const DosFolder& folder, const DosRun& run)
{
    Outcome outcome;
    Machine machine { folder.work_path() };
    fs::create_directories(machine.folder);
    folder.write("RUN.BAT", batch_file(run, "A:\\"));
    if (!make_boot_floppy(machine) || !make_game_floppy(machine.game_image(), folder, run)) {
        return outcome;
    }
    pid_t qemu = start_qemu(machine, run);
    if (qemu < 0) {
        return outcome;
    }
    outcome.ended = wait_for_power_off(qemu, machine, run, outcome);
    read_results(machine, outcome);
    read_game_floppy(machine.game_image(), folder, outcome);
    return outcome;
}

}  // namespace dos_test
