// randomizer.exe's version resource, read back as Windows reads it
// (GetFileVersionInfoW): the numbers and the strings that the file's
// properties and installers show.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The path is built once, before the tests run, and version_info loads the whole resource from it
// into a buffer. The test then queries that buffer twice over: for the fixed binary numbers, and
// through string_value for the named texts. Both must agree with PROJECT_VERSION.
const std::wstring program = [] {
    std::wstring path;
    for (const char c : std::string(RANDOMIZER_PROGRAM)) {
        path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    }
    // Wine by default maps Z: to the Unix root, so /build/randomizer.exe becomes
    // Z:\build\randomizer.exe.
    return L"Z:" + path;
}();

std::vector<char> version_info()
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    std::vector<char> info(size);
    // A size of 0 skips the read, and either failure returns an empty vector, which the caller
    // must check before querying.
    if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, info.data())) {
        info.clear();
    }
    return info;
}

std::string string_value(const std::vector<char>& info, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    // Only the string table 040904B0 is searched; a text stored under another one reads as
    // "(none)".
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) {
        return "(none)";
    }
    // The value points into info's buffer, so it is copied out here up to its terminating null.
    const std::wstring wide(static_cast<const wchar_t*>(value));
    // Narrowing character by character keeps ASCII text unchanged.
    return std::string(wide.begin(), wide.end());
}

TEST(VersionResource, NamesTheProductItsVersionAndItsLicence)
{
    const std::vector<char> info = version_info();
    ASSERT_FALSE(info.empty()) << "no version resource in randomizer.exe";

    void* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &fixed, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto& numbers = *static_cast<const VS_FIXEDFILEINFO*>(fixed);
    // Each DWORD packs two numbers: 0x00010002 in dwFileVersionMS gives "1.2", and the high word
    // of dwFileVersionLS adds the third. The fourth is not compared.
    const std::string version = std::to_string(HIWORD(numbers.dwFileVersionMS)) + "."
        + std::to_string(LOWORD(numbers.dwFileVersionMS)) + "." + std::to_string(HIWORD(numbers.dwFileVersionLS));
    // PROJECT_VERSION must be a string literal of two numbers, so that "1.2" is joined to "1.2.0".
    EXPECT_EQ(version, PROJECT_VERSION ".0");
    EXPECT_EQ(numbers.dwProductVersionMS, numbers.dwFileVersionMS);
    EXPECT_EQ(numbers.dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(string_value(info, L"ProductName"), "Kesk ENEMY Randomizer");
    EXPECT_EQ(string_value(info, L"ProductVersion"), PROJECT_VERSION);
    EXPECT_EQ(string_value(info, L"FileVersion"), PROJECT_VERSION);
    EXPECT_EQ(string_value(info, L"OriginalFilename"), "randomizer.exe");
    EXPECT_NE(string_value(info, L"FileDescription").find("kenemy.dat"), std::string::npos);
    EXPECT_NE(string_value(info, L"LegalCopyright").find("MIT License"), std::string::npos);
    EXPECT_NE(string_value(info, L"LegalCopyright").find("Kesk ENEMY Randomizer authors"), std::string::npos);
}

}  // namespace
