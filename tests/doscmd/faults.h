// The file system faults that the tests give doscmd, which a real folder
// cannot: a seccomp filter that the child process takes on right before it
// starts doscmd, so that they reach the static program as they would any other.
// seccomp is Linux's: on another system these faults would need that system's
// own way of failing a call of a static program (a ptrace-based tracer, or
// DTrace on the BSDs and macOS).
//
//   Renames::without_exclusive_rename
//                              renameat2 fails with EINVAL, as on ntfs-3g or
//                              NFS, which have hard links all the same;
//   Renames::without_links     renameat2 fails with EINVAL and link with EPERM,
//                              as on a FUSE file system that has neither
//                              RENAME_NOREPLACE nor hard links;
//   UnnamedFiles::missing      an open with O_TMPFILE fails with EOPNOTSUPP;
//   Listings::forbidden        getdents64 kills doscmd (SIGSYS);
//   a waiting file             a read of it waits until doscmd is killed, or
//                              fails with EAGAIN when the file is open without
//                              waiting (the flags in /proc/PID/fdinfo);
//   a signal at a call         each fsync (or unlink, or rename) waits until
//                              the test has looked at the files and sent
//                              doscmd the signal, so that it arrives while
//                              COPY's file is written but not yet in place
//                              (or between REN's link and unlink).
#pragma once

#include "tests/doscmd/run_doscmd.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace doscmd_test {

class Faults {
public:
    // Made before the fork, so that the child only has to take it on.
    explicit Faults(const RunOptions& options);
    Faults(const Faults&) = delete;
    Faults& operator=(const Faults&) = delete;
    ~Faults();

    // In the child: takes the filter on and hands the test the way to hear
    // of each signalled call. Returns false when the system refuses the filter.
    bool take_on_in_child() const;

    // In the test, once the child runs: the descriptor on which each signalled
    // call of doscmd is heard, -1 when none is watched.
    int call_listener();
    // Sends the signal and lets the call that is heard go on.
    void answer_call(pid_t child) const;

private:
    bool watches_calls() const;
    void answer_read(const seccomp_notif& call) const;

    std::vector<sock_filter> program_;
    int signal_at_call_ = 0;
    std::function<void()> at_call_;
    std::filesystem::path waiting_file_;
    int channel_[2] = { -1, -1 };  // the child sends the listener through it
    int listener_ = -1;
};

}  // namespace doscmd_test
