// The utility as a user runs it: build/bin/randomizer in a game folder, with
// build/bin/doscmd as the command interpreter, its output to a pipe (the
// plain-text form of the screen), the clock set where a test needs it.
#include "randomizer/call_sites.h"
#include "tests/support/program_runner.h"
#include "tests/support/tick_draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using randomizer::call_site;
using randomizer::Flow;
using randomizer::Step;
using test_support::lines_of;
using test_support::ProgramResult;
using test_support::ScratchFolder;

// BUILD_BIN_DIR must be a string literal macro, because it is joined to the file name by literal
// concatenation at compile time.
const std::string randomizer_program = BUILD_BIN_DIR "/randomizer";
const std::string interpreter = BUILD_BIN_DIR "/doscmd";

// Builds the second row of the screen: 39 pairs plus one closing dash give 79 characters, so on an
// 80-column screen the last column stays blank.
std::string rule_line()
{
    std::string rule;
    for (int i = 0; i < 39; ++i) {
        rule += "-=";
    }
    return rule + "-";
}

// Contents that differ only in the digit, so a test can tell from kenemy.dat which variant was
// copied. The length 5 is needed because the literal starts with a zero byte that would otherwise
// end it, and "end" stands apart because its e would be read as part of the hex escape. The
// variant must be a single digit.
std::string variant_bytes(int variant)
{
    // Bytes 00h and 1Ah (the DOS end-of-file mark) must survive the copy.
    return std::string("variant ") + char('0' + variant) + std::string("\x00\x1A\r\n\xFF", 5) + "end";
}

// The program is linked statically, so no preloaded library can set its
// clock. Instead a run is made at a moment of the real clock, under a time
// zone of whole seconds that puts the local time of day at that moment just
// inside the tick wanted. The test's own clock, read just before and just
// after the run, must fall inside that tick; where it does not (the machine
// was slow), the folder is put back as it was and the run made again.
constexpr int64_t nanoseconds_per_second = 1'000'000'000;
constexpr int64_t seconds_per_day = 86400;
constexpr int tries_for_one_tick = 40;

// The first nanosecond of the day that the BIOS counts as tick number ticks:
// ceil(ticks * 65,536 * 10^9 / 1,193,180).
int64_t tick_start(uint32_t ticks)
{
    const unsigned __int128 scaled = static_cast<unsigned __int128>(ticks) * 65536 * nanoseconds_per_second;
    return static_cast<int64_t>((scaled + 1193180 - 1) / 1193180);
}

int64_t real_clock()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
}

int64_t floor_modulo(int64_t value, int64_t divisor)
{
    return ((value % divisor) + divisor) % divisor;
}

// A TZ value of a zone whose local time runs ahead of UTC by seconds (POSIX
// writes what is added to the local time to reach UTC).
std::string zone_ahead_by(int64_t seconds)
{
    const int64_t magnitude = seconds < 0 ? -seconds : seconds;
    char text[24];
    snprintf(text, sizeof text, "TST%c%02d:%02d:%02d", seconds > 0 ? '-' : '+', int(magnitude / 3600),
        int(magnitude / 60 % 60), int(magnitude % 60));
    return text;
}

std::map<std::string, std::string> folder_contents(const ScratchFolder& folder)
{
    std::map<std::string, std::string> contents;
    for (const std::string& name : folder.names()) {
        contents[name] = folder.read(name).value_or("");
    }
    return contents;
}

void put_back(const ScratchFolder& folder, const std::map<std::string, std::string>& contents)
{
    for (const std::string& name : folder.names()) {
        std::filesystem::remove_all(folder.path() / name);
    }
    for (const auto& [name, bytes] : contents) {
        folder.write(name, bytes);
    }
}

// The sanitizers' build runs many times slower: a whole run, copy included,
// outlasts a tick of the clock (1/18.2 s), so no run of it can be placed
// inside a chosen tick. The tests that need one skip there; the normal build
// runs them all.
#ifdef RUNS_OUTLAST_A_TICK
#define SKIP_WHERE_A_RUN_OUTLASTS_A_TICK() GTEST_SKIP() << "a run of this build outlasts a tick of the clock"
#else
#define SKIP_WHERE_A_RUN_OUTLASTS_A_TICK() static_cast<void>(0)
#endif

