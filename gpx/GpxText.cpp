/*
 * Turns the bytes of a GPX file into UTF-8 text for showing, choosing the decoding by a byte-order
 * mark, by a UTF-16 start without one, or else by the encoding the XML declaration names.
 * DeclaredEncoding scans only the declaration's own text for the encoding name; GpxTextForShowing
 * then passes UTF-8 and US-ASCII through unchanged, maps ISO-8859-1 and the names SingleByteMap
 * knows byte by byte, and decodes any other name as Windows-1252. Decoded results are written into
 * the caller's buffer, so the returned view lasts only as long as that buffer is unchanged.
 */
#include "gpx/GpxText.h"

#include "conversion/Cp1252.h"
#include "gpx/SingleByteEncodings.h"

#include <algorithm>
#include <cstddef>

namespace kerbo::gpx {
namespace {

// One byte below 0x80, two below 0x800, three below 0x10000, else four; U+00E9 becomes 0xC3 0xA9
// (0xC0 | 3, then 0x80 | 0x29).
void AppendUtf8(std::string& to, char32_t c)
{
    if (c < 0x80) {
        to += static_cast<char>(c);
    } else if (c < 0x800) {
        to += static_cast<char>(0xC0 | (c >> 6));
        to += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        to += static_cast<char>(0xE0 | (c >> 12));
        to += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        to += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        to += static_cast<char>(0xF0 | (c >> 18));
        to += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        to += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        to += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Pairs of surrogates are joined; a lone one, and an odd last byte, are
// shown as the replacement character.
void Utf16ToUtf8(std::string_view bytes, bool littleEndian, std::string& to)
{
    to.clear();
    to.reserve(bytes.size());
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(littleEndian ? second << 8 | first : first << 8 | second);
    };
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        const char32_t c = unit(at);
        // A high surrogate is joined only when a whole unit follows and it is a low surrogate:
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and at then skips both units.
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(to, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        AppendUtf8(to, c >= 0xD800 && c < 0xE000 ? kReplacement : c);
    }
    // The loop leaves one byte over when the length is odd.
    if (at < bytes.size())
        AppendUtf8(to, kReplacement);
}

// A byte the encoding leaves undefined shows as the control character of
// its number, as the text areas show Windows-1252.
void SingleBytesToUtf8(std::string_view bytes, const int (&map)[256], std::string& to)
{
    to.clear();
    to.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const int c = map[static_cast<unsigned char>(byte)];
        // A negative map entry marks a byte with no character, which keeps its own number: such a
        // byte 0x81 becomes U+0081.
        AppendUtf8(to, static_cast<char32_t>(c >= 0 ? c : static_cast<unsigned char>(byte)));
    }
}

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::string_view DeclaredEncoding(std::string_view bytes)
{
    constexpr std::string_view kStart = "<?xml";
    // Only a declaration at the very start counts, and "<?xml" must be followed by XML whitespace,
    // so "<?xml-stylesheet" is not taken.
    if (!bytes.starts_with(kStart) || bytes.size() == kStart.size() || !IsXmlSpace(bytes[kStart.size()]))
        return {};
    const std::size_t end = bytes.find("?>");
    // Without "?>" the search runs over all of bytes.
    std::string_view declaration = bytes.substr(0, end);
    for (std::size_t at = declaration.find("encoding"); at != std::string_view::npos;
         at = declaration.find("encoding", at + 1)) {
        // at is never 0 here, as the declaration starts with "<?xml"; the whitespace before it
        // keeps a longer name ending in "encoding" from matching.
        if (!IsXmlSpace(declaration[at - 1]))
            continue;
        std::size_t i = at + 8;
        while (i < declaration.size() && IsXmlSpace(declaration[i]))
            ++i;
        if (i == declaration.size() || declaration[i] != '=')
            continue;
        ++i;
        while (i < declaration.size() && IsXmlSpace(declaration[i]))
            ++i;
        // A value without quotes ends the search with no name; encoding = 'latin1' gives latin1,
        // what stands between the matching quotes.
        if (i == declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
            return {};
        const std::size_t close = declaration.find(declaration[i], i + 1);
        if (close == std::string_view::npos)
            return {};
        return declaration.substr(i + 1, close - i - 1);
    }
    return {};
}

std::string_view GpxTextForShowing(std::string_view bytes, std::string& buffer)
{
    // The bytes after a UTF-8 mark are taken as UTF-8, whatever the declaration names.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return bytes.substr(3);
    // With or without its mark, UTF-16 shows itself by the "<" it starts with.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("<\0", 2))) {
        Utf16ToUtf8(bytes.substr(bytes.starts_with("\xFF\xFE") ? 2 : 0), true, buffer);
        return buffer;
    }
    if (bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0<", 2))) {
        Utf16ToUtf8(bytes.substr(bytes.starts_with("\xFE\xFF") ? 2 : 0), false, buffer);
        return buffer;
    }
    const std::string_view name = DeclaredEncoding(bytes);
    if (name.empty() || SameEncodingName(name, "UTF-8") || SameEncodingName(name, "US-ASCII"))
        return bytes;
    int map[256];
    if (SameEncodingName(name, "ISO-8859-1")) {
        for (int byte = 0; byte < 256; ++byte)
            map[byte] = byte;
    } else if (!SingleByteMap(name, map)) {
        buffer = Cp1252ToUtf8(bytes);
        return buffer;
    }
    SingleBytesToUtf8(bytes, map, buffer);
    return buffer;
}

} // namespace kerbo::gpx
