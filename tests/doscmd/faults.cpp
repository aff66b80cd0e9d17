#include "tests/doscmd/faults.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stddef.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace doscmd_test {
namespace {

#if defined(__x86_64__)
constexpr unsigned native_architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned native_architecture = AUDIT_ARCH_AARCH64;
#else
#error "the fault filter knows the system calls of x86-64 and AArch64 only"
#endif

// One system call to intercept and the seccomp action it gets; program_of turns each rule into
// filter steps. The errno of a failing call sits in the low bits of the action, beside
// SECCOMP_RET_ERRNO.
struct Rule {
    long system_call;
    unsigned action;
    // When not 0: the rule holds only when the argument of this index has
    // all these bits in its low 32 bits (the open flags).
    unsigned flags = 0;
    unsigned flags_argument = 0;
};

// O_TMPFILE is more than one bit: it includes O_DIRECTORY.
constexpr unsigned unnamed_file_flags = O_TMPFILE;

std::vector<Rule> rules_of(const RunOptions& options)
{
    std::vector<Rule> rules;
    if (options.renames != Renames::native) {
        rules.push_back({ SYS_renameat2, SECCOMP_RET_ERRNO | EINVAL });
    }
    if (options.renames == Renames::without_links) {
        rules.push_back({ SYS_linkat, SECCOMP_RET_ERRNO | EPERM });
#ifdef SYS_link
        rules.push_back({ SYS_link, SECCOMP_RET_ERRNO | EPERM });
#endif
    }
    if (options.unnamed_files == UnnamedFiles::missing) {
        rules.push_back({ SYS_openat, SECCOMP_RET_ERRNO | EOPNOTSUPP, unnamed_file_flags, 2 });
#ifdef SYS_open
        rules.push_back({ SYS_open, SECCOMP_RET_ERRNO | EOPNOTSUPP, unnamed_file_flags, 1 });
#endif
    }
    if (options.listings == Listings::forbidden) {
        rules.push_back({ SYS_getdents64, SECCOMP_RET_KILL_PROCESS });
    }
    if (!options.waiting_file.empty()) {
        rules.push_back({ SYS_read, SECCOMP_RET_USER_NOTIF });
    }
    const bool watched = options.signal_at_call != 0 || options.at_call;
    if (watched && options.signalled_call == SignalledCall::fsync) {
        rules.push_back({ SYS_fsync, SECCOMP_RET_USER_NOTIF });
    }
    if (watched && options.signalled_call == SignalledCall::unlink) {
        rules.push_back({ SYS_unlinkat, SECCOMP_RET_USER_NOTIF });
#ifdef SYS_unlink
        rules.push_back({ SYS_unlink, SECCOMP_RET_USER_NOTIF });
#endif
    }
    if (watched && options.signalled_call == SignalledCall::rename) {
        rules.push_back({ SYS_renameat, SECCOMP_RET_USER_NOTIF });
        rules.push_back({ SYS_renameat2, SECCOMP_RET_USER_NOTIF });
#ifdef SYS_rename
        rules.push_back({ SYS_rename, SECCOMP_RET_USER_NOTIF });
#endif
    }
    return rules;
}

// Every call of the native architecture that no rule names is allowed.
std::vector<sock_filter> program_of(const std::vector<Rule>& rules)
{
    // Call numbers differ between architectures, so the architecture is checked first: a match
    // skips the allowing return and loads the call's number, which the rules expect to find
    // loaded.
    std::vector<sock_filter> program {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, native_architecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const Rule& rule : rules) {
        if (rule.flags == 0) {
            // A match falls through to the return; any other call skips that one step, with its
            // number still loaded for the next rule.
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(rule.system_call), 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, rule.action));
            continue;
        }
        // Another call, or the flags not all there: on to the next rule with
        // the call's number loaded again. The argument's low half comes first
        // on both architectures the filter knows.
        const unsigned argument = offsetof(seccomp_data, args) + 8 * rule.flags_argument;
        // Another call skips four steps and lands on the reload at the end of this rule. Adding or
        // removing a step here means changing that count.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(rule.system_call), 0, 4));
        // For the flags of openat this is offset 16 + 8 * 2 = 32.
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument));
        program.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, rule.flags));
        // Compares with the whole mask, so an open with O_DIRECTORY alone, which has only some of
        // the bits, is not caught.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, rule.flags, 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, rule.action));
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return program;
}

// The byte means nothing in itself, but receive_descriptor needs it to tell a message from a
// closed channel, where recvmsg returns 0.
bool send_descriptor(int channel, int descriptor)
{
    char byte = 0;
    iovec data { &byte, 1 };
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &descriptor, sizeof(int));
    return sendmsg(channel, &message, 0) == 1;
}

