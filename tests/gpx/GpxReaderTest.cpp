#include "gpx/GpxReader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace kerbo::gpx {
namespace {

// A point as a line of text, so that a whole reading compares at once:
// "r 3 48.1 11.2" (kind, line, lat, lon; "-" for a missing value).
std::string Shown(const GpxPoint& p)
{
    const char kind = p.kind == PointKind::Route ? 'r' : p.kind == PointKind::Waypoint ? 'w' : 't';
    return std::string(1, kind) + ' ' + std::to_string(p.line) + ' ' + (p.hasLat ? std::string(p.lat) : "-") +
           ' ' + (p.hasLon ? std::string(p.lon) : "-");
}

struct Reading {
    std::vector<std::string> points;
    std::string failure; // "LINE: reason"
};

// Reads `text` in blocks of the given sizes, used in turn; every other
// block is read into the reader's own room, as kerbo-rte reads, the room
// larger than what arrives.
Reading Read(std::string_view text, const std::vector<std::size_t>& sizes)
{
    Reading reading;
    GpxReader reader;
    const auto keep = [&](const GpxPoint& p) { reading.points.push_back(Shown(p)); };
    try {
        std::size_t at = 0;
        for (std::size_t turn = 0; at < text.size(); ++turn) {
            // Each block a copy of its own, so nothing can reach past it.
            const std::string block(text.substr(at, sizes[turn % sizes.size()]));
            if (turn % 2 == 0)
                reader.Feed(block, keep);
            else {
                block.copy(reader.Room(block.size() + 7), block.size());
                reader.FeedRoom(block.size(), keep);
            }
            at += block.size();
        }
        reader.End(keep);
    } catch (const GpxSyntaxError& error) {
        reading.failure = std::to_string(error.Line()) + ": " + error.what();
    }
    return reading;
}

const std::string kGpx11 =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- made by hand -->\r\n"
    "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\"\r\n"
    "     xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\">\r\n"
    "  <wpt lat=\"1.5\" lon=\"2.5\"><name><![CDATA[A & <B>]]></name></wpt>\r\n"
    "  <rte><name>Tour</name>\r\n"
    "    <rtept lat=\"48.1234567\" lon=\"11.7654321\"><ele>520</ele>\r\n"
    "      <extensions><gpxx:RoutePointExtension>\r\n"
    "        <gpxx:rpt lat=\"9\" lon=\"9\"/>\r\n"
    "        <rtept lat=\"8\" lon=\"8\" xmlns=\"http://www.topografix.com/GPX/1/1\"/>\r\n"
    "      </gpxx:RoutePointExtension></extensions>\r\n"
    "    </rtept>\r\n"
    "    <rtept lon=\"-13.4\"\r\n lat=\" -52.5\t\"/>\r\n"
    "  </rte>\r\n"
    "  <trk><trkseg><trkpt lat=\"3\" lon=\"4\"/></trkseg><trkseg><trkpt lat=\"5\" "
    "lon=\"6\"/></trkseg></trk>\r\n"
    "</gpx>\r\n";

const std::vector<std::string> kGpx11Points = {
    "w 5 1.5 2.5",
    "r 7 48.1234567 11.7654321",
    "r 13 -52.5 -13.4",
    "t 16 3 4",
    "t 16 5 6",
};

TEST(GpxReader, PointsOfEachKindInOrder)
{
    const Reading whole = Read(kGpx11, {kGpx11.size()});
    EXPECT_EQ(whole.failure, "");
    EXPECT_EQ(whole.points, kGpx11Points);
}

// Every place a block can end: inside the byte-order mark, a tag, an
// attribute name or value, a CDATA section, a comment, a CR LF.
TEST(GpxReader, EveryBlockBoundary)
{
    for (std::size_t cut = 1; cut < kGpx11.size(); ++cut) {
        const Reading split = Read(kGpx11, {cut, kGpx11.size()});
        EXPECT_EQ(split.failure, "") << cut;
        EXPECT_EQ(split.points, kGpx11Points) << cut;
    }
    EXPECT_EQ(Read(kGpx11, {1}).points, kGpx11Points);
    EXPECT_EQ(Read(kGpx11, {2, 3, 5, 7}).points, kGpx11Points);
}

// Expat tells the encoding from its first bytes; a first block of one byte
// must not make it guess otherwise than a whole file does.
TEST(GpxReader, TheFirstBlockDoesNotChooseTheEncoding)
{
    const std::string utf16(std::string("\n\0\n\0", 4));
    const std::string whole = Read(utf16, {100}).failure;
    EXPECT_EQ(whole, "3: die Datei endet, bevor ihre Elemente geschlossen sind");
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}})
        EXPECT_EQ(Read(utf16, {size}).failure, whole) << size;
    const std::string gpx16("\xFF\xFE<\0g\0p\0x\0>\0<\0w\0p\0t\0 \0l\0a\0t\0=\0\"\0\x31\0\"\0 "
                            "\0l\0o\0n\0=\0\"\0\x32\0\"\0/\0>\0<\0/\0g\0p\0x\0>\0",
                            56);
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{100}})
        EXPECT_EQ(Read(gpx16, {size}).points, std::vector<std::string>{"w 1 1 2"}) << size;
}

