/*
 * Turns an error number and the circumstances of a run into one sentence of advice for the user.
 * error_sentence works out the stage from COMSPEC and the last command's outcome, then walks the
 * table from the top and takes the first row that fits; the folder is examined only after a row's
 * number and stage agree. completed then fills the marks in the chosen text. The folder is read
 * again by each check, so the advice describes it as it stands after the failure, not as the run
 * found it.
 */
#include "platform/hosted/error_sentence.h"

#include "base/errors.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace host {
namespace {

using enum base::ErrorNumber;
namespace fs = std::filesystem;

// Where the run stood when the error was raised.
enum class Stage {
    no_interpreter_named,  // COMSPEC is not set
    interpreter_refused,   // the interpreter could not be started
    disk_error,            // it ran and reported a critical error
    file_work,             // it ran without one, or had not been started yet
    any,                   // (a sentence for every stage)
};

// What the game folder shows, for numbers that stand for several failures.
enum class Shape {
    any,
    closed,          // the folder may not be searched or read
    no_kenemy_file,  // none of the rotation's names is there, in any spelling
    backup_there,    // kenemy.bak is there
    unreadable,      // a variant may not be read
};

// One row of the table. A row with a particular shape must stand before the row of the same number
// and stage that accepts any shape, or it would never be reached: for error_access_denied during
// file work, the closed folder comes before the general advice about a folder in a file's place.
struct Sentence {
    uint16_t number;
    Stage stage;
    std::string_view text;
    Shape shape = Shape::any;
};

// Stands in a sentence for the interpreter's path, as COMSPEC gives it.
constexpr std::string_view interpreter_mark = "%interpreter%";
// Stands for the interpreter that the advice names.
constexpr std::string_view usual_mark = "%usual%";
// Stand for what the folder shows: the names that are one file or stand in
// two spellings; the variants that may not be read.
constexpr std::string_view tangled_mark = "%tangled%";
constexpr std::string_view unreadable_mark = "%unreadable%";

// The first row whose number, stage and shape of the folder fit is taken.
constexpr Sentence sentences[] = {
    { error_illegal_function_call, Stage::no_interpreter_named,
        "COMSPEC is not set and there is no %usual% beside randomizer: set COMSPEC to the path of %usual%, the "
        "command interpreter that does the file work." },
    { error_file_not_found, Stage::interpreter_refused,
        "the command interpreter that COMSPEC names, %interpreter%, was not found: set COMSPEC to the path of "
        "%usual%." },
    { error_access_denied, Stage::interpreter_refused,
        "the command interpreter that COMSPEC names, %interpreter%, may not be run (a folder, or a file without "
        "execute permission): set COMSPEC to the path of %usual%." },
    { error_internal, Stage::interpreter_refused,
        "the command interpreter that COMSPEC names, %interpreter%, is not a program this system can run: set "
        "COMSPEC to the path of %usual%." },
    { error_out_of_memory, Stage::interpreter_refused,
        "there was not enough memory to start the command interpreter %interpreter%: close other programs and run "
        "randomizer again." },
    { error_too_many_files, Stage::interpreter_refused,
        "too many files were open to start the command interpreter %interpreter%: close some and run randomizer "
        "again." },
    { error_write_protected, Stage::disk_error,
        "the disk is write-protected, so the command interpreter could not change the files: make it writable "
        "and run randomizer again; the previous data may be in kenemy.bak." },
    { error_disk_not_ready, Stage::disk_error,
        "the drive was not ready for the command interpreter's file work: check the disk and run randomizer "
        "again; the previous data may be in kenemy.bak." },
    { error_disk_media, Stage::disk_error,
        "a disk error (bad media, or a read or write fault) stopped the file work: check the disk and run "
        "randomizer again; the previous data may be in kenemy.bak." },
    { error_device_fault, Stage::disk_error,
        "a device failure stopped the file work: check the disk and run randomizer again; the previous data may "
        "be in kenemy.bak." },
    // The core raises 76 for nothing but the interpreter: a folder on its
    // path is missing, or COMSPEC is too long to be a DOS path and no start
    // was tried at all.
    { error_path_not_found, Stage::any,
        "the command interpreter that COMSPEC names, %interpreter%, was not found (a folder on its path is "
        "missing, or the path is too long): set COMSPEC to the path of %usual%." },
    { error_access_denied, Stage::file_work,
        "the game folder may not be searched or read, so the run could not tell what its files are and changed "
        "nothing: allow yourself to read and search it and run randomizer again.",
        Shape::closed },
    { error_access_denied, Stage::file_work,
        "a folder stands where a file is needed (kenemy.bak, kenemy.dat or the variant drawn): move it out of the "
        "game folder and run randomizer again." },
    { error_file_already_exists, Stage::file_work,
        "kenemy.dat could not be renamed to kenemy.bak, so nothing was copied: check that the game folder may be "
        "written to and run randomizer again." },
    { error_file_not_found, Stage::file_work,
        "there is no kenemy file in this folder (no kenemy.dat, kenemy.bak or kenemy.1 to kenemy.4): is this the "
        "game's folder? Run randomizer in the folder that holds the game's kenemy.dat and its prepared variants.",
        Shape::no_kenemy_file },
    { error_file_not_found, Stage::file_work,
        "the variant drawn is missing, so there is no kenemy.dat now: the previous data is in kenemy.bak; prepare "
        "every variant and rename kenemy.bak back to kenemy.dat, or run randomizer again.",
        Shape::backup_there },
    { error_file_not_found, Stage::file_work,
        "the variant drawn is missing (or a link that leads nowhere), and there was no kenemy.dat to keep: prepare "
        "every variant and run randomizer again." },
    { error_device_fault, Stage::file_work,
        "the copy made no kenemy.dat, since %unreadable% may not be read: the previous data is in kenemy.bak; allow "
        "reading every variant and run randomizer again.",
        Shape::unreadable },
    { error_device_fault, Stage::file_work,
        "the copy made no kenemy.dat: the previous data is in kenemy.bak; check the disk, and rename kenemy.bak "
        "back to kenemy.dat or run randomizer again." },
    { error_disk_full, Stage::file_work,
        "the disk is full: the variant drawn does not fit, so there is no kenemy.dat now and the previous data is "
        "in kenemy.bak, which the next run keeps; make room on the disk and run randomizer again." },
    { error_bad_file_name, Stage::file_work,
        "%tangled%, so the run changed nothing: each of the rotation's names must stand for a file of its own; "
        "sort them out by hand (remove the link or the second spelling, keeping the file with the live data) and "
        "run randomizer again." },
};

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

// Finds the variants that cannot be read by trying to open them, not by judging permission bits,
// so the result reflects what the system grants this user, access lists included.
std::vector<std::string> unreadable_variants(const fs::path& folder)
{
    std::error_code error;
    std::vector<std::string> unreadable;
    for (const std::string& name : rotation_entries(folder, error)) {
        // The entries are already known to spell a rotation name, so the length and the last
        // character suffice: kenemy.dat and kenemy.bak are two characters longer than kenemy.1.
        const bool variant
            = name.size() == std::string_view("kenemy.1").size() && name.back() >= '1' && name.back() <= '4';
        // The type is checked before the file is opened. A folder or a dead link under a variant's
        // name is therefore not called unreadable, and a named pipe is never opened, which could
        // wait for a writer without end.
        if (variant && fs::is_regular_file(folder / name, error) && !std::ifstream(folder / name)) {
            unreadable.push_back(name);
        }
    }
    return unreadable;
}

bool shows(const fs::path& folder, Shape shape)
{
    switch (shape) {
    case Shape::any:
        return true;
    case Shape::closed:
        return folder_closed(folder);
    case Shape::no_kenemy_file: {
        std::error_code error;
        // An empty list counts only when the listing succeeded; otherwise a folder that could not
        // be read would be described as holding no kenemy file.
        return rotation_entries(folder, error).empty() && !error;
    }
    case Shape::backup_there: {
        std::error_code error;
        const std::vector<std::string> entries = rotation_entries(folder, error);
        return std::any_of(entries.begin(), entries.end(),
            [](const std::string& name) { return equal_ignoring_case(name, "kenemy.bak"); });
    }
    case Shape::unreadable:
        return !unreadable_variants(folder).empty();
    }
    return false;
}

// An unset COMSPEC outranks the last command's outcome: only rows for no_interpreter_named or for
// any stage can then fit. A COMSPEC that is set but empty is not caught here and goes on to the
// switch.
Stage stage_of(const ErrorCircumstances& circumstances)
{
    if (!circumstances.comspec) {
        return Stage::no_interpreter_named;
    }
    switch (circumstances.last_command) {
    case CommandOutcome::start_refused:
        return Stage::interpreter_refused;
    case CommandOutcome::critical_error:
        return Stage::disk_error;
    // With no command run yet, or the last one finished without a critical error, the cause is
    // looked for in the files themselves.
    case CommandOutcome::none_run:
    case CommandOutcome::ran:
        break;
    }
    return Stage::file_work;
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

std::string completed(const Sentence& sentence, const ErrorCircumstances& circumstances)
{
    std::string text(sentence.text);
    replace_marks(text, interpreter_mark, interpreter_named(circumstances.comspec));
    replace_marks(text, usual_mark, circumstances.usual_interpreter);
    // The test looks redundant beside replace_marks, but the replacement is computed before that
    // call: without the test, every sentence would cost a listing and a comparison of the folder's
    // files. The same holds for the unreadable variants below.
    if (text.find(tangled_mark) != std::string::npos) {
        replace_marks(text, tangled_mark, tangled_names(circumstances.folder));
    }
    if (text.find(unreadable_mark) != std::string::npos) {
        replace_marks(text, unreadable_mark, joined(unreadable_variants(circumstances.folder)));
    }
    return text;
}

}  // namespace

std::string error_sentence(const ErrorCircumstances& circumstances)
{
    const Stage stage = stage_of(circumstances);
    // For error_file_not_found during file work, a folder without any rotation name takes the
    // first such row, one with kenemy.bak the second, and any other the third, which accepts every
    // shape.
    for (const Sentence& sentence : sentences) {
        if (sentence.number == circumstances.number && (sentence.stage == stage || sentence.stage == Stage::any)
            && shows(circumstances.folder, sentence.shape)) {
            return completed(sentence, circumstances);
        }
    }
    // Also reached by a number that the table does hold, but only for another stage or shape.
    return "the run stopped with error " + std::to_string(circumstances.number)
        + ": see ERRORS in randomizer(1) for what it means.";
}

}  // namespace host
