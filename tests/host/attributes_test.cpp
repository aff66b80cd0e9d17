// The look-ups of names on real files: get-attributes, find first and next,
// same file; names found as doscmd finds them, symbolic links, DOS's error
// codes, and failures of the device delivered as critical errors.
#include "platform/hosted/vectors.h"
#include "platform/machine.h"
#include "platform/posix/attributes.h"
#include "tests/support/core_stand_ins.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr uint8_t critical_error_vector = 0x24;
constexpr uint16_t file_not_found = 2;
// DOS tells a missing name (2) from a missing or unusable folder on the way to it (3), and the
// cases below rely on that difference.
constexpr uint16_t path_not_found = 3;
constexpr uint16_t access_denied = 5;
constexpr uint16_t general_failure = 0x1F;
// The same failure as general_failure in the numbering that a critical-error handler receives. DOS
// counts those codes from 0x13, so 0x1F - 0x13 = 12.
constexpr uint16_t critical_general_failure = 12;
constexpr uint16_t folder = platform::attribute_directory;

// Each test works in a folder of its own, which is the current folder.
class AttributesTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/host-attributes-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        scratch = pattern;
        // The old folder must be noted before the change. From then on the relative names in the
        // tests resolve inside the scratch folder.
        previous = fs::current_path();
        fs::current_path(scratch);
        // The vector belongs to the whole process. Pointed at the core's handler, it makes
        // delivered codes land in stand_ins::critical_errors, which outlives a test and so is
        // emptied here.
        platform::write_vector(critical_error_vector, platform::handler_address(platform::Handler::critical_error));
        stand_ins::critical_errors.clear();
    }

    void TearDown() override
    {
        platform::write_vector(
            critical_error_vector, platform::far_address(host::system_handler_segment, critical_error_vector * 4));
        // The process leaves the scratch folder before it is deleted; otherwise the next test
        // would start in a folder that no longer exists.
        fs::current_path(previous);
        fs::remove_all(scratch);
    }

    // The stream is a temporary, closed at the end of the statement, so the four bytes are in the
    // file when this returns. The size 4 in the find-first cases comes from here.
    static void file(const fs::path& name) { std::ofstream(name) << "data"; }

    fs::path scratch;
    fs::path previous;
};

TEST_F(AttributesTest, NamesAreFoundAsDoscmdFindsThem)
{
    file("kenemy.dat");
    file("kenemy.bak");
    // Differs from the file kenemy.bak only in its first letter, so this needs a file system that
    // tells case apart. One is a folder and the other a file, so the attribute shows which of them
    // was found.
    fs::create_directory("Kenemy.bak");
    fs::create_directory("game");
    file("game/kenemy.1");
    fs::create_symlink("no-such-target", "dangling");
    fs::create_symlink("game", "to_folder");
    // A link to itself can never be resolved, yet the look-up of its attributes is expected to
    // succeed as for a plain file.
    fs::create_symlink("loop", "loop");
    struct Case {
        const char* path;
        uint16_t error;
        uint16_t attributes;
    };
    // KENEMY.BAK has no exact match, and "K" (0x4B) sorts before "k" (0x6B), so the folder
    // Kenemy.bak is taken. A file used as a folder, as in kenemy.dat/kenemy.1, counts as a missing
    // path and not as a missing file.
    const Case cases[] = {
        { "kenemy.dat", 0, 0 },
        { "KENEMY.DAT", 0, 0 },
        { "kenemy.bak", 0, 0 },       // the exact spelling wins
        { "KENEMY.BAK", 0, folder },  // else the entry that sorts first
        { "game", 0, folder },
        { "GAME\\KENEMY.1", 0, 0 },  // every part in any case, "\" between them
        { "dangling", 0, 0 },
        { "to_folder", 0, folder },
        { "loop", 0, 0 },
        { "kenemy.4", file_not_found, 0 },
        { "no_folder/kenemy.dat", path_not_found, 0 },
        { "kenemy.dat/kenemy.1", path_not_found, 0 },
    };
    for (const Case& c : cases) {
        const platform::AttributesResult found = platform::dos_get_attributes(c.path);
        EXPECT_EQ(found.error, c.error) << c.path;
        if (c.error == 0) {
            EXPECT_EQ(found.attributes, c.attributes) << c.path;
        }
    }
    // The scratch part is spelt exactly and the rest in the wrong case, so matching in any case
    // must work behind an absolute prefix too.
    const std::string absolute = (scratch / "GAME" / "KENEMY.1").string();
    EXPECT_EQ(platform::dos_get_attributes(absolute.c_str()).error, 0) << absolute;
    EXPECT_TRUE(stand_ins::critical_errors.empty());
}

TEST_F(AttributesTest, OnlyAFailureOfTheDeviceIsACriticalError)
{
    // The errno values are handed over directly, since a device failure such as EIO cannot be
    // provoked in an ordinary folder. The second argument is the folder part of the name: ENOENT
    // means a missing file when it is empty, and a missing path when that folder does not exist.
    EXPECT_EQ(host::attributes_failure(ENOENT, "").error, file_not_found);
    EXPECT_EQ(host::attributes_failure(ENOENT, "no_folder/").error, path_not_found);
    EXPECT_EQ(host::attributes_failure(EACCES, "").error, access_denied);
    // Checked before the EIO call, because that call adds to the same list.
    EXPECT_TRUE(stand_ins::critical_errors.empty());
    EXPECT_EQ(host::attributes_failure(EIO, "").error, general_failure);
    EXPECT_EQ(stand_ins::critical_errors, std::vector<uint16_t> { critical_general_failure });
}

