#include "base/errors.h"
#include "platform/hosted/program_upcalls.h"
#include "programs/hosted/run_point.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

namespace programs {

using host::CommandOutcome;
using host::ErrorCircumstances;

namespace {

using enum base::ErrorNumber;
namespace fs = std::filesystem;

// Where the run stood when the error was raised, as far as the sentence's
// cause goes.
enum class Place {
    no_interpreter_named,  // COMSPEC is not set
    interpreter_refused,   // a command line's interpreter could not be started
    disk_error,            // it ran and reported a critical error
    interpreter_ran,       // it ran without one
    names_check,           // the checks before any command line
    backup_check,          // kenemy.dat must be gone after the backup lines
    variant_check,         // the variant drawn must be a file
    room_check,            // that fits on the drive
    copy_check,            // the copy must be whole
    elsewhere,             // the screen, the draw
    any,                   // (a sentence for every place)
};

// What else tells failures of one number at one place apart.
enum class Sign {
    any,
    closed,          // the folder may not be searched or read
    no_kenemy_file,  // none of the rotation's names is there, in any spelling
    unreadable,      // a variant may not be read
    not_dos_style,   // the interpreter ended with a status no DOS-style one gives
};

struct Sentence {
    uint16_t number;
    Place place;
    std::string_view cause;
    std::string_view remedy;
    Sign sign = Sign::any;
};

// Stands in a sentence for the interpreter's path, as COMSPEC gives it.
constexpr std::string_view interpreter_mark = "%interpreter%";
// Stands for the interpreter that the advice names.
constexpr std::string_view usual_mark = "%usual%";
// Stand for what the folder shows: the names that are one file or stand in
// two spellings; the variants that may not be read; those that are missing.
constexpr std::string_view tangled_mark = "%tangled%";
constexpr std::string_view unreadable_mark = "%unreadable%";
constexpr std::string_view missing_mark = "%missing%";
// Stands for the interpreter's exit status.
constexpr std::string_view status_mark = "%status%";
// Stands for the name, or the names, that the check which found a hidden
// or system file looked at.
constexpr std::string_view hidden_mark = "%hidden%";

constexpr std::string_view set_comspec = "set COMSPEC to the path of %usual%";
constexpr std::string_view check_the_disk = "check the disk and run randomizer again";

// The cause and what to do about it. The first row whose number, place and
// sign fit is taken; what the files are stands between the two (files_now
// below), so that what it asks for comes before the run that the remedy may
// ask for.
constexpr Sentence sentences[] = {
    { error_illegal_function_call, Place::no_interpreter_named,
        "COMSPEC is not set and there is no %usual% beside randomizer",
        "set COMSPEC to the path of %usual%, the command interpreter that does the file work" },
    { error_file_not_found, Place::interpreter_refused,
        "the command interpreter that COMSPEC names, %interpreter%, was not found", set_comspec },
    { error_access_denied, Place::interpreter_refused,
        "the command interpreter that COMSPEC names, %interpreter%, may not be run (a folder, or a file without "
        "execute permission)",
        set_comspec },
    { error_internal, Place::interpreter_refused,
        "the command interpreter that COMSPEC names, %interpreter%, is not a program this system can run",
        set_comspec },
    { error_out_of_memory, Place::interpreter_refused,
        "there was not enough memory to start the command interpreter %interpreter%",
        "close other programs and run randomizer again" },
    { error_too_many_files, Place::interpreter_refused,
        "too many files were open to start the command interpreter %interpreter%",
        "close some and run randomizer again" },
    { error_write_protected, Place::any, "the disk is write-protected", "make it writable and run randomizer again" },
    { error_disk_not_ready, Place::any, "the drive was not ready", check_the_disk },
    { error_disk_media, Place::any, "a disk error (bad media, or a read or write fault) stopped the run",
        check_the_disk },
    { error_device_fault, Place::disk_error, "a device failure stopped the command interpreter's file work",
        check_the_disk },
    // The core raises 76 for nothing but the interpreter: a folder on its
    // path is missing, or COMSPEC is too long to be a DOS path and no start
    // was tried at all.
    { error_path_not_found, Place::any,
        "the command interpreter that COMSPEC names, %interpreter%, was not found (a folder on its path is "
        "missing, or the path is too long)",
        set_comspec },
    { error_access_denied, Place::any,
        "the game folder may not be searched or read, so the run could not tell what its files are",
        "allow yourself to read and search it and run randomizer again", Sign::closed },
    { error_access_denied, Place::any,
        "a folder stands where a file is needed (kenemy.bak, kenemy.dat or the variant drawn)",
        "move it out of the game folder and run randomizer again" },
    { error_file_already_exists, Place::backup_check,
        "the command interpreter that COMSPEC names, %interpreter%, is not a DOS-style one (it ended the command "
        "line that renames kenemy.dat with status %status%, where a DOS-style interpreter ends with 0 or 1), so "
        "kenemy.dat was not renamed and nothing was copied",
        set_comspec, Sign::not_dos_style },
    { error_file_already_exists, Place::backup_check,
        "kenemy.dat could not be renamed to kenemy.bak, so nothing was copied",
        "check that the game folder may be written to and run randomizer again" },
    { error_file_not_found, Place::variant_check,
        "there is no kenemy file in this folder (no kenemy.dat, kenemy.bak or kenemy.1 to kenemy.4)",
        "is this the game's folder? Run randomizer in the folder that holds the game's kenemy.dat and its prepared "
        "variants",
        Sign::no_kenemy_file },
    { error_file_not_found, Place::variant_check, "%missing% (or a link that leads nowhere)",
        "prepare every variant and run randomizer again" },
    { error_device_fault, Place::copy_check, "the copy made no kenemy.dat, since %unreadable% may not be read",
        "allow reading every variant and run randomizer again", Sign::unreadable },
    { error_device_fault, Place::copy_check,
        "the copy made no kenemy.dat, or the system could not confirm it (a disk error)", check_the_disk },
    { error_device_fault, Place::any,
        "the system could not tell what the rotation's files are (a disk error, or too many files open)",
        "check the disk, close some programs and run randomizer again" },
    { error_disk_full, Place::room_check,
        "the disk is full: the variant drawn does not fit in its free space, so no copy was made",
        "make room on the disk and run randomizer again" },
    { error_disk_full, Place::any, "the disk is full: the copy of the variant drawn came out short and was deleted",
        "make room on the disk and run randomizer again" },
    { error_hidden_file, Place::names_check,
        "%hidden% a hidden or system file, which the command interpreter's file work may not see, so the run did not "
        "begin it",
        "clear the hidden and system attributes (attrib -h -s and the file's name) and run randomizer again" },
    { error_variant_changed, Place::any,
        "the variant drawn changed while it was copied (a program wrote to it or replaced it), so the copy could "
        "not be trusted and was deleted",
        "let whatever writes to the variants finish and run randomizer again" },
    { error_bad_file_name, Place::any, "%tangled%",
        "each of the rotation's names must stand for a file of its own: sort them out by hand (remove the link or "
        "the second spelling, keeping the file with the live data) and run randomizer again" },
};

// What the files are, by where the run stood: never advice that puts older
// data over newer. A rename is advised only where kenemy.dat is known to be
// gone or to be a copy of a variant, which stays in its kenemy.1 to kenemy.4.
constexpr std::string_view files_now(Files files)
{
    switch (files) {
    case Files::untouched:
        return "the run changed no file";
    case Files::before_copy:
        return "the previous data is in kenemy.dat, or in kenemy.bak if there is no kenemy.dat now; the next run "
               "keeps it";
    case Files::backup_made:
        return "there is no kenemy.dat now: any previous data is in kenemy.bak, which the next run keeps; to play "
               "before then, rename kenemy.bak to kenemy.dat";
    case Files::copying:
        return "the previous data is in kenemy.bak, and a kenemy.dat there now is only a copy of the variant drawn, "
               "perhaps cut short: first delete any such kenemy.dat and rename kenemy.bak to kenemy.dat";
    case Files::copied:
        return "kenemy.dat is the new copy and kenemy.bak holds the previous data";
    case Files::unknown:
        break;
    }
    return "look at what kenemy.dat and kenemy.bak hold before you change either";
}

// Kept in lower case for the sentences' sake; comparisons ignore case, so KENEMY.DAT in the folder
// counts as the first of them.
constexpr std::array<std::string_view, 6> rotation_names
    = { "kenemy.dat", "kenemy.bak", "kenemy.1", "kenemy.2", "kenemy.3", "kenemy.4" };

bool equal_ignoring_case(std::string_view left, std::string_view right)
{
    // Folds the ASCII letters alone, whatever the locale, which is enough because the rotation's
    // names hold no others.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // With both ends given, std::equal finds texts of different length unequal instead of reading
    // past the shorter one.
    return std::equal(
        left.begin(), left.end(), right.begin(), right.end(), [&](char a, char b) { return lower(a) == lower(b); });
}

// The entries of the folder that spell one of the rotation's names, in any
// case, in the order they sort; nothing when it cannot be listed.
std::vector<std::string> rotation_entries(const fs::path& folder, std::error_code& error)
{
    std::vector<std::string> entries;
    // The forms that take an error code report a failed listing through error instead of throwing.
    // A folder that cannot be opened gives the end at once; a failure on the way ends the loop
    // with error set and keeps the entries found so far, so a caller that relies on a name being
    // absent has to look at error too.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (std::any_of(rotation_names.begin(), rotation_names.end(),
                [&](std::string_view rotation) { return equal_ignoring_case(name, rotation); })) {
            entries.push_back(name);
        }
    }
    // A directory is listed in no particular order; sorting gives the same sentence for the same
    // folder each time. Capitals sort before small letters, so KENEMY.DAT comes ahead of
    // kenemy.bak.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Tests two separate rights. Listing the folder needs permission to read it, while looking up a
