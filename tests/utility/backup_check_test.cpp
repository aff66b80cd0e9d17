// The live data survives every shape of the game folder that the three
// command lines cannot deal with: build/bin/randomizer with build/bin/doscmd
// on real files. Each run either completes or ends with its error report, and
// the data that was live before is whole afterwards in kenemy.dat or in
// kenemy.bak, also after a second run; no failed run says it is complete.
#include "randomizer/call_sites.h"
#include "tests/support/expected_screen.h"
#include "tests/support/program_runner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using randomizer::Flow;
using randomizer::Step;
using test_support::lines_of;
using test_support::ProgramResult;
using test_support::ScratchFolder;

const std::string randomizer_program = BUILD_BIN_DIR "/randomizer";
const std::string interpreter = BUILD_BIN_DIR "/doscmd";
const std::string live_data = "the live data";
const std::string old_backup = "the backup of the run before";

constexpr uid_t nobody = 65534;
// doscmd's COPY writes its new file as .doscmd-PID-N.tmp beside the target.
constexpr const char* temporary_prefix = ".doscmd-";
// Variants larger than the file-size limit of the copy that fails.
constexpr std::size_t large_variant = 1024 * 1024;
constexpr int file_size_limit_blocks = 64;

std::string variant_bytes(int variant)
{
    return "variant " + std::to_string(variant);
}

// A file's bytes, or only its size for one larger than any variant but the
// huge ones (which are never read whole).
std::optional<std::string> contents(const ScratchFolder& game, const std::string& name)
{
    const std::uintmax_t size = fs::file_size(game.path() / name);
    return size > large_variant ? "<" + std::to_string(size) + " bytes>" : game.read(name);
}

// What a name stands for, as one string: a file's bytes, "<link>" for a
// symbolic link, "<folder:" and its entries ">" for a folder, nothing when
// there is no such entry.
std::optional<std::string> entry_of(const ScratchFolder& game, const std::string& name)
{
    const fs::path path = game.path() / name;
    const fs::file_status status = fs::symlink_status(path);
    if (!fs::exists(status)) {
        return std::nullopt;
    }
    if (fs::is_symlink(status)) {
        return "<link>";
    }
    if (!fs::is_directory(status)) {
        return contents(game, name);
    }
    std::string entries = "<folder:";
    for (const auto& entry : fs::directory_iterator(path)) {
        entries += " " + entry.path().filename().string();
    }
    return entries + ">";
}

// The game folder of every case before its own change: two variants, the
// live file and the backup of the run before.
void prepare_game(const ScratchFolder& game)
{
    game.write("kenemy.1", variant_bytes(1));
    game.write("kenemy.2", variant_bytes(2));
    game.write("kenemy.dat", live_data);
    game.write("kenemy.bak", old_backup);
}

void replace_with_folder(const ScratchFolder& game, const std::string& name)
{
    fs::remove(game.path() / name);
    fs::create_directory(game.path() / name);
    std::ofstream(game.path() / name / "inside") << "kept";
}

// A backup that the user may not delete: a folder anyone may write, with the
// sticky bit, in which kenemy.bak belongs to root and everything else to
// the user who runs the utility.
void make_backup_undeletable(const ScratchFolder& game)
{
    fs::permissions(game.path(), fs::perms::all | fs::perms::sticky_bit);
    for (const char* name : { "kenemy.1", "kenemy.2", "kenemy.dat" }) {
        ASSERT_EQ(::chown((game.path() / name).c_str(), nobody, nobody), 0) << name;
    }
}

std::string script_interpreter(const ScratchFolder& tools, const std::string& body)
{
    const fs::path script = tools.path() / "interpreter";
    std::ofstream(script) << "#!/bin/sh\ntrap '' XFSZ\n" << body;
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    return script.string();
}

// Variants that the user may not read, in a game folder that is the user's
// own: the copy fails, as the README says, with error 57.
void make_variants_unreadable(const ScratchFolder& game)
{
    ASSERT_EQ(::chown(game.path().c_str(), nobody, nobody), 0);
    for (const char* name : { "kenemy.dat", "kenemy.bak" }) {
        ASSERT_EQ(::chown((game.path() / name).c_str(), nobody, nobody), 0) << name;
    }
    for (const char* name : { "kenemy.1", "kenemy.2" }) {
        fs::permissions(game.path() / name, fs::perms::none);
    }
}

