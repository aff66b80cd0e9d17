#include "doscmd/commands.h"

#include "doscmd/files.h"
#include "doscmd/names.h"
#include "doscmd/redirect.h"
#include "doscmd/show.h"
#include "doscmd/signals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <vector>

namespace doscmd {
namespace {

constexpr int standard_output = 1;
constexpr char switch_sign = '/';
constexpr char end_of_file_mark = 0x1A;  // TYPE stops here, as on DOS
constexpr std::size_t copy_buffer_size = 64 * 1024;
constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
constexpr mode_t permission_bits = 07777;
constexpr int temporary_name_attempts = 100;
constexpr const char* null_device_path = "/dev/null";

constexpr std::string_view one_file_copied = "        1 file(s) copied";
constexpr std::string_view no_file_copied = "        0 file(s) copied";
constexpr std::string_view rename_failed = "Duplicate file name or file not found";

struct Invocation {
    const CommandLine& line;
    std::vector<std::string_view> names;
    Session& session;
};

using Handler = Result<Done> (*)(const Invocation&);

// free_text: the command reads its tail itself; names: its words are names
// and switches, checked against the row before the command runs.
enum class Words { free_text, names };

struct CommandRow {
    std::string_view name;
    Handler run;
    Words words;
    std::size_t fewest_names;
    std::size_t most_names;
    std::string_view switches;  // the letters accepted behind a "/"
};

Failure dos_failure(std::string_view message)
{
    return Failure { std::string(message) };
}

// IF EXIST finds a file, a symbolic link that leads nowhere and a device, as
// on DOS; a folder is not a file.
Result<bool> condition_holds(const ExistCondition& condition)
{
    const HostName found = TRY(find_name(condition.name));
    const bool exists = found.kind != Kind::missing && found.kind != Kind::folder;
    return exists != (condition.negation == Negation::negated);
}

// An IF whose command is another IF goes on along the same line rather than
// into a new command line, so that nesting costs nothing per level.
Result<Done> run_if(const Invocation& invocation)
{
    std::string_view tail = invocation.line.tail;
    for (;;) {
        const ExistCondition condition = TRY(parse_exist_condition(tail));
        if (!TRY(condition_holds(condition))) {
            return Done {};
        }
        std::string_view rest = condition.command_text;
        if (!equal_ignoring_case(take_word(rest), "IF")) {
            return run_command(parse_command(condition.command_text), invocation.session);
        }
        tail = rest;
    }
}

// Deletes the entry itself: a symbolic link goes, never what it leads to.
Result<Done> run_del(const Invocation& invocation)
{
    const HostName found = TRY(find_name(invocation.names[0]));
    if (found.kind == Kind::missing) {
        return file_failure(ENOENT, Access::other);
    }
    if (is_device(found.kind)) {
        return file_failure(EACCES, Access::other);
    }
    if (found.kind == Kind::folder && found.entry == Entry::plain) {
        return file_failure(EISDIR, Access::other);
    }
    return remove_file(found.path);
}

Result<Done> rename_file(std::string_view old_name, std::string_view new_name)
{
    if (has_folder(new_name)) {
        return dos_failure("Invalid parameter");
    }
    const HostName source = TRY(find_name(old_name));
    if (source.kind != Kind::file) {
        return dos_failure(rename_failed);
    }
    const HostName target = TRY(find_name(std::string(folder_of(source.path)) + std::string(new_name)));
    if (target.kind != Kind::missing) {
        return dos_failure(rename_failed);
    }
    auto renamed = rename_without_replacing(source.path, target.path);
    if (!renamed.ok() && (renamed.failure().error_number == EEXIST || renamed.failure().error_number == ENOENT)) {
        return dos_failure(rename_failed);
    }
    return renamed;
}

Result<Done> run_ren(const Invocation& invocation)
{
    return rename_file(invocation.names[0], invocation.names[1]);
}

// Where a copy of source goes: the name given, a file of source's name in a
// folder given, or one in the current folder when no name is given.
Result<HostName> destination_of(const HostName& source, std::string_view destination_name)
{
    const std::string source_part(last_part_of(source.path));
    if (destination_name.empty()) {
        return find_name(source_part);
    }
    HostName destination = TRY(find_name(destination_name));
    if (destination.kind != Kind::folder) {
        return destination;
    }
    return find_name(destination.path + "/" + source_part);
}

// A destination where nothing is, or a symbolic link that leads nowhere,
// which the copy replaces.
bool takes_a_new_file(const HostName& destination)
{
    return destination.kind == Kind::missing || destination.kind == Kind::dangling_link;
}

// The copy replaces only a regular file, and never the source itself.
Result<Done> refuse_copy_onto_itself(const Descriptor& source, const HostName& destination)
{
    if (takes_a_new_file(destination)) {
        return Done {};
    }
    if (destination.kind == Kind::folder) {
        return file_failure(EISDIR, Access::other);
    }
    const struct stat source_status = TRY(descriptor_status(source));
    const struct stat destination_status = TRY(file_status(destination.path));
    if (!S_ISREG(destination_status.st_mode)) {
        return file_failure(EACCES, Access::other);
    }
    if (source_status.st_dev == destination_status.st_dev && source_status.st_ino == destination_status.st_ino) {
        return dos_failure("File cannot be copied onto itself");
    }
    return Done {};
}

// An existing destination keeps its permissions, and one that may not be
// written is not replaced, as when it is written over in place.
Result<std::optional<mode_t>> permissions_to_keep(const HostName& destination)
{
    if (takes_a_new_file(destination)) {
        return std::optional<mode_t>();
    }
    TRY(check_writable(destination.path));
    const struct stat status = TRY(file_status(destination.path));
    return std::optional<mode_t>(status.st_mode & permission_bits);
}

struct Temporary {
    std::string path;
    Descriptor file;
};

// Creates the temporary file, exclusively and never through a link, with its
// path recorded first, so that an ending signal always finds it.
Result<Descriptor> create_recorded(const std::string& path)
{
    const EndingSignalsHeld held;
    if (record_temporary(path) == Recorded::too_long) {
        return file_failure(ENAMETOOLONG, Access::writing);
    }
    auto file = open_file(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, Access::writing);
    if (!file.ok()) {
        forget_temporary();
    }
    return file;
}

// A new file in folder that nobody else has opened.
Result<Temporary> create_temporary(std::string_view folder)
{
    static unsigned serial = 0;
    catch_ending_signals();
    for (int attempt = 0;; ++attempt) {
        std::string path
            = std::string(folder) + ".doscmd-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".tmp";
        auto file = create_recorded(path);
        if (file.ok()) {
            return Temporary { std::move(path), std::move(*file) };
        }
        if (file.failure().error_number != EEXIST || attempt == temporary_name_attempts) {
            return file.failure();
        }
    }
}

Result<Done> copy_bytes(const Descriptor& source, int destination)
{
    std::vector<char> buffer(copy_buffer_size);
    for (;;) {
        const std::size_t count = TRY(read_some(source, buffer));
        if (count == 0) {
            return Done {};
        }
        TRY(write_all(destination, std::string_view(buffer.data(), count)));
    }
}

Result<Done> fill(const Descriptor& source, Temporary& temporary, std::optional<mode_t> permissions)
{
    TRY(copy_bytes(source, temporary.file.number()));
    if (permissions) {
        TRY(set_permissions(temporary.file, *permissions));
    }
    return sync_and_close(temporary.file);
}

// Puts the filled temporary file in the destination's place, or removes it
// when anything failed; either way no ending signal has it to remove after.
Result<Done> settle(const Temporary& temporary, Result<Done> filled, const std::string& destination_path)
{
    const EndingSignalsHeld held;
    Result<Done> settled = filled.ok() ? rename_replacing(temporary.path, destination_path) : filled;
    if (!settled.ok()) {
        static_cast<void>(remove_file(temporary.path));
    }
    forget_temporary();
    return settled;
}

// Writes the copy beside the destination and puts it in the destination's
// place only when all of it is on the disk; on any failure the destination
// stays as it was and the new file is removed, also when a signal ends doscmd.
Result<Done> replace_with_copy(const Descriptor& source, const HostName& destination)
{
    const std::optional<mode_t> permissions = TRY(permissions_to_keep(destination));
    Temporary temporary = TRY(create_temporary(folder_of(destination.path)));
    return settle(temporary, fill(source, temporary, permissions), destination.path);
}

// A copy to NUL reads the whole source, as on DOS, and keeps nothing of it.
Result<Done> copy_to_null_device(const Descriptor& source)
{
    const Descriptor null_device = TRY(open_file(null_device_path, O_WRONLY, Access::writing));
    return copy_bytes(source, null_device.number());
}

// The file to read from: NUL reads as an empty file, as on DOS; a device with
// nothing behind it, and a host file that is not a regular one, are refused.
Result<Descriptor> open_source(const HostName& source)
{
    switch (source.kind) {
    case Kind::file:
        return open_regular_file(source.path);
    case Kind::null_device:
        return open_file(null_device_path, O_RDONLY, Access::reading);
    case Kind::unavailable_device:
        return file_failure(EACCES, Access::reading);
    case Kind::missing:
    case Kind::folder:
    case Kind::dangling_link:
        break;
    }
    return file_failure(ENOENT, Access::other);
}

Result<Done> copy_file(std::string_view source_name, std::string_view destination_name)
{
    const HostName source = TRY(find_name(source_name));
    const Descriptor input = TRY(open_source(source));
    const HostName destination = TRY(destination_of(source, destination_name));
    if (destination.kind == Kind::null_device) {
        return copy_to_null_device(input);
    }
    if (destination.kind == Kind::unavailable_device) {
        return file_failure(EACCES, Access::writing);
    }
    TRY(refuse_copy_onto_itself(input, destination));
    return replace_with_copy(input, destination);
}

Result<Done> run_copy(const Invocation& invocation)
{
    const std::string_view destination_name = invocation.names.size() > 1 ? invocation.names[1] : std::string_view();
    auto copied = copy_file(invocation.names[0], destination_name);
    if (!copied.ok()) {
        return Failure { copied.failure().message + "\n" + std::string(no_file_copied) };
    }
    show_line(one_file_copied);
    return Done {};
}

// Writes a file's bytes up to the first end-of-file mark.
Result<Done> run_type(const Invocation& invocation)
{
    const HostName found = TRY(find_name(invocation.names[0]));
    const Descriptor file = TRY(open_source(found));
    std::vector<char> buffer(copy_buffer_size);
    for (;;) {
        const std::size_t count = TRY(read_some(file, buffer));
        const std::string_view bytes(buffer.data(), count);
        const std::size_t mark = bytes.find(end_of_file_mark);
        TRY(write_all(standard_output, bytes.substr(0, mark)));
        if (count == 0 || mark != std::string_view::npos) {
            return Done {};
        }
    }
}

// ECHO shows its tail but the one blank behind the word; ECHO alone shows
// the state that ECHO ON and ECHO OFF set.
Result<Done> run_echo(const Invocation& invocation)
{
    const std::vector<std::string>& words = invocation.line.arguments;
    if (words.empty()) {
        show_line(invocation.session.echo == Echo::on ? "ECHO is on" : "ECHO is off");
    } else if (words.size() == 1 && (equal_ignoring_case(words[0], "ON") || equal_ignoring_case(words[0], "OFF"))) {
        invocation.session.echo = equal_ignoring_case(words[0], "ON") ? Echo::on : Echo::off;
    } else {
        show_line(std::string_view(invocation.line.tail).substr(1));
    }
    return Done {};
}

Result<Done> run_rem(const Invocation&)
{
    return Done {};
}

Result<Done> run_exit(const Invocation& invocation)
{
    invocation.session.continuation = Continuation::stop;
    return Done {};
}

constexpr CommandRow command_table[] = {
    { "IF", run_if, Words::free_text, 0, unlimited, "" },
    { "DEL", run_del, Words::names, 1, 1, "" },
    { "ERASE", run_del, Words::names, 1, 1, "" },
    { "REN", run_ren, Words::names, 2, 2, "" },
    { "RENAME", run_ren, Words::names, 2, 2, "" },
    { "COPY", run_copy, Words::names, 1, 2, "BY" },
    { "TYPE", run_type, Words::names, 1, 1, "" },
    { "ECHO", run_echo, Words::free_text, 0, unlimited, "" },
    { "REM", run_rem, Words::free_text, 0, unlimited, "" },
    { "EXIT", run_exit, Words::free_text, 0, unlimited, "" },
};

const CommandRow* find_command(std::string_view name)
{
    for (const CommandRow& row : command_table) {
        if (equal_ignoring_case(row.name, name)) {
            return &row;
        }
    }
    return nullptr;
}

bool accepts_switch(const CommandRow& row, std::string_view word)
{
    if (word.size() != 2) {
        return false;
    }
    return row.switches.find(upper_case(word[1])) != std::string_view::npos;
}

// The names among a command's words, once its switches and their number are
// found good.
Result<std::vector<std::string_view>> checked_names(const CommandRow& row, const CommandLine& line)
{
    std::vector<std::string_view> names;
    if (row.words == Words::free_text) {
        return names;
    }
    for (const std::string& word : line.arguments) {
        if (word.front() != switch_sign) {
            names.push_back(word);
        } else if (!accepts_switch(row, word)) {
            return dos_failure("Invalid switch - " + word);
        }
    }
    if (names.size() < row.fewest_names) {
        return dos_failure("Required parameter missing");
    }
    if (names.size() > row.most_names) {
        return dos_failure("Too many parameters");
    }
    return names;
}

// Shows the message of a failure on standard output, as DOS does.
Result<Done> shown(Result<Done> result)
{
    if (!result.ok()) {
        show_line(result.failure().message);
    }
    return result;
}

}  // namespace

Result<Done> run_command(const CommandLine& command_line, Session& session)
{
    if (command_line.command.empty()) {
        return Done {};
    }
    const CommandRow* row = find_command(command_line.command);
    if (row == nullptr) {
        return dos_failure("Bad command or file name");
    }
    std::vector<std::string_view> names = TRY(checked_names(*row, command_line));
    return row->run(Invocation { command_line, std::move(names), session });
}

Result<Done> run_line(std::string_view line, Session& session)
{
    auto command_line = parse_line(line);
    if (!command_line.ok()) {
        return shown(command_line.failure());
    }
    auto handles = RedirectedHandles::apply(command_line->redirections);
    if (!handles.ok()) {
        return shown(handles.failure());
    }
    return shown(run_command(*command_line, session));
}

}  // namespace doscmd