// name in it needs permission to search it; on a POSIX system a folder may grant the first without
// the second, so a successful listing does not settle the matter.
bool folder_closed(const fs::path& folder)
{
    std::error_code error;
    rotation_entries(folder, error);
    if (error == std::errc::permission_denied) {
        return true;
    }
    // symlink_status looks at the entry itself, so a link whose target lies in some other closed
    // folder does not make this one count as closed. A kenemy.dat that is merely missing has the
    // type not_found, not none, and does not count either.
    const fs::file_status status = fs::symlink_status(folder / "kenemy.dat", error);
    return status.type() == fs::file_type::none && error == std::errc::permission_denied;
}

// Joins names as a sentence lists them: one part stands alone, two give "a and b", three give "a,
// b and c", and no parts give an empty text.
std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        text += (index == 0 ? "" : index + 1 == parts.size() ? " and " : ", ") + parts[index];
    }
    return text;
}

// The pairs of entries that spell one name twice or lead to one file.
std::string tangled_names(const fs::path& folder)
{
    std::error_code error;
    const std::vector<std::string> entries = rotation_entries(folder, error);
    std::vector<std::string> pairs;
    // The inner loop starts behind the outer one, so each pair is compared once and no entry with
    // itself. Three entries that are all one file give three pairs.
    for (std::size_t one = 0; one < entries.size(); ++one) {
        for (std::size_t other = one + 1; other < entries.size(); ++other) {
            // equivalent follows links, so symbolic and hard links are both found. For a pair it
            // cannot examine, such as one with a link that leads nowhere, it returns false and the
            // pair is left out; the code itself is not needed.
            std::error_code ignored;
            // Spelling is tested first: where the file system ignores case or a link joins the two
            // spellings, the pair is reported once, as a matter of spelling.
            if (equal_ignoring_case(entries[one], entries[other])) {
                pairs.push_back(entries[one] + " and " + entries[other] + " are one name in two spellings");
            } else if (fs::equivalent(folder / entries[one], folder / entries[other], ignored)) {
                pairs.push_back(entries[one] + " and " + entries[other] + " are one file through a link");
            }
        }
    }
    // With no pair to name, for example because the folder cannot be listed, a general clause
    // takes the mark's place, so that the sentence still reads as a whole.
    return pairs.empty() ? "two of them are one file through a link, or one stands in two spellings" : joined(pairs);
}

