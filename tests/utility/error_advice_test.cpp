// The advice after an error report, followed to the letter, keeps the live
// data: build/bin/randomizer with build/bin/doscmd on real files, made to
// fail at each statement that can fail, by a system call of its own or of the
// interpreter's made to fail (strace), by an interpreter that goes away or
// is none of DOS's kind, by a folder that may not be written to and by a
// file-size limit. The sentence's renames and deletes are carried out as
// written (a rename replaces what has the new name, as a POSIX rename
// does); then the data that was live before the run must be whole in
// kenemy.dat, and after one more run, in kenemy.dat or kenemy.bak.
#include "randomizer/call_sites.h"
#include "tests/support/program_runner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using randomizer::Flow;
using randomizer::Step;
using test_support::ProgramResult;
using test_support::ScratchFolder;

const std::string randomizer_program = BUILD_BIN_DIR "/randomizer";
const std::string interpreter = BUILD_BIN_DIR "/doscmd";
const std::string strace_program = "/usr/bin/strace";
const std::string setpriv_program = "/usr/bin/setpriv";
const std::string live_data = "the live data";
const std::string old_backup = "the backup of the run before";
constexpr uid_t nobody = 65534;
constexpr std::size_t large_variant = 1024 * 1024;

void prepare_game(const ScratchFolder& game)
{
    game.write("kenemy.1", "variant 1");
    game.write("kenemy.2", "variant 2");
    game.write("kenemy.dat", live_data);
    game.write("kenemy.bak", old_backup);
}

// How the run is made to fail: the words before the randomizer's own (strace,
// setpriv) and the interpreter COMSPEC names.
struct Failure {
    std::string name;
    std::vector<std::string> prefix;
    std::string comspec = interpreter;
};

ProgramResult run_utility(const ScratchFolder& game, const Failure& failure)
{
    test_support::ProgramRun run;
    run.argv = failure.prefix;
    run.argv.push_back(randomizer_program);
    run.folder = game.path();
    run.environment = { { "PATH", "/usr/bin:/bin" }, { "TERM", "xterm" }, { "COMSPEC", failure.comspec } };
    return test_support::run_program(run);
}

struct Report {
    int number;
    int call_site;
    std::string sentence;
};

std::optional<Report> report_of(const ProgramResult& result)
{
    std::smatch report;
    std::smatch sentence;
    const std::regex report_line("Error +(-?[0-9]+) +at pgm-ctr: +([0-9]+)");
    const std::regex sentence_line("randomizer: ([^\n]*)");
    if (!std::regex_search(result.output, report, report_line)
        || !std::regex_search(result.output, sentence, sentence_line)) {
        return std::nullopt;
    }
    return Report { std::stoi(report[1]), std::stoi(report[2]), sentence[1] };
}

std::optional<Step> step_of(int call_site)
{
    const int first = randomizer::call_site(Flow::two, Step::check_backup_name);
    if (call_site < first || call_site > randomizer::call_site(Flow::two, Step::end)) {
        return std::nullopt;
    }
    return static_cast<Step>(call_site - first);
}

std::optional<std::string> data_of(const ScratchFolder& game, const char* name)
{
    return fs::is_regular_file(game.path() / name) ? game.read(name) : std::nullopt;
}

ProgramResult run_again(const ScratchFolder& game)
{
    return run_utility(game, { "again", {} });
}

// What following a sentence did: the files changed by hand, the utility run
// again.
struct Followed {
    bool files_changed = false;
    bool ran_again = false;
};

// The instructions a sentence may give, in the order it gives them, as the
// user would carry them out; any other imperative about a file fails.
struct Instruction {
    std::regex words;
    void (*carry_out)(const ScratchFolder&, Followed&);
};

void delete_live_file(const ScratchFolder& game, Followed& followed)
{
    fs::remove(game.path() / "kenemy.dat");
    followed.files_changed = true;
}