// One run with the local time of day 1 ms into the tick when it starts;
// nothing when the test's clock left the tick before the run ended.
std::optional<ProgramResult> run_inside_tick(test_support::ProgramRun run, uint32_t ticks)
{
    const int64_t day = seconds_per_day * nanoseconds_per_second;
    const int64_t aim = tick_start(ticks) + nanoseconds_per_second / 1000;
    int64_t moment = real_clock() + nanoseconds_per_second / 500;
    moment += floor_modulo(aim - moment, nanoseconds_per_second);
    int64_t offset = floor_modulo((aim - moment) / nanoseconds_per_second, seconds_per_day);
    if (offset > seconds_per_day / 2) {
        offset -= seconds_per_day;
    }
    run.environment["TZ"] = zone_ahead_by(offset);
    const timespec wake { static_cast<time_t>(moment / nanoseconds_per_second),
        static_cast<long>(moment % nanoseconds_per_second) };
    clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &wake, nullptr);
    const int64_t before = real_clock();
    ProgramResult result = test_support::run_program(run);
    const int64_t after = real_clock();
    const int64_t local_before = floor_modulo(before + offset * nanoseconds_per_second, day);
    const int64_t local_after = local_before + (after - before);
    if (local_before < tick_start(ticks) || local_after >= tick_start(ticks + 1)) {
        return std::nullopt;
    }
    return result;
}

// The run with its clock inside tick number ticks of the local day, made
// again in a folder put back where a try did not stay inside the tick.
ProgramResult run_at_tick(const test_support::ProgramRun& run, const ScratchFolder& folder, uint32_t ticks)
{
    const std::map<std::string, std::string> contents = folder_contents(folder);
    for (int tried = 0; tried < tries_for_one_tick; ++tried) {
        if (std::optional<ProgramResult> result = run_inside_tick(run, ticks)) {
            return *result;
        }
        put_back(folder, contents);
    }
    ADD_FAILURE() << "no run stayed inside tick " << ticks << " in " << tries_for_one_tick << " tries";
    return ProgramResult {};
}

struct GameFolder {
    ScratchFolder folder;

    GameFolder() { test_support::write_game_folder(folder, variant_bytes); }

    ProgramResult run(const std::vector<std::string>& arguments, std::optional<uint32_t> ticks = 1000,
        std::optional<std::string> comspec = interpreter) const
    {
        test_support::ProgramRun run;
        run.argv = { randomizer_program };
        run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
        run.folder = folder.path();
        run.environment = { { "PATH", "/usr/bin:/bin" }, { "TZ", "UTC" }, { "TERM", "xterm" } };
        if (comspec) {
            run.environment["COMSPEC"] = *comspec;
        }
        return ticks ? run_at_tick(run, folder, *ticks) : test_support::run_program(run);
    }
};

TEST(PlainScreen, EachFlowRowByRow)
{
    const std::string flow_2_title = std::string(26, ' ') + "Kesk ENEMY Randomizer 1.5";
    const std::string flow_3_title = std::string(28, ' ') + "Kesk ENEMY Randomizer";
    struct Case {
        std::vector<std::string> arguments;
        std::string title;
    };
    for (const Case& c :
        { Case { {}, flow_2_title }, Case { { "3" }, flow_3_title }, Case { { "4" }, flow_3_title } }) {
        GameFolder game;
        ProgramResult result = game.run(c.arguments, std::nullopt);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << "no escape sequence into a pipe";
        EXPECT_EQ(lines_of(result.output),
            (std::vector<std::string> {
                c.title, rule_line(), "RANDOMIZING, please wait...", "RANDOMIZATION complete" }));
    }
}

TEST(Files, TheLiveFileBecomesTheBackupAndTheDrawnVariantTheLiveFile)
{
    SKIP_WHERE_A_RUN_OUTLASTS_A_TICK();
    GameFolder game;
    // Several megabytes, to see that the whole file is copied.
    std::string large(5 * 1024 * 1024 + 7, '\0');
    for (size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>((i * 131) >> 3);
    }
    game.folder.write("kenemy.4", large);
    ProgramResult result = game.run({ "4" });
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(game.folder.read("kenemy.bak"), "live data");
    EXPECT_EQ(game.folder.read("kenemy.dat"), large);
    EXPECT_EQ(game.folder.read("kenemy.4"), large) << "the variant itself stays";
    EXPECT_EQ(game.folder.names(),
        (std::vector<std::string> { "kenemy.1", "kenemy.2", "kenemy.3", "kenemy.4", "kenemy.bak", "kenemy.dat" }));
}