// C's stdio rather than a stream: a file stream pulls the C++ library's
// locales into the program, a third of its code, for this one question.
bool opens_for_reading(const fs::path& file)
{
    std::FILE* opened = std::fopen(file.string().c_str(), "rb");
    if (!opened) {
        return false;
    }
    std::fclose(opened);
    return true;
}

std::vector<std::string> unreadable_variants(const fs::path& folder)
{
    std::error_code error;
    std::vector<std::string> unreadable;
    for (const std::string& name : rotation_entries(folder, error)) {
        const bool variant
            = name.size() == std::string_view("kenemy.1").size() && name.back() >= '1' && name.back() <= '4';
        if (variant && fs::is_regular_file(folder / name, error) && !opens_for_reading(folder / name)) {
            unreadable.push_back(name);
        }
    }
    return unreadable;
}

// The variants of the flow that are no file to copy, as the check sees them:
// missing, or a link that leads nowhere.
std::vector<std::string> missing_variants(const fs::path& folder, int16_t variants)
{
    std::vector<std::string> missing;
    for (int16_t variant = 1; variant <= variants; ++variant) {
        const std::string name = "kenemy." + std::to_string(variant);
        std::error_code error;
        if (!fs::exists(folder / name, error) && !error) {
            missing.push_back(name);
        }
    }
    return missing;
}