TEST(GpxReader, Documents)
{
    const struct {
        const char* text;
        std::vector<std::string> points;
    } cases[] = {
        // GPX 1.0, and GPX without any namespace as old tools write it.
        {"<gpx version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\"><rte><rtept lat=\"1\" "
         "lon=\"2\"/></rte></gpx>",
         {"r 1 1 2"}},
        {"<gpx>\n<wpt lon='2' lat='1'/>\n</gpx>", {"w 2 1 2"}},
        // A prefix for the GPX namespace itself.
        {"<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:wpt lat=\"1\" lon=\"2\"/></g:gpx>",
         {"w 1 1 2"}},
        // Points only where GPX has them: not in another namespace, not at
        // another depth, not in a route's extensions.
        {"<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><x:wpt xmlns:x=\"urn:x\" lat=\"1\" lon=\"2\"/>"
         "<rtept lat=\"1\" lon=\"2\"/><trk><trkpt lat=\"1\" lon=\"2\"/></trk>"
         "<rte><extensions><rtept lat=\"1\" lon=\"2\"/></extensions></rte></gpx>",
         {}},
        // Values as written, but for XML's own escapes and whitespace.
        {"<gpx><wpt lat=\"&#52;8.5\" lon=\"\n11 \"/><wpt lat=\"\" lon=\"x\"/><wpt/></gpx>",
         {"w 1 48.5 11", "w 2  x", "w 2 - -"}},
        // A DTD without entities or defaults is no harm.
        {"<?xml version=\"1.0\"?><!DOCTYPE gpx><gpx><wpt lat=\"1\" lon=\"2\"/></gpx>", {"w 1 1 2"}},
        {"<!DOCTYPE gpx [<!ATTLIST wpt lat CDATA #REQUIRED lon CDATA #IMPLIED>]><gpx><wpt lat=\"1\"/></gpx>",
         {"w 1 1 -"}},
        {"<gpx><wpt lat=\"1\" lon=\"2\" lat2=\"3\" x:lat=\"4\" xmlns:x=\"urn:x\"/></gpx>", {"w 1 1 2"}},
    };
    for (const auto& c : cases) {
        const Reading reading = Read(c.text, {1000});
        EXPECT_EQ(reading.failure, "") << c.text;
        EXPECT_EQ(reading.points, c.points) << c.text;
    }
}

// The encodings German tools write, with the values as the reader hands
// them out: in UTF-8, whatever the file's encoding.
TEST(GpxReader, Encodings)
{
    const struct {
        const char* encoding;
        std::string body;
        std::vector<std::string> points;
    } cases[] = {
        {"windows-1252",
         "<wpt lat=\"48.1\" lon=\"11.2\"><name>H\xF6henweg \x80 \x81</name></wpt>",
         {"w 1 48.1 11.2"}},
        {"WINDOWS-1252", "<wpt lat=\"1\x80\" lon=\"\x9F\"/>", {"w 1 1\xE2\x82\xAC \xC5\xB8"}},
        {"cp1252", "<wpt lat=\"\xE4\" lon=\"2\"/>", {"w 1 \xC3\xA4 2"}},
        {"ISO-8859-15", "<wpt lat=\"\xA4\" lon=\"\xBE\"/>", {"w 1 \xE2\x82\xAC \xC5\xB8"}},
        {"iso-8859-15", "<wpt lat=\"1\" lon=\"2\"><name>\xF6</name></wpt>", {"w 1 1 2"}},
        {"ISO-8859-1", "<wpt lat=\"\xA4\" lon=\"2\"/>", {"w 1 \xC2\xA4 2"}},
        {"latin1", "<wpt lat=\"\xBE\" lon=\"2\"/>", {"w 1 \xC2\xBE 2"}},
        {"US-ASCII", "<wpt lat=\"1\" lon=\"2\"/>", {"w 1 1 2"}},
    };
    for (const auto& c : cases) {
        const std::string text =
            std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?><gpx>" + c.body + "</gpx>";
        for (const std::size_t size : {std::size_t{1}, std::size_t{1000}}) {
            const Reading reading = Read(text, {size});
            EXPECT_EQ(reading.failure, "") << c.encoding << ' ' << size;
            EXPECT_EQ(reading.points, c.points) << c.encoding << ' ' << size;
        }
    }
}