void rename_backup(const ScratchFolder& game, Followed& followed)
{
    if (fs::exists(game.path() / "kenemy.bak")) {
        fs::rename(game.path() / "kenemy.bak", game.path() / "kenemy.dat");
    }
    followed.files_changed = true;
}

// Once the cause is mended: the run after the advice has what it needs.
void run_utility_again(const ScratchFolder& game, Followed& followed)
{
    const ProgramResult again = run_again(game);
    EXPECT_EQ(again.exit_status, 0) << again.output;
    followed.ran_again = true;
}

Followed follow(const ScratchFolder& game, std::string sentence)
{
    const Instruction instructions[] = {
        { std::regex("delete any such kenemy\\.dat"), delete_live_file },
        { std::regex("rename kenemy\\.bak (back )?to kenemy\\.dat"), rename_backup },
        { std::regex("run randomizer again"), run_utility_again },
    };
    Followed followed;
    std::string between;  // the words around the instructions
    for (;;) {
        const Instruction* first = nullptr;
        std::smatch first_match;
        for (const Instruction& instruction : instructions) {
            std::smatch match;
            if (std::regex_search(sentence, match, instruction.words)
                && (first == nullptr || match.position(0) < first_match.position(0))) {
                first = &instruction;
                first_match = match;
            }
        }
        if (first == nullptr) {
            break;
        }
        first->carry_out(game, followed);
        between += first_match.prefix().str() + " / ";
        sentence = first_match.suffix();
    }
    between += sentence;
    EXPECT_FALSE(std::regex_search(between, std::regex("\\b(rename|delete|remove|move) |\\bcopy kenemy")))
        << "an instruction the test does not know: " << between;
    return followed;
}

// The run failed with a report and a sentence; the advice, followed in its
// order, keeps the data live before the run: in kenemy.dat after changes by
// hand alone, in kenemy.dat or kenemy.bak after the run it asks for; where
// it asks for none, the run that follows keeps it.
void expect_advice_keeps_the_data(const ScratchFolder& game, const std::string& name, const Report& report)
{
    const std::string where = name + ": Error " + std::to_string(report.number) + " at "
        + std::to_string(report.call_site) + ": " + report.sentence;
    // What it says of the files holds.
    if (report.sentence.find("; the run changed no file;") != std::string::npos) {
        EXPECT_EQ(data_of(game, "kenemy.dat"), live_data) << where;
        EXPECT_EQ(data_of(game, "kenemy.bak"), old_backup) << where;
    }
    if (report.sentence.find("; there is no kenemy.dat now:") != std::string::npos) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(game.path() / "kenemy.dat"))) << where;
    }
    const Followed followed = follow(game, report.sentence);
    if (followed.files_changed && !followed.ran_again) {
        EXPECT_EQ(data_of(game, "kenemy.dat"), live_data) << where;
    }
    if (!followed.ran_again) {
        const ProgramResult again = run_again(game);
        EXPECT_EQ(again.exit_status, 0) << where << "\n" << again.output;
    }
    EXPECT_TRUE(data_of(game, "kenemy.dat") == live_data || data_of(game, "kenemy.bak") == live_data) << where;
}

// One failing run from the prepared folder; the step that raised its error,
// or nothing when it ended without a report.
std::optional<Step> fail_and_follow(const Failure& failure, const char* says = nullptr)
{
    ScratchFolder game;
    prepare_game(game);
    const ProgramResult result = run_utility(game, failure);
    const std::optional<Report> report = report_of(result);
    if (!report) {
        // A failure the run got past (it completed), or one before the run
        // sequence (a library that would not load).
        EXPECT_TRUE(data_of(game, "kenemy.dat") == live_data || data_of(game, "kenemy.bak") == live_data)
            << failure.name << "\n"
            << result.output;
        return std::nullopt;
    }
    EXPECT_EQ(result.exit_status, 1) << failure.name;
    EXPECT_EQ(result.output.find("RANDOMIZATION complete"), std::string::npos) << failure.name;
    if (says != nullptr) {
        EXPECT_NE(report->sentence.find(says), std::string::npos) << failure.name << ": " << report->sentence;
    }
    expect_advice_keeps_the_data(game, failure.name, *report);
    return step_of(report->call_site);
}