std::string missing_text(const fs::path& folder, int16_t variants)
{
    const std::vector<std::string> missing = missing_variants(folder, variants);
    if (missing.empty()) {
        return "the variant drawn is missing";
    }
    return missing.size() == 1 ? "the variant drawn, " + missing.front() + ", is missing"
                               : "the variant drawn, one of " + joined(missing) + ", is missing";
}

// What the check that raised the error looked at: kenemy.bak, kenemy.dat,
// or the flow's variants.
std::string hidden_text(uint16_t call_site, int16_t variants)
{
    const auto flow = static_cast<randomizer::Flow>(variants - variants_of(0));
    if (call_site == randomizer::call_site(flow, randomizer::Step::check_backup_name)) {
        return "kenemy.bak is";
    }
    if (call_site == randomizer::call_site(flow, randomizer::Step::check_live_name)) {
        return "kenemy.dat is";
    }
    if (variants == variants_of(0)) {
        return "kenemy.1 or kenemy.2 is";
    }
    return "one of kenemy.1 to kenemy." + std::to_string(variants) + " is";
}

// A DOS-style interpreter ends a command line with 0 when it did its work
// and 1 when it did not; a program that ends with any other status does not
// speak the command lines (a POSIX shell takes "/C" for a script's name).
bool not_dos_style(const std::optional<int>& exit_status)
{
    return exit_status && *exit_status != 0 && *exit_status != 1;
}

bool shows(const ErrorCircumstances& circumstances, Sign sign)
{
    const fs::path& folder = circumstances.folder;
    switch (sign) {
    case Sign::any:
        return true;
    case Sign::closed:
        return folder_closed(folder);
    case Sign::no_kenemy_file: {
        std::error_code error;
        return rotation_entries(folder, error).empty() && !error;
    }
    case Sign::unreadable:
        return !unreadable_variants(folder).empty();
    case Sign::not_dos_style:
        return not_dos_style(circumstances.exit_status);
    }
    return false;
}