TEST(GpxReader, Refusals)
{
    const struct {
        const char* text;
        const char* failure;
    } cases[] = {
        {"<gpx><wpt lat=\"1\" lon=\"2\"/>\n", "2: die Datei endet, bevor ihre Elemente geschlossen sind"},
        {"<gpx>\n<wpt lat=\"1\" lon=\"2\">\n</gpx>", "3: das End-Tag passt nicht zum Start-Tag"},
        {"<gpx><wpt lat=\"1\" lat=\"2\"/></gpx>", "1: ein Attribut steht doppelt"},
        {"<gpx></gpx>\n<gpx/>", "2: Inhalt nach dem Ende des Wurzelelements"},
        {"<kml><wpt lat=\"1\" lon=\"2\"/></kml>", "1: das Wurzelelement ist „kml“, nicht „gpx“"},
        {"<x:gpx xmlns:x=\"urn:x\"/>",
         "1: das Wurzelelement „gpx“ gehört zum Namensraum „urn:x“, nicht zu dem von GPX"},
        {"<gpx xmlns=\"http://www.topografix.com/gpx/1/1\"/>",
         "1: das Wurzelelement „gpx“ gehört zum Namensraum „http://www.topografix.com/gpx/1/1“, nicht zu dem "
         "von "
         "GPX"},
        {"<x:kml xmlns:x=\"urn:x\"/>", "1: das Wurzelelement ist „kml“, nicht „gpx“"},
        {" <?xml version=\"1.0\"?><gpx/>", "1: die XML-Deklaration steht nicht am Anfang"},
        {"<gpx>\n&nbsp;</gpx>", "2: unbekannte Entity"},
        {"<gpx><x:wpt/></gpx>", "1: ein Namensraum-Präfix ist nicht deklariert"},
        {"<?xml version=\"1.0\" encoding=\"EBCDIC\"?><gpx/>", "1: Zeichenkodierung „EBCDIC“ unbekannt"},
        {"<?xml version=\"1.0\" encoding=\"windows-1250\"?><gpx/>",
         "1: Zeichenkodierung „windows-1250“ unbekannt"},
        {"<gpx>\xFF</gpx>", "1: ungültiges Zeichen"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ENTITY a \"aaaaaaaaaa\">\n<!ENTITY b "
         "\"&a;&a;&a;&a;\">\n]>\n<gpx>&b;</gpx>",
         "3: die DTD deklariert die Entity „a“"},
        {"<!DOCTYPE gpx [<!ENTITY % p SYSTEM \"/etc/passwd\"> %p;]><gpx/>",
         "1: die DTD deklariert die Entity „p“"},
        {"<!DOCTYPE gpx [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><gpx>&e;</gpx>",
         "1: die DTD deklariert die Entity „e“"},
        {"<!DOCTYPE gpx SYSTEM \"gpx.dtd\">\n<gpx/>", "1: externe DTD „gpx.dtd“"},
        // A value the file does not hold is never taken.
        {"<!DOCTYPE gpx [\n<!ATTLIST rtept lat CDATA \"48.5\">\n]>\n<gpx><rte><rtept lon=\"1\"/></rte></gpx>",
         "2: die DTD gibt dem Attribut „lat“ von „rtept“ einen Vorgabewert"},
        {"<!DOCTYPE gpx [<!ATTLIST wpt lon CDATA #FIXED \"2\">]><gpx><wpt lat=\"1\" lon=\"2\"/></gpx>",
         "1: die DTD gibt dem Attribut „lon“ von „wpt“ einen Vorgabewert"},
        {"<!DOCTYPE gpx [<!ATTLIST gpx xmlns CDATA \"urn:x\">]><gpx/>",
         "1: die DTD gibt dem Attribut „xmlns“ von „gpx“ einen Vorgabewert"},
        {"", "1: die Datei endet, bevor ihre Elemente geschlossen sind"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.text, {1000}).failure, c.failure) << c.text;
        EXPECT_EQ(Read(c.text, {1}).failure, c.failure) << c.text;
    }
}

