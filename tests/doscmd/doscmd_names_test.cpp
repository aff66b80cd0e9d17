// The spellings of DOS names that doscmd reads without looking at any file.
#include "doscmd/files/devices.h"
#include "doscmd/files/name_parts.h"
#include "tests/doscmd/text_view.h"

#include <gtest/gtest.h>

#include <string_view>

namespace doscmd {
namespace {

using doscmd_test::text_of;
using doscmd_test::view;

// Case does not matter, one colon may close the name, and what follows the first dot is ignored:
// "NUL.TXT:" is still the null device, while "nul:x" and "nul::" are not. COM1 and COM4 are
// devices but COM5 is not, LPT3 is one but LPT4 is not, and a bare "COM" or an empty part is no
// device either.
TEST(DoscmdNames, KnowsTheDeviceNamesInEveryForm)
{
    struct Row {
        std::string_view part;
        Kind kind;
    };
    const Row rows[] = {
        { "NUL", Kind::null_device },
        { "nul", Kind::null_device },
        { "Nul:", Kind::null_device },
        { "nul.txt", Kind::null_device },
        { "NUL.TXT:", Kind::null_device },
        { "nul. .", Kind::null_device },
        { "CON", Kind::unavailable_device },
        { "prn", Kind::unavailable_device },
        { "aux.dat", Kind::unavailable_device },
        { "COM1", Kind::unavailable_device },
        { "com4:", Kind::unavailable_device },
        { "LPT1", Kind::unavailable_device },
        { "lpt3.x.y", Kind::unavailable_device },
        { "COM5", Kind::missing },
        { "LPT4", Kind::missing },
        { "COM", Kind::missing },
        { "NULL", Kind::missing },
        { "NU", Kind::missing },
        { "xnul", Kind::missing },
        { ".nul", Kind::missing },
        { "nul:x", Kind::missing },
        { "nul::", Kind::missing },
        { "", Kind::missing },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(device_kind(text_of(row.part)), row.kind) << row.part;
    }
}

// Dots and blanks go from the end in whatever mix they come, so "a. . " becomes "a". A part made
// of nothing else is kept whole, or "." and ".." would end up as an empty name. Dots and blanks
// further in stay.
TEST(DoscmdNames, DropsTheDotsAndBlanksAtTheEndOfAPart)
{
    struct Row {
        std::string_view part;
        std::string_view kept;
    };
    const Row rows[] = {
        { "kenemy.dat.", "kenemy.dat" },
        { "a. . ", "a" },
        { "a b", "a b" },
        { "a.b", "a.b" },
        { ".a", ".a" },
        { ".", "." },
        { "..", ".." },
        { "...", "..." },
        { " ", " " },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(view(without_trailing_dots(text_of(row.part))), row.kept) << row.part;
    }
}

}  // namespace
}  // namespace doscmd