Place place_of(const ErrorCircumstances& circumstances, Action action)
{
    if (!circumstances.comspec && action == Action::command_line) {
        return Place::no_interpreter_named;
    }
    switch (action) {
    case Action::command_line:
        switch (circumstances.last_command) {
        case CommandOutcome::start_refused:
            return Place::interpreter_refused;
        case CommandOutcome::critical_error:
            return Place::disk_error;
        case CommandOutcome::none_run:
        case CommandOutcome::ran:
            break;
        }
        return Place::interpreter_ran;
    case Action::check_names:
        return Place::names_check;
    case Action::check_backup:
        return Place::backup_check;
    case Action::check_variant:
        return Place::variant_check;
    case Action::check_room:
        return Place::room_check;
    case Action::check_copy:
        return Place::copy_check;
    case Action::start:
    case Action::screen:
    case Action::draw:
    case Action::end:
    case Action::unknown:
        break;
    }
    return Place::elsewhere;
}

// A command line that could not start (no interpreter named, a start
// refused, a COMSPEC too long to try) has changed nothing: the files are as
// before it. One that ran and met a critical error may have done part of its
// work.
Files files_at(const ErrorCircumstances& circumstances, const RunPoint& point)
{
    const bool line_ran = circumstances.last_command == CommandOutcome::critical_error
        || (circumstances.last_command == CommandOutcome::ran && circumstances.number == error_disk_full);
    return point.action == Action::command_line && !line_ran ? point.files_before : point.files;
}

// COMSPEC as the core uses it, the blanks right behind the "=" skipped, in quotes.
std::string interpreter_named(const std::optional<std::string>& comspec)
{
    const std::string value = comspec.value_or("");
    // Only spaces are skipped, and only in front: two spaces and then /bin/x give "/bin/x" in
    // quotes. An unset or wholly blank COMSPEC gives a pair of quotes with nothing between them.
    const std::size_t first = value.find_first_not_of(' ');
    return '"' + (first == std::string::npos ? std::string() : value.substr(first)) + '"';
}

void replace_marks(std::string& text, std::string_view mark, std::string_view by)
{
    // The search goes on behind the text just put in, so a replacement that happens to contain the
    // mark is not replaced again and the loop comes to an end.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size())) {
        text.replace(at, mark.size(), by);
    }
}

// The cause, what the files are, and the remedy, the marks filled in.
std::string completed(const Sentence& sentence, const ErrorCircumstances& circumstances, const RunPoint& point)
{
    std::string text = std::string(sentence.cause) + "; " + std::string(files_now(files_at(circumstances, point)))
        + "; " + std::string(sentence.remedy) + ".";
    replace_marks(text, interpreter_mark, interpreter_named(circumstances.comspec));
    replace_marks(text, usual_mark, circumstances.usual_interpreter);
    if (text.find(tangled_mark) != std::string::npos) {
        replace_marks(text, tangled_mark, tangled_names(circumstances.folder));
    }
    if (text.find(unreadable_mark) != std::string::npos) {
        replace_marks(text, unreadable_mark, joined(unreadable_variants(circumstances.folder)));
    }
    if (text.find(missing_mark) != std::string::npos) {
        replace_marks(text, missing_mark, missing_text(circumstances.folder, point.variants));
    }
    if (text.find(hidden_mark) != std::string::npos) {
        replace_marks(text, hidden_mark, hidden_text(circumstances.call_site, point.variants));
    }
    replace_marks(text, status_mark, std::to_string(circumstances.exit_status.value_or(0)));
    return text;
}

}  // namespace

std::string error_sentence(const ErrorCircumstances& circumstances)
{
    const RunPoint point = run_point(circumstances.call_site);
    const Place place = place_of(circumstances, point.action);
    for (const Sentence& sentence : sentences) {
        if (sentence.number == circumstances.number && (sentence.place == place || sentence.place == Place::any)
            && shows(circumstances, sentence.sign)) {
            return completed(sentence, circumstances, point);
        }
    }
    return "the run stopped with error " + std::to_string(circumstances.number) + "; "
        + std::string(files_now(files_at(circumstances, point)))
        + "; see ERRORS in randomizer(1) for what the error means.";
}

}  // namespace programs
