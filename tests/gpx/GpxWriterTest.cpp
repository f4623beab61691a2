/*
 * Checks the GPX route writer. AppendGpxStart and AppendGpxEnd frame a route around points. Points
 * are sized first and then written in place. RouteName turns a file name into an escaped route
 * name, or an empty one when any byte fails as UTF-8 XML text.
 */
#include "gpx/GpxWriter.h"

#include "Utf8Sequences.h"

#include <gtest/gtest.h>

#include <string>

namespace kerbo::gpx {
namespace {

// Grows the string by what GpxPointSizeFor gives for the combined coordinate length. WriteGpxPoint
// then fills that room from the old end, and the string is trimmed to the end pointer it returns.
void AppendGpxPoint(std::string& out, std::string_view lat, std::string_view lon)
{
    const std::size_t at = out.size();
    out.resize(at + GpxPointSizeFor(lat.size() + lon.size()));
    out.resize(static_cast<std::size_t>(WriteGpxPoint(lat, lon, out.data() + at) - out.data()));
}

TEST(GpxWriter, Document)
{
    std::string out;
    // This name arrives already escaped and comes out unchanged, so AppendGpxStart does not escape
    // it a second time.
    AppendGpxStart(out, "kerbo-rte 1.0.1.0", "Tour &amp; Rad");
    AppendGpxPoint(out, "48.12345", "11.76543");
    AppendGpxPoint(out, "-52.5", "13");
    AppendGpxEnd(out);
    EXPECT_EQ(
        out,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"kerbo-rte 1.0.1.0\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "  <rte>\n"
        "    <name>Tour &amp; Rad</name>\n"
        "    <rtept lat=\"48.12345\" lon=\"11.76543\"/>\n"
        "    <rtept lat=\"-52.5\" lon=\"13\"/>\n"
        "  </rte>\n"
        "</gpx>\n");
    out.clear();
    // An empty name leaves the name element out entirely.
    AppendGpxStart(out, "k", "");
    EXPECT_EQ(out.find("<name>"), std::string::npos);
}

TEST(GpxWriter, RouteNames)
{
    // Only &, < and > are escaped; both quote marks stay. Bad or cut-short UTF-8, a control
    // character, a surrogate or U+FFFE give an empty name, never a partly kept one.
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"tour", "tour"},
        {"Größte Tour", "Größte Tour"},
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d\"e'f"},
        {"\xE4rger", ""}, // Windows-1252, no UTF-8
        {"a\x01"
         "b",
         ""},                 // no XML character
        {"\xC0\xAF", ""},     // overlong
        {"\xED\xA0\x80", ""}, // a surrogate
        {"\xEF\xBF\xBE", ""}, // U+FFFE
        {"\xF0\x9F\x97\xBA", "\xF0\x9F\x97\xBA"},
        {"\xE2\x82", ""}, // cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(RouteName(c.file), c.name) << c.file;
}

// A file name is the route's name only where all of it is valid UTF-8.
TEST(GpxWriter, RouteNamesOfEachUtf8Sequence)
{
    for (const Utf8Sequence& s : kUtf8Sequences) {
        const std::string shown(s.bytes);
        EXPECT_EQ(RouteName(s.bytes), s.routeName) << shown;
        // The expected name wraps the sequence's own route name with AmidText, or is empty when
        // the sequence alone is rejected. So one bad sequence empties the whole surrounding name.
        const std::string within = s.routeName.empty() ? "" : AmidText(s.routeName);
        EXPECT_EQ(RouteName(AmidText(s.bytes)), within) << shown;
    }
}

} // namespace
} // namespace kerbo::gpx