// The points before a fault are handed out, then the fault.
TEST(GpxReader, PointsBeforeAFault)
{
    const Reading reading = Read("<gpx><wpt lat=\"1\" lon=\"2\"/><wpt lat=\"3\" lon=\"4\"></gpx>", {1000});
    EXPECT_EQ(reading.points, (std::vector<std::string>{"w 1 1 2", "w 1 3 4"}));
    EXPECT_EQ(reading.failure, "1: das End-Tag passt nicht zum Start-Tag");
}

// A text read as kerbo-rte reads a file, in its blocks.
class TextSource : public ByteSource {
public:
    TextSource(std::string_view text, std::size_t block) : rest_(text), block_(block) {}
    std::size_t Read(char* to, std::size_t size) override
    {
        size = std::min({size, block_, rest_.size()});
        std::copy_n(rest_.data(), size, to);
        rest_.remove_prefix(size);
        return size;
    }
    std::size_t BlockSize() const override { return block_; }
    bool IsRegular() const override { return true; }

private:
    std::string_view rest_;
    std::size_t block_;
};

std::string ReadThrough(std::string_view text, std::size_t block)
{
    GpxReader reader;
    TextSource source(text, block);
    std::size_t points = 0;
    try {
        for (bool more = true; more;) {
            more = reader.ParseNext(source);
            reader.HandOut([&](const GpxPoint&) { ++points; });
        }
    } catch (const GpxSyntaxError& error) {
        return std::to_string(error.Line()) + ": " + error.what();
    }
    return std::to_string(points) + " points";
}

// A token may be as long as the bound, whatever its kind; one that is still
// unfinished a block past it is refused, with its kind named.
TEST(GpxReader, TokensUpToTheirBound)
{
    const struct {
        const char* start;
        const char* end;
        const char* kind;
    } cases[] = {
        {"<!--", "-->", "Kommentar"},
        {"<wpt lat=\"1\" lon=\"2\" a=\"", "\"/>", "Tag"},
        {"<", "/>", "Tag"},
        {"<?x ", "?>", "Verarbeitungsanweisung"},
    };
    for (const auto& c : cases) {
        for (const std::size_t size :
             {GpxReader::kMostToken - 64, GpxReader::kMostToken + (std::size_t{1} << 20)}) {
            const std::string text = std::string("<gpx>\n<wpt lat=\"1\" lon=\"2\"/>\n") + c.start +
                                     std::string(size, 'x') + c.end + "\n</gpx>\n";
            const std::string expected =
                size < GpxReader::kMostToken
                    ? (std::string(c.start) == "<wpt lat=\"1\" lon=\"2\" a=\"" ? "2 points" : "1 points")
                    : std::string("3: ") + c.kind + " länger als 16 MiB";
            for (const std::size_t block : {std::size_t{128} << 10, std::size_t{4000}})
                EXPECT_EQ(ReadThrough(text, block), expected) << c.kind << ' ' << size << ' ' << block;
        }
    }
    // Text between tags is no token: as long as it comes.
    const std::string text = "<gpx><wpt lat=\"1\" lon=\"2\"><desc>" +
                             std::string(GpxReader::kMostToken * 2, 'x') + "</desc></wpt><![CDATA[" +
                             std::string(GpxReader::kMostToken * 2, 'x') + "]]></gpx>";
    EXPECT_EQ(ReadThrough(text, std::size_t{128} << 10), "1 points");
}

TEST(GpxReader, NestingUpToItsBound)
{
    for (const std::size_t levels : {GpxReader::kMostDepth, GpxReader::kMostDepth + 1}) {
        std::string text = "<gpx><wpt lat=\"1\" lon=\"2\"/>\n";
        for (std::size_t i = 1; i < levels; ++i)
            text += "<e>";
        for (std::size_t i = 1; i < levels; ++i)
            text += "</e>";
        text += "</gpx>";
        EXPECT_EQ(ReadThrough(text, 1000),
                  levels == GpxReader::kMostDepth ? "1 points"
                                                  : "2: Elemente tiefer als 10000 Ebenen verschachtelt");
    }
}

} // namespace
} // namespace kerbo::gpx
