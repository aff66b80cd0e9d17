// How doscmd renames without replacing, with the answers of each kind of
// file system put in place of the system calls.
#include "doscmd/files/exclusive_rename.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace doscmd {
namespace {

using testing::ElementsAreArray;

// What each call answers: 0 for success, else the errno it fails with.
struct Answers {
    // The cases fill these five fields by position, and this order differs from the order of the
    // functions in answering_calls.
    int rename_exclusively;
    int link;
    int look_up;  // 0: something is at the new name
    int rename;
    int unlink;
};

// The functions in answering_calls capture nothing, so they reach the answers and the record of
// calls through these two shared objects.
Answers answers {};
std::vector<std::string> calls_made;

// Notes the call first, then answers as a system call does: EPERM gives -1 with errno set to
// EPERM, and 0 gives 0 with errno cleared.
int answer(std::string call, int error_number)
{
    calls_made.push_back(std::move(call));
    errno = error_number;
    return error_number == 0 ? 0 : -1;
}

// Only unlink records its path, which tells the removal of the old name from the removal of the
// new one after a failure.
const RenameCalls answering_calls {
    [](const char*, const char*) { return answer("renameat2", answers.rename_exclusively); },
    [](const char*, const char*) { return answer("link", answers.link); },
    [](const char* path) { return answer(std::string("unlink ") + path, answers.unlink); },
    [](const char*) { return answer("lstat", answers.look_up); },
    [](const char*, const char*) { return answer("rename", answers.rename); },
};

struct RenameCase {
    const char* name;
    Answers answers;
    // What exclusive_rename returns: 0 or the errno value itself, not -1.
    int result;
    std::vector<std::string> calls;
};

void PrintTo(const RenameCase& rename_case, std::ostream* stream)
{
    *stream << rename_case.name;
}

class DoscmdRenameWithoutReplacing : public testing::TestWithParam<RenameCase> { };

// Both shared objects outlive a case, so each run sets the answers and empties the record before
// the call. The record must match in order and length, so one extra call fails the case.
TEST_P(DoscmdRenameWithoutReplacing, NeverRenamesOverAnEntryWhateverTheFileSystemOffers)
{
    const RenameCase& expected = GetParam();
    answers = expected.answers;
    calls_made.clear();
    EXPECT_EQ(exclusive_rename("old", "new", answering_calls), expected.result);
    EXPECT_THAT(calls_made, ElementsAreArray(expected.calls));
}

// For look_up this means that the new name is taken; a free name needs ENOENT. In the fields of
// calls that a case never reaches it is just a filler.
constexpr int fine = 0;

// In old_name_stays_alone, renameat2 fails with EINVAL, link succeeds and unlinking old fails with
// EIO, so new is unlinked again and EIO is the result. The case names become test names, which
// GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FileSystems, DoscmdRenameWithoutReplacing,
    testing::Values(RenameCase { "kernel_renames", { fine, fine, fine, fine, fine }, 0, { "renameat2" } },
        RenameCase { "kernel_finds_the_name_taken", { EEXIST, fine, fine, fine, fine }, EEXIST, { "renameat2" } },
        RenameCase { "kernel_refuses", { EACCES, fine, fine, fine, fine }, EACCES, { "renameat2" } },
        RenameCase { "links_instead", { EINVAL, fine, fine, fine, fine }, 0, { "renameat2", "link", "unlink old" } },
        RenameCase {
            "link_finds_the_name_taken", { ENOSYS, EEXIST, fine, fine, fine }, EEXIST, { "renameat2", "link" } },
        RenameCase { "link_refuses", { EINVAL, EACCES, ENOENT, fine, fine }, EACCES, { "renameat2", "link" } },
        RenameCase { "old_name_stays_alone", { EINVAL, fine, fine, fine, EIO }, EIO,
            { "renameat2", "link", "unlink old", "unlink new" } },
        RenameCase { "no_links_and_the_name_is_free", { EINVAL, EPERM, ENOENT, fine, fine }, 0,
            { "renameat2", "link", "lstat", "rename" } },
        RenameCase { "no_links_and_the_name_is_taken", { EINVAL, EPERM, fine, fine, fine }, EEXIST,
            { "renameat2", "link", "lstat" } },
        RenameCase { "no_links_across_devices", { EOPNOTSUPP, EXDEV, ENOENT, fine, fine }, 0,
            { "renameat2", "link", "lstat", "rename" } },
        RenameCase { "no_links_and_the_name_cannot_be_looked_up", { EINVAL, ENOSYS, EACCES, fine, fine }, EACCES,
            { "renameat2", "link", "lstat" } },
        RenameCase { "no_links_and_the_rename_fails", { EINVAL, EOPNOTSUPP, ENOENT, EROFS, fine }, EROFS,
            { "renameat2", "link", "lstat", "rename" } }),
    [](const testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace doscmd
