/*
 * Converts between Windows's UTF-16 and DOS's single bytes. Towards DOS, each character outside
 * ASCII becomes a question mark and is lost; towards Windows, bytes from 80h up become their code
 * page 437 glyphs.
 */
#include "platform/windows/text.h"

#include "platform/hosted/cp437.h"

namespace host {
namespace {

constexpr wchar_t first_non_ascii = 0x80;
constexpr wchar_t first_high_surrogate = 0xD800;
constexpr wchar_t first_low_surrogate = 0xDC00;
constexpr wchar_t past_low_surrogates = 0xE000;

bool low_surrogate(wchar_t unit)
{
    return unit >= first_low_surrogate && unit < past_low_surrogates;
}

bool high_surrogate(wchar_t unit)
{
    return unit >= first_high_surrogate && unit < first_low_surrogate;
}

}  // namespace

std::string ascii_of(std::wstring_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        if (unit < first_non_ascii) {
            bytes += static_cast<char>(unit);
            continue;
        }
        bytes += '?';
        // A surrogate pair is one character, so D83Dh DE00h gives one question mark; a lone
        // surrogate gives its own.
        if (high_surrogate(unit) && i + 1 < text.size() && low_surrogate(text[i + 1])) {
            ++i;
        }
    }
    return bytes;
}

std::string dos_environment_entry(std::wstring_view entry)
{
    std::string bytes = ascii_of(entry);
    // The search starts at 1 because Windows has entries whose name begins with the sign, such as
    // "=C:". Without a later sign the whole entry is put in capitals.
    const std::size_t equals = bytes.find('=', 1);
    const std::size_t name_end = equals == std::string::npos ? bytes.size() : equals;
    for (std::size_t i = 0; i < name_end; ++i) {
        if (bytes[i] >= 'a' && bytes[i] <= 'z') {
            bytes[i] = static_cast<char>(bytes[i] - 'a' + 'A');
        }
    }
    return bytes;
}

std::wstring wide_of(std::string_view text)
{
    std::wstring wide;
    for (const char byte : text) {
        // Where char is signed, a byte from 80h up would be negative and pass the test below as
        // ASCII.
        const auto value = static_cast<uint8_t>(byte);
        wide += value < first_non_ascii ? static_cast<wchar_t>(value) : static_cast<wchar_t>(cp437_glyph(value));
    }
    return wide;
}

}  // namespace host
