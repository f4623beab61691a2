/*
 * Checks how raw GPX bytes become UTF-8 text for display. GpxTextForShowing picks the encoding
 * from a byte-order mark, a leading XML declaration or neither, and it is handed a buffer to use
 * for its result. DeclaredEncoding reads the name from that declaration alone. Each table case
 * pairs input bytes with the exact UTF-8 expected, and is labelled by its name when it fails.
 */
#include "gpx/GpxText.h"

#include <gtest/gtest.h>

#include <string>

namespace kerbo::gpx {
namespace {

// Builds an owned string from the result while the buffer passed in is still alive, so the
// comparison does not depend on how long that buffer lives.
std::string Shown(const std::string& bytes)
{
    std::string buffer;
    return std::string(GpxTextForShowing(bytes, buffer));
}

// "Höhenweg €" and the bytes of each encoding that holds it.
TEST(GpxText, ShownAsItsEncodingSays)
{
    using namespace std::string_literals;
    const std::string name = "H\u00f6henweg \u20ac";
    // Worked cases: in UTF-16 LE, AC 20 gives U+20AC and 3D D8 00 DE give the pair D83D DE00,
    // joined into U+1F600. In the lone-surrogate case, D800 has no partner and shows as U+FFFD,
    // '<' decodes normally, and the odd last byte becomes a second U+FFFD. Windows-1252 byte 81
    // passes through as U+0081. The unknown EBCDIC name shows byte F6 as U+00F6.
    const struct {
        const char* what;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"UTF-8 undeclared", "<gpx>H\xC3\xB6henweg \xE2\x82\xAC</gpx>", "<gpx>" + name + "</gpx>"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<gpx>H\xC3\xB6</gpx>", "<gpx>H\u00f6</gpx>"},
        {"UTF-8 declared",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><n>H\xC3\xB6</n>",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><n>H\u00f6</n>"},
        {"windows-1252",
         "<?xml version='1.0' encoding = 'windows-1252'?><n>H\xF6henweg \x80 \x81</n>",
         "<?xml version='1.0' encoding = 'windows-1252'?><n>" + name + " \u0081</n>"},
        {"ISO-8859-15",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><n>H\xF6henweg \xA4</n>",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><n>" + name + "</n>"},
        {"ISO-8859-1",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><n>H\xF6 \xA4</n>",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><n>H\u00f6 \u00a4</n>"},
        {"UTF-16 LE with its mark",
         "\xFF\xFE<\0n\0>\0H\0\xF6\0\xAC\x20\x3D\xD8\x00\xDE"s,
         "<n>H\u00f6\u20ac\U0001F600"},
        {"UTF-16 BE with its mark", "\xFE\xFF\0<\0n\0>\0H\0\xF6"s, "<n>H\u00f6"},
        {"UTF-16 LE without", "<\0n\0>\0"s, "<n>"},
        {"a lone surrogate and an odd byte", "\xFF\xFE\x00\xD8<\0x"s, "\ufffd<\ufffd"},
        {"an encoding no reader knows",
         "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><n>\xF6</n>",
         "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><n>\u00f6</n>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.bytes), c.shown) << c.what;
}

// Only a declaration at the very first byte counts. Quotes may be single or double, spaces may
// surround '=', and more attributes may follow. The attribute on a later element, a stylesheet
// instruction or a leading space each give an empty name.
TEST(GpxText, TheDeclaredEncoding)
{
    const struct {
        const char* bytes;
        const char* name;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "windows-1252"},
        {"<?xml version=\"1.0\" encoding='UTF-8' standalone=\"yes\"?>", "UTF-8"},
        {"<?xml version=\"1.0\"?><gpx encoding=\"latin1\">", ""},
        {"<?xml-stylesheet encoding=\"latin1\"?>", ""},
        {" <?xml version=\"1.0\" encoding=\"latin1\"?>", ""},
        {"<gpx>", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeclaredEncoding(c.bytes), c.name) << c.bytes;
}

} // namespace
} // namespace kerbo::gpx
