/*
 * Compares encoding names regardless of ASCII case and builds the byte-to-character table for
 * windows-1252, ISO-8859-15 and other Latin-1 names. SingleByteMap starts from Cp1252Character for
 * windows-1252 or from the identity for the Latin names, then overrides the eight bytes of kLatin9
 * for ISO-8859-15.
 */
#include "gpx/SingleByteEncodings.h"

#include "conversion/Cp1252.h"

#include <algorithm>
#include <initializer_list>

namespace kerbo::gpx {
namespace {

bool Named(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::any_of(
        names.begin(), names.end(), [&](std::string_view n) { return SameEncodingName(name, n); });
}

// Where ISO-8859-15 differs from Latin-1: the euro sign and the letters of
// French and Finnish it needs.
struct Difference {
    unsigned char byte;
    int character;
};
constexpr Difference kLatin9[] = {
    {0xA4, 0x20AC},
    {0xA6, 0x0160},
    {0xA8, 0x0161},
    {0xB4, 0x017D},
    {0xB8, 0x017E},
    {0xBC, 0x0152},
    {0xBD, 0x0153},
    {0xBE, 0x0178},
};

} // namespace

bool SameEncodingName(std::string_view a, std::string_view b)
{
    // Only A to Z are folded, and names of different lengths never match: "UTF-8" matches "utf-8",
    // not "UTF8".
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool SingleByteMap(std::string_view name, int (&map)[256])
{
    const bool windows1252 = Named(name, {"windows-1252", "cp1252", "x-cp1252"});
    const bool latin9 = Named(name, {"ISO-8859-15", "ISO_8859-15", "latin-9", "latin9", "l9"});
    // "ISO-8859-1" itself is not in this list; GpxTextForShowing maps it before asking here.
    const bool latin1 = Named(name, {"ISO_8859-1", "latin1", "latin-1", "l1", "cp819"});
    if (!windows1252 && !latin9 && !latin1)
        return false;
    for (int byte = 0; byte < 256; ++byte)
        map[byte] = windows1252 ? static_cast<int>(Cp1252Character(static_cast<unsigned char>(byte))) : byte;
    if (latin9) {
        for (const Difference& d : kLatin9)
            map[d.byte] = d.character;
    }
    return true;
}

} // namespace kerbo::gpx