bool can_trace()
{
    return ::access(strace_program.c_str(), X_OK) == 0
        && test_support::shell_output(strace_program + " -qq -o /dev/null /bin/true && echo traced") == "traced\n";
}

// How often the randomizer (tree: and its interpreters, each counted on
// its own) makes the system call in a run that succeeds.
int calls_in_a_run(const std::string& call, bool tree)
{
    ScratchFolder game;
    ScratchFolder log;
    prepare_game(game);
    const std::string trace = (log.path() / "trace").string();
    std::vector<std::string> prefix = { strace_program, "-qq", "-o", trace, "-e", "trace=" + call };
    if (tree) {
        prefix.insert(prefix.begin() + 1, "-f");
    }
    static_cast<void>(run_utility(game, { "probe", prefix }));
    std::ifstream lines(trace);
    std::map<std::string, int> per_process;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(call + "(") != std::string::npos) {
            ++per_process[tree ? line.substr(0, line.find(' ')) : ""];
        }
    }
    int most = 0;
    for (const auto& [process, count] : per_process) {
        most = std::max(most, count);
    }
    return most;
}

Failure injected(const std::string& call, const char* error, int when, bool tree)
{
    Failure failure { call + " " + error + " at call " + std::to_string(when) + (tree ? " of each process" : ""),
        { strace_program, "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
            "inject=" + call + ":error=" + error + ":when=" + std::to_string(when) } };
    if (tree) {
        failure.prefix.insert(failure.prefix.begin() + 1, "-f");
    }
    return failure;
}

// Each system call of the randomizer's checks and of the interpreter's file
// work made to fail in turn: every statement that can fail is reached, and
// after none does the advice lose the live data.
TEST(ErrorAdvice, EveryFailedSystemCallLeavesAdviceThatKeepsTheLiveData)
{
    if (!can_trace()) {
        GTEST_SKIP() << "strace cannot trace here";
    }
    struct Sweep {
        const char* call;
        // The call that the host's C library makes instead, where doscmd is
        // built on it (the sanitizer build) rather than on musl.
        const char* host_call;
        const char* error;
        bool tree;  // the interpreters' calls too
    };
    const Sweep sweeps[] = {
        { "newfstatat", nullptr, "EIO", false },
        { "openat", nullptr, "EMFILE", false },
        { "getdents64", nullptr, "EIO", false },
        { "lstat", "newfstatat", "EIO", true },
        { "open", "openat", "EMFILE", true },
        { "unlink", "unlinkat", "EIO", true },
        { "renameat2", nullptr, "EIO", true },
        { "linkat", nullptr, "EIO", true },
        { "fsync", nullptr, "EIO", true },
    };
    std::set<Step> reached;
    for (const Sweep& sweep : sweeps) {
        std::string call = sweep.call;
        int calls = calls_in_a_run(call, sweep.tree);
        if (calls == 0 && sweep.host_call != nullptr) {
            call = sweep.host_call;
            calls = calls_in_a_run(call, sweep.tree);
        }
        EXPECT_GT(calls, 0) << sweep.call;
        for (int when = 1; when <= calls; ++when) {
            if (const std::optional<Step> step = fail_and_follow(injected(call, sweep.error, when, sweep.tree))) {
                reached.insert(*step);
            }
        }
    }
    // The spellings of kenemy.bak come from the listing made for
    // kenemy.dat's, with no call of their own that could fail.
    for (const Step step : { Step::check_backup_name, Step::check_live_name, Step::check_live_spellings,
             Step::check_links, Step::drop_backup, Step::keep_backup, Step::check_backup_made, Step::check_variant,
             Step::copy, Step::check_copy_made }) {
        EXPECT_TRUE(reached.contains(step)) << "no failure reached step " << static_cast<int>(step);
    }
}

