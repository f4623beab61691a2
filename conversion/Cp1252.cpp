#include "conversion/Cp1252.h"

#include <array>
#include <cstdint>

namespace kerbo {

namespace {

// 0x80 to 0x9F, eight to a row as code page tables are printed; the rest of
// the code page is Latin-1.
// clang-format off
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

constexpr char32_t Decode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte};
}

// The byte for a character, or 0 when Windows-1252 has none. A NUL has none
// either: a stored text never holds one.
char Encode(char32_t c)
{
    if ((c > 0 && c < 0x80) || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return 0;
}

void AppendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character at `at` and its length in bytes; length 0 for a byte that
// starts no valid character.
struct Utf8Char {
    char32_t code;
    std::size_t length;
};

Utf8Char NextUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size())
        return {0, 0};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        code = (code << 6) | (next & 0x3F);
    }
    constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF)
        return {0, 0};
    return {code, length};
}

// The length of the run of bytes below 0x80 at the start of `text`: those
// are the same in both encodings and are copied as one piece.
std::size_t AsciiRun(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80 && text[at] != 0)
        ++at;
    return at;
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string utf8;
    utf8.reserve(bytes.size() + bytes.size() / 8);
    while (!bytes.empty()) {
        const std::size_t run = AsciiRun(bytes);
        utf8.append(bytes.substr(0, run));
        bytes.remove_prefix(run);
        if (bytes.empty())
            break;
        AppendUtf8(Decode(static_cast<unsigned char>(bytes.front())), utf8);
        bytes.remove_prefix(1);
    }
    return utf8;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        if (const std::size_t run = AsciiRun(utf8.substr(at)); run > 0) {
            bytes.append(utf8.substr(at, run));
            at += run;
            continue;
        }
        const Utf8Char c = NextUtf8(utf8, at);
        const char byte = c.length == 0 ? 0 : Encode(c.code);
        bytes += byte != 0 ? byte : '?';
        at += c.length == 0 ? 1 : c.length;
    }
    return bytes;
}

} // namespace kerbo