TEST(Files, RotationCases)
{
    SKIP_WHERE_A_RUN_OUTLASTS_A_TICK();
    const std::string completed = "RANDOMIZATION complete";
    struct Case {
        const char* name;
        bool backup_present;
        bool live_present;
        bool variant_present;
        std::optional<std::string> backup_after;
        std::optional<std::string> live_after;
        std::string closing_row;  // the screen's last written row
    };
    const Case cases[] = {
        { "no_backup", false, true, true, "live data", variant_bytes(2), completed },
        { "no_live_file", true, false, true, "old backup", variant_bytes(2), completed },
        { "drawn_variant_missing", true, true, false, "live data", std::nullopt,
            "Error 53  at pgm-ctr: " + std::to_string(call_site(Flow::two, Step::check_variant)) },
    };
    for (const Case& c : cases) {
        GameFolder game;
        if (!c.backup_present) {
            std::filesystem::remove(game.folder.path() / "kenemy.bak");
        }
        if (!c.live_present) {
            std::filesystem::remove(game.folder.path() / "kenemy.dat");
        }
        if (!c.variant_present) {
            std::filesystem::remove(game.folder.path() / "kenemy.2");
        }
        ProgramResult result = game.run({});
        if (c.closing_row == completed) {
            EXPECT_EQ(result.exit_status, 0) << c.name;
        }
        EXPECT_EQ(game.folder.read("kenemy.bak"), c.backup_after) << c.name;
        EXPECT_EQ(game.folder.read("kenemy.dat"), c.live_after) << c.name;
        const std::vector<std::string> lines = lines_of(result.output);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.closing_row), lines.end()) << c.name;
    }
}

void write_variants(const ScratchFolder& folder, const std::string& stem)
{
    for (int variant = 1; variant <= 4; ++variant) {
        folder.write(stem + std::to_string(variant), variant_bytes(variant));
    }
}

// Other files, so many that the run looks for each spelling of a name
// rather than list the folder.
void write_others(const ScratchFolder& folder, int others)
{
    for (int other = 0; other < others; ++other) {
        folder.write("other" + std::to_string(other) + ".txt", "");
    }
}

TEST(Files, AFolderCopiedOffADosDiskHoldsUpperCaseNames)
{
    SKIP_WHERE_A_RUN_OUTLASTS_A_TICK();
    for (const int others : { 0, 3000 }) {
        SCOPED_TRACE(std::to_string(others) + " other files");
        ScratchFolder folder;
        write_others(folder, others);
        write_variants(folder, "KENEMY.");
        folder.write("KENEMY.DAT", "live data");
        folder.write("KENEMY.BAK", "old backup");
        test_support::ProgramRun run;
        run.argv = { randomizer_program, "3" };
        run.folder = folder.path();
        run.environment = { { "PATH", "/usr/bin:/bin" }, { "COMSPEC", interpreter } };
        ProgramResult result = run_at_tick(run, folder, 1000);
        EXPECT_EQ(result.exit_status, 0);
        std::vector<std::string> names = folder.names();
        std::vector<std::string> backups;
        std::vector<std::string> lives;
        for (const std::string& name : names) {
            std::string upper = name;
            for (char& c : upper) {
                c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
            }
            if (upper == "KENEMY.BAK") {
                backups.push_back(name);
            }
            if (upper == "KENEMY.DAT") {
                lives.push_back(name);
            }
        }
        ASSERT_EQ(backups.size(), 1u) << "one backup, whatever its case";
        ASSERT_EQ(lives.size(), 1u);
        EXPECT_EQ(folder.read(backups[0]), "live data");
        EXPECT_EQ(folder.read(lives[0]), variant_bytes(3));
    }
}

// The complete listings of folders in a run traced with strace -f: each
// ends with a getdents64 that returns nothing more.
int listings_in_trace(const std::string& trace)
{
    std::ifstream lines(trace);
    int listings = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("getdents64(") != std::string::npos && line.ends_with("= 0")) {
            ++listings;
        }
    }
    return listings;
}