// An interpreter script that runs doscmd for the first lines, and is gone
// from the line given on (its start then refused).
std::string interpreter_gone_from(const ScratchFolder& tools, int line)
{
    const fs::path script = tools.path() / "interpreter";
    const fs::path count = tools.path() / "count";
    std::ofstream(script) << "#!/bin/sh\necho x >>" << count << "\n[ $(wc -l <" << count << ") -ge " << line - 1
                          << " ] && rm -f \"$0\"\nexec " << interpreter << " \"$@\"\n";
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    return script.string();
}

// doscmd under a file-size limit, SIGXFSZ ignored, so that a copy fails as
// on a full disk; or cp under it, which leaves the cut-short file.
std::string limited_interpreter(const ScratchFolder& tools, const std::string& copy)
{
    const fs::path script = tools.path() / "limited";
    std::ofstream(script) << "#!/bin/sh\ntrap '' XFSZ\n" << copy << "exec " << interpreter << " \"$@\"\n";
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    return script.string();
}

// doscmd, while another program adds to the variant it is asked to copy.
std::string growing_variant_interpreter(const ScratchFolder& tools)
{
    const fs::path script = tools.path() / "growing";
    std::ofstream(script) << "#!/bin/sh\ncase \"$2\" in copy\\ *)\n  variant=${2#copy }\n"
                          << "  printf ' and more' >>\"${variant%% *}\" ;;\nesac\nexec " << interpreter << " \"$@\"\n";
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    return script.string();
}

// The failures that need an interpreter or a folder of their own kind, each
// with what its sentence must say.
TEST(ErrorAdvice, EachFailingStepLeavesAdviceThatKeepsTheLiveData)
{
    const ScratchFolder tools;
    const ScratchFolder other_tools;
    const std::string limit = "ulimit -f 64\n";
    struct Case {
        Failure failure;
        Step step;
        const char* says;
        void (*change)(const ScratchFolder&) = nullptr;
    };
    const std::vector<std::string> as_nobody = { setpriv_program, "--reuid=65534", "--regid=65534", "--clear-groups" };
    std::vector<Case> cases = {
        { { "interpreter_missing", {}, "/usr/bin/no-such-interpreter" }, Step::drop_backup,
            "\"/usr/bin/no-such-interpreter\", was not found" },
        { { "interpreter_gone_at_the_rename", {}, interpreter_gone_from(tools, 2) }, Step::keep_backup,
            "was not found" },
        { { "interpreter_gone_at_the_copy", {}, interpreter_gone_from(other_tools, 3) }, Step::copy, "was not found" },
        { { "posix_shell", {}, "/bin/sh" }, Step::check_backup_made, "\"/bin/sh\", is not a DOS-style one" },
        { { "copy_on_a_full_disk", {}, limited_interpreter(tools, limit) }, Step::check_copy_made,
            "the copy made no kenemy.dat",
            [](const ScratchFolder& game) {
                game.write("kenemy.1", std::string(large_variant, '1'));
                game.write("kenemy.2", std::string(large_variant, '2'));
            } },
        { { "copy_cut_short", {},
              limited_interpreter(other_tools,
                  "case \"$2\" in copy\\ *)\n  set -- $2\n  " + limit
                      + "  cp \"$2\" \"$3\" 2>/dev/null\n  exit 0 ;;\nesac\n") },
            Step::drop_short_copy, "came out short and was deleted",
            [](const ScratchFolder& game) {
                game.write("kenemy.1", std::string(large_variant, '1'));
                game.write("kenemy.2", std::string(large_variant, '2'));
            } },
        { { "variant_grows_during_the_copy", {}, growing_variant_interpreter(tools) }, Step::drop_short_copy,
            "changed while it was copied" },
        { { "variants_missing", {} }, Step::check_variant,
            "the variant drawn, one of kenemy.1 and kenemy.2, is missing",
            [](const ScratchFolder& game) {
                fs::remove(game.path() / "kenemy.1");
                fs::remove(game.path() / "kenemy.2");
            } },
    };
    if (::geteuid() == 0) {
        cases.push_back({ { "folder_read_only", as_nobody }, Step::check_backup_made,
            "kenemy.dat could not be renamed to kenemy.bak", [](const ScratchFolder& game) {
                fs::permissions(game.path() / "kenemy.dat", fs::perms::all);
                fs::permissions(game.path(),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                        | fs::perms::others_exec);
            } });
    } else {
        std::printf("folder_read_only left out: it needs root to run the utility as another user\n");
    }
    for (const Case& c : cases) {
        // A case's change to the prepared folder: made once, then every run
        // starts from it, the one after the advice included.
        ScratchFolder game;
        prepare_game(game);
        if (c.change != nullptr) {
            c.change(game);
        }
        const ProgramResult result = run_utility(game, c.failure);
        const std::optional<Report> report = report_of(result);
        EXPECT_TRUE(report) << c.failure.name << "\n" << result.output;
        if (!report) {
            continue;
        }
        EXPECT_EQ(step_of(report->call_site), c.step) << c.failure.name << ": " << report->sentence;
        EXPECT_NE(report->sentence.find(c.says), std::string::npos) << c.failure.name << ": " << report->sentence;
        if (c.change != nullptr) {
            // The second run needs the variants whole and the folder writable.
            fs::permissions(game.path(), fs::perms::owner_all);
            for (const char* name : { "kenemy.1", "kenemy.2" }) {
                if (!fs::exists(game.path() / name)) {
                    game.write(name, name);
                }
            }
        }
        expect_advice_keeps_the_data(game, c.failure.name, *report);
    }
}

