// The calls of doscmd that only Linux offers, each with what another POSIX
// system would use in its place. Everything else doscmd calls is POSIX.
#pragma once

#include <sys/types.h>

namespace doscmd {

// Renames old_path to new_path unless something is at new_path (EEXIST
// then): renameat2 with RENAME_NOREPLACE, Linux 3.15 and later. macOS would
// use renamex_np with RENAME_EXCL; a system with neither answers ENOSYS here,
// and the rename is made as a link and an unlink (see exclusive_rename.cpp).
// 0, or -1 with errno set.
[[nodiscard]] int rename_exclusively_in_kernel(const char* old_path, const char* new_path);

// A new file in folder ("." for the current one) that has no name until
// name_unnamed_file gives it one: O_TMPFILE, Linux 3.11 and later, on the
// file systems that offer it. Another POSIX system has no such file: there
// -1 with EOPNOTSUPP, and COPY writes a named temporary file instead. -1
// with errno set on failure.
[[nodiscard]] int open_unnamed_file(const char* folder, mode_t permissions);

// Gives the unnamed file open on descriptor the name path, failing with
// EEXIST where something is: linkat of its entry in /proc/self/fd, following
// that link. (linkat with AT_EMPTY_PATH on the descriptor would do the same
// where a system allows it unprivileged.) Where /proc is not mounted, the
// file can be given no name: EOPNOTSUPP, as from a file system without
// links. 0, or the errno of the failure.
[[nodiscard]] int name_unnamed_file(int descriptor, const char* path);

// A copy of descriptor at the lowest free number from lowest on, closed on
// exec: fcntl with F_DUPFD_CLOEXEC, made here as Linux's system call itself,
// since musl's fcntl follows it by an F_SETFD that sets the flag again for
// kernels that lacked F_DUPFD_CLOEXEC. Another POSIX system calls fcntl.
// -1 with errno set on failure.
[[nodiscard]] int duplicate_closed_on_exec(int descriptor, int lowest);

// Marks an open descriptor close-on-exec in one call: F_SETFD with
// FD_CLOEXEC alone, since that is the only flag a descriptor has on Linux. A
// system with others (FD_CLOFORK) reads them with F_GETFD first to keep
// them. 0, or -1 with errno set (EBADF for a descriptor that is not open).
[[nodiscard]] int set_close_on_exec(int descriptor);

enum class MediumFault { none, missing, unknown_type };

// Whether error_number is Linux's answer for a drive without a medium
// (ENOMEDIUM) or for a medium of a type it does not know (EMEDIUMTYPE).
// Other POSIX systems have neither: a missing medium shows there as ENXIO or
// EIO, which doscmd reports as critical errors already, and this is none.
[[nodiscard]] MediumFault medium_fault_of(int error_number);

}  // namespace doscmd
