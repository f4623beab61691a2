#include "conversion/Cp1252.h"

#include "conversion/BreakSearch.h"
#include "conversion/Utf8.h"

#include <algorithm>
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

// A byte that stands alike in both encodings and is no NUL.
constexpr bool IsPlain(char byte)
{
    return byte > 0;
}

void AppendUtf8Of(std::string_view bytes, std::string& utf8)
{
    while (!bytes.empty()) {
        const std::size_t run = PlainAsciiRun(bytes);
        utf8.append(bytes.substr(0, run));
        bytes.remove_prefix(run);
        if (bytes.empty())
            break;
        AppendUtf8(Decode(static_cast<unsigned char>(bytes.front())), utf8);
        bytes.remove_prefix(1);
    }
}

void AppendCp1252Of(std::string_view utf8, std::string& bytes)
{
    for (std::size_t at = 0; at < utf8.size();) {
        if (const std::size_t run = PlainAsciiRun(utf8.substr(at)); run > 0) {
            bytes.append(utf8.substr(at, run));
            at += run;
            continue;
        }
        const Utf8Character c = DecodeUtf8(utf8.substr(at));
        const char byte = c.length == 0 ? 0 : Encode(c.code);
        bytes += byte != 0 ? byte : '?';
        at += c.length == 0 ? 1 : c.length;
    }
}

// Both conversions change nothing in a run of plain ASCII and begin and end
// a character at each end of one, so a text converts in pieces cut there.
// Runs at least kLentRun long are lent as they stand; shorter ones join the
// converted text around them, so that a text with a character beyond ASCII
// on every line still comes in pieces of about kPiece bytes.
void InPieces(std::string_view text, void (*append)(std::string_view, std::string&),
              const std::function<void(std::string_view)>& take)
{
    constexpr std::size_t kLentRun = 256;
    constexpr std::size_t kPiece = std::size_t{64} << 10;
    std::string piece;
    while (!text.empty()) {
        const std::size_t run = PlainAsciiRun(text);
        if (run >= kLentRun) {
            if (!piece.empty())
                take(piece);
            piece.clear();
            take(text.substr(0, run));
            text.remove_prefix(run);
            continue;
        }
        const auto stretch =
            std::find_if(text.begin() + static_cast<std::ptrdiff_t>(run), text.end(), IsPlain);
        const std::size_t end = static_cast<std::size_t>(stretch - text.begin());
        piece.append(text.substr(0, run));
        append(text.substr(run, end - run), piece);
        text.remove_prefix(end);
        if (piece.size() >= kPiece) {
            take(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        take(piece);
}

} // namespace

std::size_t PlainAsciiRun(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin;
    for (; end - at >= 8; at += 8) {
        const std::uint64_t word = detail::Load(at);
        if (const std::uint64_t stops = detail::ZeroBytes(word) | (word & ~detail::kLows))
            return static_cast<std::size_t>(at - begin) + detail::FirstMarked(stops);
    }
    while (at != end && IsPlain(*at))
        ++at;
    return static_cast<std::size_t>(at - begin);
}

std::size_t Utf8Size(std::string_view bytes)
{
    std::size_t size = bytes.size();
    while (!bytes.empty()) {
        bytes.remove_prefix(PlainAsciiRun(bytes));
        if (bytes.empty())
            break;
        const char32_t c = Decode(static_cast<unsigned char>(bytes.front()));
        size += c < 0x80 ? 0 : c < 0x800 ? 1 : 2;
        bytes.remove_prefix(1);
    }
    return size;
}

char32_t Cp1252Character(unsigned char byte)
{
    return Decode(byte);
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string utf8;
    utf8.reserve(bytes.size() + bytes.size() / 8);
    AppendUtf8Of(bytes, utf8);
    return utf8;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    AppendCp1252Of(utf8, bytes);
    return bytes;
}

void Cp1252ToUtf8(std::string_view bytes, const std::function<void(std::string_view)>& take)
{
    InPieces(bytes, AppendUtf8Of, take);
}

void Utf8ToCp1252(std::string_view utf8, const std::function<void(std::string_view)>& take)
{
    InPieces(utf8, AppendCp1252Of, take);
}

} // namespace kerbo
