/*
 * Sends standard input and output to the files of one command and gives the old handles back when
 * the object ends. apply opens a file first and only then calls take_over, which saves the handle
 * in saved_ and replaces it; the destructor walks saved_ to restore it. The returned object
 * carries the duty to restore, so it must live as long as the command runs.
 */
#include "doscmd/redirect.h"

#include "doscmd/files.h"
#include "doscmd/names.h"

#include <fcntl.h>
#include <unistd.h>

namespace doscmd {
namespace {

constexpr int standard_input = 0;
constexpr int standard_output = 1;
constexpr int first_spare_descriptor = 10;
constexpr const char* null_device_path = "/dev/null";

// NUL is the null device; the other device names have no device behind them.
Result<std::string> host_path(std::string_view dos_name)
{
    const HostName found = TRY(find_name(dos_name));
    if (found.kind == Kind::null_device) {
        return std::string(null_device_path);
    }
    if (found.kind == Kind::unavailable_device) {
        return file_failure(EACCES, Access::other);
    }
    return found.path;
}

Result<Descriptor> open_input(std::string_view dos_name)
{
    const Failure not_found { "File not found" };
    auto path = host_path(dos_name);
    if (!path.ok()) {
        return not_found;
    }
    auto file = open_file(*path, O_RDONLY, Access::reading);
    if (!file.ok()) {
        return not_found;
    }
    return std::move(*file);
}

Result<Descriptor> open_output(std::string_view dos_name, OutputMode mode)
{
    const Failure creation_error { "File creation error" };
    auto path = host_path(dos_name);
    if (!path.ok()) {
        return creation_error;
    }
    // O_TRUNC empties an existing file; O_APPEND keeps it and writes behind its end.
    const int mode_flags = mode == OutputMode::append ? O_APPEND : O_TRUNC;
    auto file = open_file(*path, O_WRONLY | O_CREAT | mode_flags, Access::writing);
    if (!file.ok()) {
        return creation_error;
    }
    return std::move(*file);
}

}  // namespace

Result<RedirectedHandles> RedirectedHandles::apply(const Redirections& redirections)
{
    RedirectedHandles handles;
    if (!redirections.input.empty()) {
        handles.take_over(standard_input, TRY(open_input(redirections.input)));
    }
    if (!redirections.output.empty()) {
        // A failure here returns at once and destroys handles, whose destructor puts the input
        // back.
        handles.take_over(standard_output, TRY(open_output(redirections.output, redirections.output_mode)));
    }
    // Moving handles into the result empties its saved_, so the local's destructor restores
    // nothing.
    return handles;
}

void RedirectedHandles::take_over(int handle, Descriptor replacement)
{
    // On a closed handle fcntl returns -1, and the destructor then closes the handle again instead
    // of restoring a copy.
    saved_.push_back({ handle, Descriptor(fcntl(handle, F_DUPFD_CLOEXEC, first_spare_descriptor)) });
    dup2(replacement.number(), handle);
}

RedirectedHandles::~RedirectedHandles()
{
    for (SavedHandle& saved : saved_) {
        if (saved.copy.number() == -1) {
            close(saved.handle);
        } else {
            dup2(saved.copy.number(), saved.handle);
        }
    }
}

}  // namespace doscmd