// Find first reports what stands for data, with its size; find next the
// other spellings of the name that a case-sensitive folder holds.
TEST_F(AttributesTest, FindFirstFindsDataAndFindNextTheOtherSpellings)
{
    // The two spellings have different sizes, 5 and 3, so a size alone tells which entry a look-up
    // returned.
    std::ofstream("kenemy.1") << "12345";
    std::ofstream("KENEMY.1") << "123";
    file("kenemy.dat");
    fs::create_symlink("no-such-target", "kenemy.bak");
    fs::create_symlink("kenemy.dat", "KENEMY.BAK");
    fs::create_symlink("no-such-target", "KENEMY.DAT");
    fs::create_directory("game");
    // Creates the empty file first, since resize_file works only on one that exists.
    std::ofstream("kenemy.2").close();
    fs::resize_file("kenemy.2", 5'000'000'000);  // sparse: no room taken
    constexpr uint16_t no_more_files = 18;
    struct Case {
        const char* path;
        uint16_t error;
        uint8_t attributes;
        platform::FileSize size;
        uint16_t next_error;  // of find next right after
        platform::FileSize next_size;
    };
    // An exact spelling that leads nowhere is final: kenemy.bak gives file_not_found although
    // KENEMY.BAK leads to four bytes of data. Find next, in contrast, passes over a dangling
    // spelling, so kenemy.dat has no second match.
    const Case cases[] = {
        { "kenemy.1", 0, 0, 5, 0, 3 },
        { "kenemy.2", 0, 0, 5'000'000'000, no_more_files, 0 },  // in full, beyond DOS's 32 bits
        { "Kenemy.1", 0, 0, 3, 0, 5 },                          // KENEMY.1 sorts first, then kenemy.1
        { "kenemy.dat", 0, 0, 4, no_more_files, 0 },            // KENEMY.DAT leads nowhere
        { "kenemy.bak", file_not_found, 0, 0, no_more_files, 0 },
        { "KENEMY.BAK", 0, 0, 4, no_more_files, 0 },
        { "game", 0, folder, 0, no_more_files, 0 },
        { "kenemy.4", file_not_found, 0, 0, no_more_files, 0 },
        { "no_folder/kenemy.1", path_not_found, 0, 0, no_more_files, 0 },
    };
    for (const Case& c : cases) {
        const platform::FindResult found = platform::dos_find_first(c.path);
        EXPECT_EQ(found.error, c.error) << c.path;
        if (c.error == 0) {
            EXPECT_EQ(found.attributes, c.attributes) << c.path;
            EXPECT_EQ(found.size, c.size) << c.path;
        }
        // Find next takes no name and carries on from the last find first, so nothing may come
        // between the two calls. After a failed find first it must report no_more_files.
        const platform::FindResult next = platform::dos_find_next();
        EXPECT_EQ(next.error, c.next_error) << c.path;
        if (c.next_error == 0) {
            EXPECT_EQ(next.size, c.next_size) << c.path;
            EXPECT_EQ(platform::dos_find_next().error, no_more_files) << c.path;
        }
    }
    EXPECT_TRUE(stand_ins::critical_errors.empty());
}

TEST_F(AttributesTest, TwoNamesAreOneFileThroughAnyLinkOrAsTwoEntries)
{
    file("kenemy.dat");
    file("kenemy.1");
    fs::create_directory("game");
    fs::create_symlink("kenemy.dat", "relative");
    fs::create_symlink(scratch / "kenemy.dat", "absolute");
    // The system resolves a link's target by exact case, so this link dangles, while KENEMY.DAT
    // given as a name is still matched to kenemy.dat.
    fs::create_symlink("KENEMY.DAT", "other_case");  // leads nowhere: the folder tells case apart
    fs::create_hard_link("kenemy.dat", "hard");
    fs::create_symlink("game", "to_folder");
    struct Case {
        const char* first;
        const char* second;
        platform::Sameness sameness;
    };
    using enum platform::Sameness;
    // A symbolic link on either side gives through_a_link, even where a hard link is involved:
    // relative leads to kenemy.dat, which shares its file with hard. Two plain directory entries
    // of one file give two_names. A name that cannot be found is different even from itself, as
    // kenemy.4 shows.
    const Case cases[] = {
        { "kenemy.dat", "relative", through_a_link },
        { "ABSOLUTE", "kenemy.dat", through_a_link },
        { "hard", "relative", through_a_link },
        { "to_folder", "GAME", through_a_link },
        { "hard", "kenemy.dat", two_names },
        { "KENEMY.DAT", "HARD", two_names },
        { "kenemy.dat", "kenemy.1", different },
        { "other_case", "kenemy.dat", different },
        { "kenemy.dat", "kenemy.4", different },
        { "kenemy.4", "kenemy.4", different },
    };
    for (const Case& c : cases) {
        // A counted name carries its length beside the pointer, so the length must fit in 16 bits.
        const platform::CountedName first { c.first, static_cast<uint16_t>(std::strlen(c.first)) };
        const platform::CountedName second { c.second, static_cast<uint16_t>(std::strlen(c.second)) };
        EXPECT_EQ(platform::same_file(first, second), c.sameness) << c.first << " " << c.second;
    }
}

}  // namespace
