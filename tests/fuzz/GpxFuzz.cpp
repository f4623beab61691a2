// Any bytes as a GPX file, cut into blocks of any sizes: the streaming reader
// must find the points, and the fault, that a plain reading of the whole file
// at once finds. The plain reading here is written apart from the reader: it
// keeps the path of every open element and looks at the whole of it.
//
// The first byte says how many of the next bytes give block sizes (1 to 256,
// used in turn); the rest is the file.

#include "gpx/GpxReader.h"

#include "BlockedInput.h"

#include <expat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Point {
    int kind; // 0 route, 1 waypoint, 2 track
    std::uint64_t line;
    std::string lat, lon; // "\x01" for missing

    bool operator==(const Point&) const = default;
};

struct Reading {
    std::vector<Point> points;
    bool failed = false;
    std::uint64_t failureLine = 0;
};

std::string Trimmed(std::string value)
{
    while (!value.empty() &&
           (value.back() == ' ' || value.back() == '\t' || value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    std::size_t first = 0;
    while (first < value.size() &&
           (value[first] == ' ' || value[first] == '\t' || value[first] == '\n' || value[first] == '\r'))
        ++first;
    return value.substr(first);
}

struct Plain {
    XML_Parser parser;
    std::vector<std::string> path; // the open elements, namespace and name joined by "\x01"
    Reading reading;
    bool refused = false;

    void Refuse()
    {
        if (refused)
            return;
        refused = true;
        reading.failureLine = XML_GetCurrentLineNumber(parser);
        XML_StopParser(parser, XML_FALSE);
    }

    static std::string SpaceOf(const std::string& name)
    {
        const std::size_t at = name.find('\x01');
        return at == std::string::npos ? std::string() : name.substr(0, at);
    }
    static std::string LocalOf(const std::string& name)
    {
        const std::size_t at = name.find('\x01');
        return at == std::string::npos ? name : name.substr(at + 1);
    }

    // Whether the open path is exactly these GPX elements.
    bool PathIs(std::initializer_list<const char*> names) const
    {
        if (path.size() != names.size())
            return false;
        const std::string space = SpaceOf(path[0]);
        std::size_t i = 0;
        for (const char* name : names) {
            if (SpaceOf(path[i]) != space || LocalOf(path[i]) != name)
                return false;
            ++i;
        }
        return true;
    }

    static void Start(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        Plain& p = *static_cast<Plain*>(data);
        p.path.emplace_back(name);
        if (p.path.size() == 1) {
            const std::string space = SpaceOf(p.path[0]);
            if (LocalOf(p.path[0]) != "gpx" ||
                !(space.empty() || space.rfind("http://www.topografix.com/GPX/", 0) == 0))
                p.Refuse();
            return;
        }
        int kind = -1;
        if (p.PathIs({"gpx", "rte", "rtept"}))
            kind = 0;
        else if (p.PathIs({"gpx", "wpt"}))
            kind = 1;
        else if (p.PathIs({"gpx", "trk", "trkseg", "trkpt"}))
            kind = 2;
        if (kind < 0)
            return;
        Point point{kind, XML_GetCurrentLineNumber(p.parser), "\x01", "\x01"};
        for (const XML_Char** a = attributes; *a; a += 2) {
            if (std::string(a[0]) == "lat")
                point.lat = Trimmed(a[1]);
            if (std::string(a[0]) == "lon")
                point.lon = Trimmed(a[1]);
        }
        p.reading.points.push_back(point);
    }

    static void End(void* data, const XML_Char*) { static_cast<Plain*>(data)->path.pop_back(); }
};

Reading ReadPlain(std::string_view text)
{
    Plain plain;
    plain.parser = XML_ParserCreateNS(nullptr, '\x01');
    XML_SetUserData(plain.parser, &plain);
    XML_SetElementHandler(plain.parser, &Plain::Start, &Plain::End);
    XML_SetEntityDeclHandler(plain.parser,
                             [](void* data,
                                const XML_Char*,
                                int,
                                const XML_Char*,
                                int,
                                const XML_Char*,
                                const XML_Char*,
                                const XML_Char*,
                                const XML_Char*) { static_cast<Plain*>(data)->Refuse(); });
    XML_SetStartDoctypeDeclHandler(
        plain.parser, [](void* data, const XML_Char*, const XML_Char* systemId, const XML_Char*, int) {
            if (systemId)
                static_cast<Plain*>(data)->Refuse();
        });
    XML_SetSkippedEntityHandler(
        plain.parser, [](void* data, const XML_Char*, int) { static_cast<Plain*>(data)->Refuse(); });
    if (XML_Parse(plain.parser, text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK) {
        plain.reading.failed = true;
        if (!plain.refused)
            plain.reading.failureLine = XML_GetCurrentLineNumber(plain.parser);
    }
    XML_ParserFree(plain.parser);
    return plain.reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto [blockSizes, text] = kerbo::testing::SplitFuzzInput(data, size);

    const Reading plain = ReadPlain(text);

    Reading streamed;
    kerbo::gpx::GpxReader reader;
    const auto keep = [&](const kerbo::gpx::GpxPoint& p) {
        streamed.points.push_back(Point{static_cast<int>(p.kind),
                                        p.line,
                                        p.hasLat ? std::string(p.lat) : "\x01",
                                        p.hasLon ? std::string(p.lon) : "\x01"});
    };
    try {
        std::size_t at = 0;
        for (std::size_t turn = 0; at < text.size(); ++turn) {
            // Each block from a copy of its own, so that no view can reach
            // past it; every other one read into the reader's own room, as
            // kerbo-rte reads, the room larger than what arrives.
            const std::string block(text.substr(at, blockSizes[turn % blockSizes.size()]));
            if (turn % 2 == 0)
                reader.Feed(block, keep);
            else {
                block.copy(reader.Room(block.size() + 7), block.size());
                reader.FeedRoom(block.size(), keep);
            }
            at += block.size();
        }
        reader.End(keep);
    } catch (const kerbo::gpx::GpxSyntaxError& error) {
        streamed.failed = true;
        streamed.failureLine = error.Line();
        Require(error.what()[0] != '\0');
    }

    Require(streamed.failed == plain.failed);
    if (plain.failed) {
        // Up to the fault the same points; the block that holds the fault
        // may end before the plain reading's last point.
        Require(streamed.points.size() <= plain.points.size());
        Require(std::equal(streamed.points.begin(), streamed.points.end(), plain.points.begin()));
        Require(streamed.failureLine == plain.failureLine);
    } else {
        Require(streamed.points == plain.points);
    }
    return 0;
}
