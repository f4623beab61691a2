// GPX of what a route file holds or would hold: the same values, checked as
// a list's check checks them, for a map to show what the navigation
// software gets.

#include "conversion/Coordinate.h"
#include "conversion/FeedBlocks.h"
#include "conversion/LineBreaks.h"
#include "conversion/LineCheck.h"
#include "conversion/RouteFile.h"
#include "conversion/RouteLine.h"
#include "conversion/RouteStream.h"
#include "conversion/StoredLineStream.h"
#include "conversion/TextBuffer.h"
#include "conversion/WaypointList.h"
#include "gpx/GpxConversion.h"
#include "gpx/GpxWriter.h"

#include <algorithm>

namespace kerbo::gpx {
namespace {

// The GPX text as it is made, passed on after each block; the start of the
// document goes out with the first point, so a file without points writes
// nothing.
class GpxText {
public:
    explicit GpxText(Conversion& c) : gpx_(c.out, c.options.creator, c.options.routeName) {}

    void Point(std::string_view lat, std::string_view lon)
    {
        char* const to = text_.Room(GpxPointSizeFor(lat.size() + lon.size()));
        text_.Took(WriteGpxPoint(lat, lon, to));
    }

    // Sends the text made so far.
    void PassOn()
    {
        gpx_.Write(text_.View());
        text_.Clear();
    }

    // The end of the document, after the last point.
    void End()
    {
        PassOn();
        gpx_.End();
    }

private:
    GpxRouteWriter gpx_;
    TextBuffer text_;
};

// The values of a route line as the route stream writes it: lon after the
// eleven fields of "-", lat before the last two, the two apart at the last
// bar between them. A value that holds a bar itself leaves one in lon,
// which is then no number: such a line is found out all the same.
RouteValues ValuesOfWrittenRouteLine(std::string_view line)
{
    const char* const values = line.data() + kFieldsBeforeLon.size();
    const char* const end = line.data() + line.size() - kFieldsAfterLat.size() - 1;
    const char* bar = end;
    while (*--bar != '|') {}
    return {{values, static_cast<std::size_t>(bar - values)},
            {bar + 1, static_cast<std::size_t>(end - bar - 1)}};
}

} // namespace

Converted ListToGpx(Conversion& c)
{
    // The GPX of a list is made from the very route lines the route stream
    // makes for it: the same values, by construction.
    GpxText text(c);
    Converted converted;
    RouteStream stream;
    std::size_t taken = 0; // of the stream's route text, in lines seen
    const auto observe = [&](const StoredLine& line, bool isConverted) {
        if (!isConverted) {
            if (c.options.check)
                CheckLine(line, false, c.notes);
            return;
        }
        ++converted.points;
        // The route line just made, without its CR LF.
        const std::string_view routes = stream.Routes();
        const std::string_view routeLine = routes.substr(taken, routes.size() - taken - kLineBreak.size());
        taken = routes.size();
        const RouteValues values = ValuesOfWrittenRouteLine(routeLine);
        const CoordinateCheck lon = ExamineCoordinate(values.lon, kLongitudeLimit);
        const bool good = lon.fault == CoordinateFault::None && !lon.upperLimit &&
                          CheckCoordinate(values.lat, kLatitudeLimit) == CoordinateFault::None;
        if (!good) {
            // Worded as the check words it.
            const std::size_t faults = CheckLine(line, true, c.notes);
            if (faults == 0)
                c.notes.Add(line.sourceLine, CheckGpxLongitude(values.lon));
            converted.faults += std::max<std::size_t>(faults, 1);
        }
        if (converted.faults == 0) // else nothing is written: the text need not be made
            text.Point(values.lat, values.lon);
    };
    FeedBlocks(
        c.source,
        stream,
        [&](std::string_view block) { stream.Feed(block, observe); },
        [&] {
            stream.ClearRoutes();
            taken = 0;
            text.PassOn();
        });
    stream.End(observe);
    text.End();
    return converted;
}

Converted RoutesToGpx(Conversion& c)
{
    GpxText text(c);
    Converted converted;
    StoredLineStream lines;
    const auto visit = [&](const StoredLine& line) {
        ++converted.points;
        const auto note = [&](const std::string& problem) {
            c.notes.Add(line.sourceLine, problem);
            ++converted.faults;
        };
        if (!IsRouteLine(line.text)) {
            note("keine Routenzeile (15 Felder, jedes mit „|“ danach)");
            return;
        }
        const RouteValues values = ValuesOfRouteLine(line.text);
        bool good = true;
        std::string lonProblem = CheckValue(values.lon, kLongitudeLimit, "Länge");
        if (lonProblem.empty())
            lonProblem = CheckGpxLongitude(values.lon);
        for (const std::string& problem : {CheckValue(values.lat, kLatitudeLimit, "Breite"), lonProblem}) {
            if (!problem.empty()) {
                note(problem);
                good = false;
            }
        }
        if (good && converted.faults == 0)
            text.Point(values.lat, values.lon);
    };
    FeedBlocks(
        c.source, lines, [&](std::string_view block) { lines.Feed(block, visit); }, [&] { text.PassOn(); });
    lines.End(visit);
    text.End();
    return converted;
}

} // namespace kerbo::gpx