// Returns a new descriptor that the caller owns, or -1 when the other end closed without sending
// or the message carries none.
int receive_descriptor(int channel)
{
    char byte = 0;
    iovec data { &byte, 1 };
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (recvmsg(channel, &message, MSG_CMSG_CLOEXEC) != 1) {
        return -1;
    }
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (header == nullptr || header->cmsg_type != SCM_RIGHTS) {
        return -1;
    }
    int descriptor = -1;
    std::memcpy(&descriptor, CMSG_DATA(header), sizeof(int));
    return descriptor;
}

// Until child has ended, or a tenth of a second at most (a signal that
// doscmd holds or ignores does not end it); the child is left to be reaped.
void wait_for_end(pid_t child)
{
    for (int waited = 0; waited < 100; ++waited) {
        siginfo_t ending {};
        if (waitid(P_PID, static_cast<id_t>(child), &ending, WEXITED | WNOHANG | WNOWAIT) != 0 || ending.si_pid != 0) {
            return;
        }
        usleep(1000);
    }
}

std::filesystem::path descriptor_entry(pid_t process, const char* kind, unsigned long long descriptor)
{
    return "/proc/" + std::to_string(process) + "/" + kind + "/" + std::to_string(descriptor);
}

// Whether descriptor of process was opened with O_NONBLOCK.
bool is_open_without_waiting(pid_t process, unsigned long long descriptor)
{
    std::ifstream information(descriptor_entry(process, "fdinfo", descriptor));
    std::string field;
    while (information >> field) {
        if (field == "flags:") {
            unsigned flags = 0;
            information >> std::oct >> flags;
            return (flags & O_NONBLOCK) != 0;
        }
    }
    return false;
}

}  // namespace

Faults::Faults(const RunOptions& options)
    : signal_at_call_(options.signal_at_call)
    , at_call_(options.at_call)
    , waiting_file_(
          options.waiting_file.empty() ? std::filesystem::path() : std::filesystem::canonical(options.waiting_file))
{
    const std::vector<Rule> rules = rules_of(options);
    if (!rules.empty()) {
        program_ = program_of(rules);
    }
    if (watches_calls() && socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel_) != 0) {
        throw std::runtime_error("socketpair");
    }
}

Faults::~Faults()
{
    for (const int descriptor : { channel_[0], channel_[1], listener_ }) {
        if (descriptor != -1) {
            close(descriptor);
        }
    }
}

bool Faults::watches_calls() const
{
    return signal_at_call_ != 0 || at_call_ || !waiting_file_.empty();
}

bool Faults::take_on_in_child() const
{
    if (program_.empty()) {
        return true;
    }
    const sock_fprog filter { static_cast<unsigned short>(program_.size()), const_cast<sock_filter*>(program_.data()) };
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return false;
    }
    const unsigned long flags = watches_calls() ? SECCOMP_FILTER_FLAG_NEW_LISTENER : 0;
    const long listener = syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, &filter);
    if (listener == -1) {
        return false;
    }
    if (!watches_calls()) {
        return true;
    }
    const bool sent = send_descriptor(channel_[1], static_cast<int>(listener));
    close(static_cast<int>(listener));
    return sent;
}

int Faults::call_listener()
{
    if (!watches_calls() || listener_ != -1) {
        return listener_;
    }
    close(channel_[1]);
    channel_[1] = -1;
    listener_ = receive_descriptor(channel_[0]);
    return listener_;
}

// The call goes on after the signal has had its time to act: a signal that
// ends doscmd ends it in the call, and the answer then finds the call gone.
void Faults::answer_call(pid_t child) const
{
    seccomp_notif call {};
    if (ioctl(listener_, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) {
        return;
    }
    if (!waiting_file_.empty()) {
        answer_read(call);
        return;
    }
    if (at_call_) {
        at_call_();
    }
    if (signal_at_call_ != 0) {
        kill(child, signal_at_call_);
        wait_for_end(child);
    }
    seccomp_notif_resp answer {};
    answer.id = call.id;
    answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    ioctl(listener_, SECCOMP_IOCTL_NOTIF_SEND, &answer);
}

// A read of the waiting file open without waiting fails with EAGAIN, one
// open with waiting is never answered and waits until doscmd is killed; a
// read of any other file goes on.
void Faults::answer_read(const seccomp_notif& call) const
{
    const pid_t process = static_cast<pid_t>(call.pid);
    std::error_code unknown;
    const std::filesystem::path file
        = std::filesystem::read_symlink(descriptor_entry(process, "fd", call.data.args[0]), unknown);
    seccomp_notif_resp answer {};
    answer.id = call.id;
    if (file != waiting_file_) {
        answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    } else if (is_open_without_waiting(process, call.data.args[0])) {
        answer.error = -EAGAIN;
    } else {
        return;
    }
    ioctl(listener_, SECCOMP_IOCTL_NOTIF_SEND, &answer);
}

}  // namespace doscmd_test