// With the names spelled as given, the randomizer answers every spelling
// question from one listing, and the interpreters take the names it found
// in one spelling as written, listing nothing: the whole run lists the game
// folder at most once, whichever of the rotation's files there are.
TEST(Files, AWholeRunListsTheFolderAtMostOnceWhenTheNamesAreSpelledAsGiven)
{
    if (std::system("strace -f -qq -o /dev/null true") != 0) {
        GTEST_SKIP() << "needs strace, allowed to trace its children";
    }
    struct Case {
        const char* name;
        bool live;
        bool backup;
        int others;  // other files in the folder: in one of thousands each spelling is looked for instead
    };
    const Case cases[] = {
        { "a rotation under way", true, true, 0 },
        { "the first run", false, false, 0 },
        { "no backup yet", true, false, 0 },
        { "the backup alone", false, true, 0 },
        { "a rotation under way among thousands", true, true, 3000 },
        { "the first run among thousands", false, false, 3000 },
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        ScratchFolder log;
        write_others(folder, c.others);
        std::vector<std::string> expected = { "kenemy.1", "kenemy.2", "kenemy.3", "kenemy.4", "kenemy.dat" };
        write_variants(folder, "kenemy.");
        if (c.live) {
            folder.write("kenemy.dat", "live data");
        }
        if (c.backup) {
            folder.write("kenemy.bak", "old backup");
        }
        if (c.live || c.backup) {
            expected.push_back("kenemy.bak");
            std::sort(expected.begin(), expected.end());
        }
        const std::string trace = (log.path() / "trace").string();
        test_support::ProgramRun run;
        run.argv = { "/usr/bin/strace", "-f", "-qq", "-o", trace, "-e", "trace=getdents64", randomizer_program, "4" };
        run.folder = folder.path();
        // The leak checker of a sanitized build cannot work under strace.
        run.environment
            = { { "PATH", "/usr/bin:/bin" }, { "COMSPEC", interpreter }, { "ASAN_OPTIONS", "detect_leaks=0" } };
        const ProgramResult result = test_support::run_program(run);
        EXPECT_EQ(result.exit_status, 0) << c.name;
        std::vector<std::string> names = folder.names();
        std::erase_if(names, [](const std::string& name) { return name.starts_with("other"); });
        EXPECT_EQ(names, expected) << c.name;
        EXPECT_LE(listings_in_trace(trace), 1) << c.name;
    }
}

// The names in one spelling that the interpreters are told are the run's
// own findings: a list the randomizer inherits is not passed on, or the
// interpreter would take kenemy.bak as written beside KENEMY.BAK, keep that
// one and make a second spelling of the backup.
TEST(Files, TheNamesInOneSpellingToldToTheInterpreterAreTheRunsOwn)
{
    ScratchFolder folder;
    write_variants(folder, "kenemy.");
    folder.write("kenemy.dat", "live data");
    folder.write("KENEMY.BAK", "old backup");
    test_support::ProgramRun run;
    run.argv = { randomizer_program, "4" };
    run.folder = folder.path();
    run.environment
        = { { "PATH", "/usr/bin:/bin" }, { "COMSPEC", interpreter }, { "DOSCMD_ONE_SPELLING", "kenemy.bak/" } };
    const ProgramResult result = test_support::run_program(run);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(folder.names(),
        (std::vector<std::string> { "kenemy.1", "kenemy.2", "kenemy.3", "kenemy.4", "kenemy.bak", "kenemy.dat" }));
    EXPECT_EQ(folder.read("kenemy.bak"), "live data");
}

TEST(Dispatch, TheArgumentsPickTheFlow)
{
    SKIP_WHERE_A_RUN_OUTLASTS_A_TICK();
    struct Case {
        std::vector<std::string> arguments;
        int variants;  // tick 1000 draws the last variant of every flow
    };
    const Case cases[] = {
        { {}, 2 },
        { { "2" }, 2 },
        { { "3" }, 3 },
        { { "4" }, 4 },
        { { "1" }, 2 },
        { { "5" }, 2 },
        { { "34" }, 2 },
        { { "two" }, 2 },
        { { "03" }, 2 },
        { { "3 " }, 2 },
        { { "  3" }, 3 },
        { { "3", "4" }, 2 },
        { { "" }, 2 },
        { { "4x" }, 2 },
    };
    for (const Case& c : cases) {
        GameFolder game;
        ProgramResult result = game.run(c.arguments);
        std::string label = c.arguments.empty() ? "(none)" : '"' + c.arguments[0] + '"';
        EXPECT_EQ(result.exit_status, 0) << label;
        EXPECT_EQ(game.folder.read("kenemy.dat"), variant_bytes(c.variants)) << label;
    }
}

