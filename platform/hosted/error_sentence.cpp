#include "platform/hosted/error_sentence.h"

#include "base/errors.h"

#include <string_view>

namespace host {
namespace {

using enum base::ErrorNumber;

// Where the run stood when the error was raised.
enum class Stage {
    no_interpreter_named,  // COMSPEC is not set
    interpreter_refused,   // the interpreter could not be started
    disk_error,            // it ran and reported a critical error
    file_work,             // it ran without one, or had not been started yet
    any,                   // (a sentence for every stage)
};

struct Sentence {
    uint16_t number;
    Stage stage;
    std::string_view text;
};

// Stands in a sentence for the interpreter's path, as COMSPEC gives it.
constexpr std::string_view interpreter_mark = "%interpreter%";
// Stands for the interpreter that the advice names.
constexpr std::string_view usual_mark = "%usual%";

// The first row whose number and stage fit is taken.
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
        "a folder stands where a file is needed (kenemy.bak, kenemy.dat or the variant drawn): move it out of the "
        "game folder and run randomizer again." },
    { error_file_already_exists, Stage::file_work,
        "kenemy.dat could not be renamed to kenemy.bak, so nothing was copied: check that the game folder may be "
        "written to and run randomizer again." },
    { error_file_not_found, Stage::file_work,
        "the variant drawn is missing, so there is no kenemy.dat now: the previous data is in kenemy.bak; prepare "
        "every variant and rename kenemy.bak back to kenemy.dat, or run randomizer again." },
    { error_device_fault, Stage::file_work,
        "the copy made no kenemy.dat: the previous data is in kenemy.bak; check the disk, and rename kenemy.bak "
        "back to kenemy.dat or run randomizer again." },
};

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
    const std::size_t first = value.find_first_not_of(' ');
    return '"' + (first == std::string::npos ? std::string() : value.substr(first)) + '"';
}

void replace_marks(std::string& text, std::string_view mark, std::string_view by)
{
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size())) {
        text.replace(at, mark.size(), by);
    }
}

std::string completed(const Sentence& sentence, const ErrorCircumstances& circumstances)
{
    std::string text(sentence.text);
    replace_marks(text, interpreter_mark, interpreter_named(circumstances.comspec));
    replace_marks(text, usual_mark, circumstances.usual_interpreter);
    return text;
}

}  // namespace

std::string error_sentence(const ErrorCircumstances& circumstances)
{
    const Stage stage = stage_of(circumstances);
    for (const Sentence& sentence : sentences) {
        if (sentence.number == circumstances.number && (sentence.stage == stage || sentence.stage == Stage::any)) {
            return completed(sentence, circumstances);
        }
    }
    return "the run stopped with error " + std::to_string(circumstances.number)
        + ": see ERRORS in randomizer(1) for what it means.";
}

}  // namespace host