// An interpreter that stands for doscmd on a full disk: doscmd itself, with
// a file-size limit far below a variant's size and SIGXFSZ ignored, so that
// the write fails as it would on a full disk.
std::string full_disk_interpreter(const ScratchFolder& tools)
{
    return script_interpreter(
        tools, "ulimit -f " + std::to_string(file_size_limit_blocks) + "\nexec " + interpreter + " \"$@\"\n");
}

// One whose COPY writes what fits on the full disk and says nothing, as
// DOS's does: cp under the same limit, which leaves the cut-short file.
std::string short_copy_interpreter(const ScratchFolder& tools)
{
    return script_interpreter(tools,
        "case \"$2\" in copy\\ *)\n  set -- $2\n  ulimit -f " + std::to_string(file_size_limit_blocks)
            + "\n  cp \"$2\" \"$3\" 2>/dev/null\n  exit 0 ;;\nesac\nexec " + interpreter + " \"$@\"\n");
}

// Variants above 4 GiB, sparse so that they take no room, and a COPY that
// says nothing when it stops at 4,600,000,000 bytes: the target is made
// sparse at that size.
constexpr std::uintmax_t huge_variant = 5'000'000'000;
constexpr std::uintmax_t huge_copy = 4'600'000'000;

void make_variants_huge(const ScratchFolder& game)
{
    fs::resize_file(game.path() / "kenemy.1", huge_variant);
    fs::resize_file(game.path() / "kenemy.2", huge_variant);
}

std::string huge_copy_interpreter(const ScratchFolder& tools)
{
    return script_interpreter(tools,
        "case \"$2\" in copy\\ *)\n  set -- $2\n  truncate -s " + std::to_string(huge_copy)
            + " \"$3\"\n  exit 0 ;;\nesac\nexec " + interpreter + " \"$@\"\n");
}

// doscmd, while another program adds to the variant it is asked to copy.
std::string growing_variant_interpreter(const ScratchFolder& tools)
{
    return script_interpreter(tools,
        "case \"$2\" in copy\\ *)\n  variant=${2#copy }\n  printf ' and more' >>\"${variant%% *}\" ;;\nesac\nexec "
            + interpreter + " \"$@\"\n");
}

enum class User { caller, nobody };
// How the copy fares: a full disk, one that cuts copies short or the huge
// ones at 4,600,000,000 bytes, or a variant that grows while it is copied.
enum class Disk { roomy, full, cuts_copies_short, cuts_huge_copies, variant_grows };

struct Shape {
    const char* name;
    std::function<void(const ScratchFolder&)> change;
    User user;
    Disk disk;
    Step stop;  // Step::end: the run completes
    int error;
    std::optional<std::string> live_after;
    std::optional<std::string> backup_after;
    std::string kept = live_data;  // whole in kenemy.dat or kenemy.bak after every run
};

std::string interpreter_for(Disk disk, const ScratchFolder& tools)
{
    switch (disk) {
    case Disk::full:
        return full_disk_interpreter(tools);
    case Disk::cuts_copies_short:
        return short_copy_interpreter(tools);
    case Disk::cuts_huge_copies:
        return huge_copy_interpreter(tools);
    case Disk::variant_grows:
        return growing_variant_interpreter(tools);
    case Disk::roomy:
        break;
    }
    return interpreter;
}

ProgramResult run_utility(const ScratchFolder& game, const Shape& shape, const ScratchFolder& tools)
{
    test_support::ProgramRun run;
    if (shape.user == User::nobody) {
        run.argv = { "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups" };
    }
    run.argv.push_back(randomizer_program);
    run.folder = game.path();
    run.environment
        = { { "PATH", "/usr/bin:/bin" }, { "TERM", "xterm" }, { "COMSPEC", interpreter_for(shape.disk, tools) } };
    return test_support::run_program(run);
}

// The live file replaced by a symbolic link to the backup, whose real file
// (spelt as target names it) holds the live data.
void live_file_leads_to(const ScratchFolder& game, const std::string& backup, const fs::path& target)
{
    fs::remove(game.path() / "kenemy.bak");
    fs::remove(game.path() / "kenemy.dat");
    game.write(backup, live_data);
    fs::create_symlink(target, game.path() / "kenemy.dat");
}