// kenemy.dat a symbolic link to kenemy.bak, which holds the live data: the
// delete of the backup would remove the live data through it. Each look-up
// of the randomizer made to fail in turn: no run gets past the check for
// links, and the advice (the link's sentence, once the disk answers) keeps
// the live data.
TEST(ErrorAdvice, ALinkCheckThatCannotLookStopsTheRun)
{
    if (!can_trace()) {
        GTEST_SKIP() << "strace cannot trace here";
    }
    auto linked_game = [](const ScratchFolder& game) {
        game.write("kenemy.1", "variant 1");
        game.write("kenemy.2", "variant 2");
        game.write("kenemy.bak", live_data);
        fs::create_symlink("kenemy.bak", game.path() / "kenemy.dat");
    };
    const int calls = calls_in_a_run("newfstatat", false);
    EXPECT_GT(calls, 0);
    std::set<Step> reached;
    for (int when = 1; when <= calls; ++when) {
        const Failure failure = injected("newfstatat", "EIO", when, false);
        ScratchFolder game;
        linked_game(game);
        const ProgramResult result = run_utility(game, failure);
        const std::optional<Report> report = report_of(result);
        EXPECT_EQ(result.output.find("RANDOMIZATION complete"), std::string::npos) << failure.name;
        EXPECT_EQ(data_of(game, "kenemy.bak"), live_data) << failure.name;
        if (!report) {
            // A failure before the run sequence.
            continue;
        }
        if (const std::optional<Step> step = step_of(report->call_site)) {
            reached.insert(*step);
            EXPECT_LE(*step, Step::check_links) << failure.name << ": " << report->sentence;
        }
        EXPECT_TRUE(fs::is_symlink(game.path() / "kenemy.dat")) << failure.name;
        if (report->number == 57) {
            EXPECT_NE(report->sentence.find("; the run changed no file; "), std::string::npos) << report->sentence;
            const std::optional<Report> again = report_of(run_again(game));
            ASSERT_TRUE(again) << failure.name;
            EXPECT_EQ(again->number, 64) << failure.name << ": " << again->sentence;
            EXPECT_EQ(data_of(game, "kenemy.bak"), live_data) << failure.name;
        }
    }
    EXPECT_TRUE(reached.contains(Step::check_links));
}

}  // namespace