TEST(Errors, AMissingOrUnstartableInterpreterIsReportedOnRowTwoAndNothingIsTouched)
{
    const std::string counter = std::to_string(call_site(Flow::two, Step::drop_backup));
    struct Case {
        const char* name;
        std::optional<std::string> comspec;
        std::string report;
    };
    const Case cases[] = {
        { "no_such_file", "/nonexistent-interpreter", "Error 53  at pgm-ctr: " + counter },
        { "no_such_folder", "/no/such/folder/doscmd", "Error 76  at pgm-ctr: " + counter },
        { "empty", "", "Error 53  at pgm-ctr: " + counter },
        { "a_folder", "/tmp", "Error 75  at pgm-ctr: " + counter },
    };
    for (const Case& c : cases) {
        GameFolder game;
        ProgramResult result = game.run({}, std::nullopt, c.comspec);
        EXPECT_EQ(result.exit_status, 1) << c.name;
        // The screen, then the sentence on standard error.
        std::vector<std::string> lines = lines_of(result.output);
        ASSERT_EQ(lines.size(), 3u) << c.name;
        EXPECT_TRUE(lines[2].starts_with("randomizer: ")) << c.name;
        lines.pop_back();
        EXPECT_EQ(lines, (std::vector<std::string> { "", c.report })) << c.name;
        EXPECT_EQ(game.folder.read("kenemy.dat"), "live data") << c.name;
        EXPECT_EQ(game.folder.read("kenemy.bak"), "old backup") << c.name;
    }
}

TEST(Interpreter, APathWithBlanksIsUsedAsItStandsAfterTheBlanksBehindTheEqualsSign)
{
    SKIP_WHERE_A_RUN_OUTLASTS_A_TICK();
    ScratchFolder tools;
    std::filesystem::create_directory(tools.path() / "my tools");
    std::filesystem::path copy = tools.path() / "my tools" / "doscmd";
    std::filesystem::copy_file(interpreter, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    GameFolder game;
    ProgramResult result = game.run({ "3" }, 1000, "   " + copy.string());
    EXPECT_EQ(lines_of(result.output).back(), "RANDOMIZATION complete");
    EXPECT_EQ(game.folder.read("kenemy.dat"), variant_bytes(3));
    EXPECT_EQ(game.folder.read("kenemy.bak"), "live data");
}

// Each run's time zone is a different one (the offset that puts the real
// clock into the tick), so a draw from UTC instead of the local time of day
// would miss.
TEST(Draw, TheWallClockDecidesTheVariant)
{
    SKIP_WHERE_A_RUN_OUTLASTS_A_TICK();
    for (const test_support::TickDraw& c : test_support::tick_draws) {
        for (int count = 2; count <= 4; ++count) {
            GameFolder game;
            game.run({ std::to_string(count) }, c.ticks);
            EXPECT_EQ(game.folder.read("kenemy.dat"), variant_bytes(c.variants[count - 2]))
                << "ticks " << c.ticks << ", " << count << " variants";
        }
    }
}

// Each document shows a report as an example; it must be one that a run
// gives (here, the variant drawn missing in the run for two), so that the
// counter in it moves with the statements.
TEST(Documents, TheExampleReportIsOneARunGives)
{
    // The text ends just before the counter, so the digits that follow can be cut out and
    // compared. This is the same report that the drawn_variant_missing case above gets from a real
    // run.
    const std::string example = "Error 53  at pgm-ctr: ";
    const std::string counter = std::to_string(call_site(Flow::two, Step::check_variant));
    for (const char* document :
        { "README.md", "man/randomizer.1.in", "dist/dos/README.TXT", "dist/windows/README.TXT" }) {
        // Binary mode keeps the bytes as stored; a carriage return after the counter simply ends
        // the digits. A document that cannot be opened gives an empty text and fails at the ASSERT
        // below.
        std::ifstream in(std::string(SOURCE_DIR) + "/" + document, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(example);
        ASSERT_NE(at, std::string::npos) << document;
        // Only the first example in each document is checked. If the digits run to the end of the
        // text, this is npos and substr stops at the end by itself.
        const std::size_t digits = text.find_first_not_of("0123456789", at + example.size());
        EXPECT_EQ(text.substr(at + example.size(), digits - at - example.size()), counter) << document;
    }
}

}  // namespace
