/*
 * Points standard input and output at the files a command line names, and later back. apply() has
 * redirect() open the input and then the output; take_over() saves the old handle and puts the
 * file over it with dup2, and put_back() undoes this on failure or in the destructor.
 */
#include "doscmd/line/redirect.h"

#include "doscmd/files/file_failure.h"
#include "doscmd/files/linux_calls.h"
#include "doscmd/files/names.h"
#include "doscmd/files/open.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace doscmd {
namespace {

constexpr int first_spare_descriptor = 10;

// The host path of a DOS name, found in found: NUL is the null device; the
// other device names have no device behind them.
Result<const char*> host_path(Text dos_name, HostName& found)
{
    TRY(find_name(dos_name, found));
    if (found.kind == Kind::null_device) {
        return null_device_path;
    }
    if (found.kind == Kind::unavailable_device) {
        return file_failure(EACCES, Access::other);
    }
    // This points into found, so the caller's HostName must outlive the use of the path.
    return found.path.c_string();
}

Result<Descriptor> open_input(Text dos_name)
{
    // Stands for a failed name search and a failed open alike; the detailed failure is dropped.
    const Failure not_found { "File not found" };
    HostName found;
    auto path = host_path(dos_name, found);
    if (!path.ok()) {
        return not_found;
    }
    auto file = open_file(*path, O_RDONLY, Access::reading);
    if (!file.ok()) {
        return not_found;
    }
    return file;
}

Result<Descriptor> open_output(Text dos_name, OutputMode mode)
{
    const Failure creation_error { "File creation error" };
    HostName found;
    auto path = host_path(dos_name, found);
    if (!path.ok()) {
        return creation_error;
    }
    // O_TRUNC empties the file here, before the command runs, so with "TYPE a >a" there is nothing
    // left to read.
    const int mode_flags = mode == OutputMode::append ? O_APPEND : O_TRUNC;
    auto file = open_file(*path, O_WRONLY | O_CREAT | mode_flags, Access::writing);
    if (!file.ok()) {
        return creation_error;
    }
    return file;
}

}  // namespace

Result<Done> RedirectedHandles::apply(const Redirections& redirections)
{
    auto redirected = redirect(redirections);
    if (!redirected.ok()) {
        // When the output fails after the input was taken over, the input is already restored on
        // return.
        put_back();
    }
    return redirected;
}

Result<Done> RedirectedHandles::redirect(const Redirections& redirections)
{
    if (!redirections.input.empty()) {
        const Descriptor input = TRY(open_input(redirections.input));
        take_over(STDIN_FILENO, input);
    }
    if (!redirections.output.empty()) {
        const Descriptor output = TRY(open_output(redirections.output, redirections.output_mode));
        take_over(STDOUT_FILENO, output);
    }
    return Done {};
}

void RedirectedHandles::take_over(int handle, const Descriptor& replacement)
{
    if (afterwards_ == HandlesAfterwards::put_back) {
        // One apply() saves at most two handles, which fills saved_, so an object is meant for a
        // single apply().
        SavedHandle& saved = saved_[saved_count_++];
        saved.handle = handle;
        saved.copy = Descriptor(duplicate_closed_on_exec(handle, first_spare_descriptor));
    }
    dup2(replacement.number(), handle);
}

void RedirectedHandles::put_back()
{
    // Counting down to zero makes a second call do nothing, as when the destructor follows a
    // failed apply().
    for (; saved_count_ > 0; --saved_count_) {
        SavedHandle& saved = saved_[saved_count_ - 1];
        if (saved.copy.number() == Descriptor::closed) {
            close(saved.handle);
        } else {
            dup2(saved.copy.number(), saved.handle);
        }
        saved.copy = Descriptor();
    }
}

RedirectedHandles::~RedirectedHandles()
{
    put_back();
}

}  // namespace doscmd