// After every run: the data to keep is whole in kenemy.dat or kenemy.bak
// (read through a link, as the game would read it), no temporary is left,
// and a failed run does not say it is complete.
void expect_kept(const ScratchFolder& game, const Shape& shape, const ProgramResult& result)
{
    auto data_of = [&](const char* name) {
        return fs::is_regular_file(game.path() / name) ? contents(game, name) : std::nullopt;
    };
    EXPECT_TRUE(data_of("kenemy.dat") == shape.kept || data_of("kenemy.bak") == shape.kept) << shape.name;
    for (const std::string& name : game.names()) {
        EXPECT_NE(name.rfind(temporary_prefix, 0), 0u) << shape.name << ": " << name << " was left behind";
    }
    if (shape.stop != Step::end) {
        EXPECT_EQ(result.output.find("RANDOMIZATION complete"), std::string::npos) << shape.name << "\n"
                                                                                   << result.output;
    }
}

// A folder large enough that the run looks for each spelling of a name
// rather than list the folder.
void crowd(const ScratchFolder& game)
{
    for (int other = 0; other < 3000; ++other) {
        game.write("other" + std::to_string(other) + ".txt", "");
    }
}

TEST(BackupCheck, TheLiveDataSurvivesEveryShapeOfTheGameFolder)
{
    const std::string folder_kept = "<folder: inside>";
    const Shape shapes[] = {
        { "backup_is_a_folder", [](const ScratchFolder& game) { replace_with_folder(game, "kenemy.bak"); },
            User::caller, Disk::roomy, Step::check_backup_name, 75, live_data, folder_kept },
        { "live_file_is_a_folder", [](const ScratchFolder& game) { replace_with_folder(game, "kenemy.dat"); },
            User::caller, Disk::roomy, Step::check_live_name, 75, folder_kept, old_backup, old_backup },
        { "backup_is_a_link_to_a_folder",
            [](const ScratchFolder& game) {
                fs::remove(game.path() / "kenemy.bak");
                fs::create_directory(game.path() / "elsewhere");
                fs::create_directory_symlink("elsewhere", game.path() / "kenemy.bak");
            },
            User::caller, Disk::roomy, Step::check_backup_name, 75, live_data, "<link>" },
        { "backup_is_a_dangling_link",
            [](const ScratchFolder& game) {
                fs::remove(game.path() / "kenemy.bak");
                fs::create_symlink("nowhere", game.path() / "kenemy.bak");
            },
            User::caller, Disk::roomy, Step::end, 0, std::nullopt, live_data },
        { "variants_unreadable", make_variants_unreadable, User::nobody, Disk::roomy, Step::check_copy_made, 57,
            std::nullopt, live_data },
        { "backup_cannot_be_deleted", make_backup_undeletable, User::nobody, Disk::roomy, Step::check_backup_made, 58,
            live_data, old_backup },
        { "variants_missing",
            [](const ScratchFolder& game) {
                fs::remove(game.path() / "kenemy.1");
                fs::remove(game.path() / "kenemy.2");
            },
            User::caller, Disk::roomy, Step::check_variant, 53, std::nullopt, live_data },
        { "copy_fails_on_a_full_disk",
            [](const ScratchFolder& game) {
                game.write("kenemy.1", std::string(large_variant, '1'));
                game.write("kenemy.2", std::string(large_variant, '2'));
            },
            User::caller, Disk::full, Step::check_copy_made, 57, std::nullopt, live_data },
        { "copy_cut_short_on_a_full_disk",
            [](const ScratchFolder& game) {
                game.write("kenemy.1", std::string(large_variant, '1'));
                game.write("kenemy.2", std::string(large_variant, '2'));
            },
            User::caller, Disk::cuts_copies_short, Step::drop_short_copy, 61, std::nullopt, live_data },
        { "no_live_file_keeps_the_backup", [](const ScratchFolder& game) { fs::remove(game.path() / "kenemy.dat"); },
            User::caller, Disk::roomy, Step::end, 0, std::nullopt, old_backup, old_backup },
        { "live_file_a_relative_link_to_the_backup",
            [](const ScratchFolder& game) { live_file_leads_to(game, "kenemy.bak", "kenemy.bak"); }, User::caller,
            Disk::roomy, Step::check_links, 64, "<link>", live_data },
        { "live_file_an_absolute_link_to_the_backup",
            [](const ScratchFolder& game) { live_file_leads_to(game, "kenemy.bak", game.path() / "kenemy.bak"); },
            User::caller, Disk::roomy, Step::check_links, 64, "<link>", live_data },
        { "live_file_a_link_to_the_backup_in_capitals",
            [](const ScratchFolder& game) { live_file_leads_to(game, "KENEMY.BAK", "KENEMY.BAK"); }, User::caller,
            Disk::roomy, Step::check_links, 64, "<link>", std::nullopt },
        { "live_file_and_backup_two_names_of_one_file",
            [](const ScratchFolder& game) {
                fs::remove(game.path() / "kenemy.bak");
                ASSERT_EQ(std::system(("cd '" + game.path().string() + "' && ln kenemy.dat kenemy.bak").c_str()), 0);
            },
            User::caller, Disk::roomy, Step::end, 0, std::nullopt, live_data },
        { "variant_another_name_of_the_live_file",
            [](const ScratchFolder& game) {
                fs::remove(game.path() / "kenemy.2");
                fs::create_hard_link(game.path() / "kenemy.dat", game.path() / "kenemy.2");
            },
            User::caller, Disk::roomy, Step::check_links, 64, live_data, old_backup },
        { "huge_copy_cut_short", make_variants_huge, User::caller, Disk::cuts_huge_copies, Step::drop_short_copy, 61,
            std::nullopt, live_data },
        { "variant_grows_during_the_copy", [](const ScratchFolder&) {}, User::caller, Disk::variant_grows,
            Step::drop_short_copy, 66, std::nullopt, live_data },
        { "variant_a_link_to_the_live_file",
            [](const ScratchFolder& game) {
                fs::remove(game.path() / "kenemy.1");
                fs::create_symlink("kenemy.dat", game.path() / "kenemy.1");
            },
            User::caller, Disk::roomy, Step::check_links, 64, live_data, old_backup },
        { "live_file_in_two_spellings", [](const ScratchFolder& game) { game.write("KENEMY.DAT", "another copy"); },
            User::caller, Disk::roomy, Step::check_live_spellings, 64, live_data, old_backup },
        { "live_file_in_two_spellings_among_thousands",
            [](const ScratchFolder& game) {
                crowd(game);
                game.write("kEnEmY.dAt", "another copy");
            },
            User::caller, Disk::roomy, Step::check_live_spellings, 64, live_data, old_backup },
        { "backup_in_two_spellings_among_thousands",
            [](const ScratchFolder& game) {
                crowd(game);
                game.write("KENEMY.BAK", "another copy");
            },
            User::caller, Disk::roomy, Step::check_backup_spellings, 64, live_data, old_backup },
        { "live_file_linked_in_capitals_among_thousands",
            [](const ScratchFolder& game) {
                crowd(game);
                fs::create_hard_link(game.path() / "kenemy.dat", game.path() / "KENEMY.DAT");
            },
            User::caller, Disk::roomy, Step::check_live_spellings, 64, live_data, old_backup },
        { "variants_lead_nowhere",
            [](const ScratchFolder& game) {
                for (const char* name : { "kenemy.1", "kenemy.2" }) {
                    fs::remove(game.path() / name);
                    fs::create_symlink("nowhere", game.path() / name);
                }
            },
            User::caller, Disk::roomy, Step::check_variant, 53, std::nullopt, live_data },
    };
    for (const Shape& shape : shapes) {
        if (shape.user == User::nobody && ::geteuid() != 0) {
            std::printf("%s left out: it needs root to run the utility as another user\n", shape.name);
            continue;
        }
        ScratchFolder game;
        ScratchFolder tools;
        prepare_game(game);
        shape.change(game);
        const ProgramResult result = run_utility(game, shape, tools);

        const std::vector<std::string> expected = test_support::expected_rows(Flow::two, shape.stop, shape.error);
        std::vector<std::string> rows = lines_of(result.output);
        rows.resize(std::min(rows.size(), expected.size()));
        EXPECT_EQ(rows, expected) << shape.name << "\n" << result.output;
        EXPECT_EQ(result.exit_status, shape.stop == Step::end ? 0 : 1) << shape.name;
        if (shape.stop == Step::end) {
            const std::optional<std::string> live = entry_of(game, "kenemy.dat");
            EXPECT_TRUE(live == variant_bytes(1) || live == variant_bytes(2)) << shape.name;
        } else {
            EXPECT_EQ(entry_of(game, "kenemy.dat"), shape.live_after) << shape.name;
        }
        EXPECT_EQ(entry_of(game, "kenemy.bak"), shape.backup_after) << shape.name;
        expect_kept(game, shape, result);
        if (shape.stop != Step::end) {
            const ProgramResult again = run_utility(game, shape, tools);
            EXPECT_EQ(again.exit_status, 1) << shape.name << " the second time\n" << again.output;
            expect_kept(game, shape, again);
        }
    }
}

}  // namespace
