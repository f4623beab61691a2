// The points of a GPX file as route text or as GPX of one route: which
// points, checked always, nothing written for a file with a fault.

#include "conversion/Coordinate.h"
#include "conversion/LineBreaks.h"
#include "conversion/RouteLine.h"
#include "conversion/TextBuffer.h"
#include "files/Spool.h"
#include "gpx/GpxAhead.h"
#include "gpx/GpxConversion.h"
#include "gpx/GpxWriter.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace kerbo::gpx {
namespace {

struct HeldNote {
    std::uint64_t line;
    std::string text;
};

// The made text and the notes of one kind of point. Until the kind is known
// to be the one converted, its text waits in `held`, its notes in
// `heldNotes` (the line, the size of the text, the text), so memory stays
// small however many points are wrong.
struct Channel {
    explicit Channel(const std::optional<std::string>& folder)
        : held(folder ? Spool(*folder) : Spool()),
          heldNotes(folder ? Spool(*folder) : Spool())
    {
    }

    void HoldNotes()
    {
        std::string records; // one write for the block
        for (const HeldNote& note : notes) {
            const std::uint64_t head[2] = {note.line, note.text.size()};
            records.append(reinterpret_cast<const char*>(head), sizeof head);
            records += note.text;
        }
        heldNotes.Append(records);
        notes.clear();
    }

    // The held notes, then those of the block, to `to`.
    void PassNotes(Notes& to)
    {
        if (!heldNotes.Empty()) {
            // Read back in large pieces: a read for each note would cost more
            // than the note.
            std::string buffer;
            std::size_t at = 0;
            const auto have = [&](std::size_t size) {
                while (buffer.size() - at < size) {
                    buffer.erase(0, at);
                    at = 0;
                    const std::size_t old = buffer.size();
                    buffer.resize(old + kPiece);
                    buffer.resize(old + heldNotes.Read(buffer.data() + old, kPiece));
                    if (buffer.size() == old)
                        return false;
                }
                return true;
            };
            std::uint64_t head[2];
            while (have(sizeof head)) {
                std::memcpy(head, buffer.data() + at, sizeof head);
                at += sizeof head;
                const auto size = static_cast<std::size_t>(head[1]);
                if (!have(size))
                    break;
                to.Add(head[0], std::string_view(buffer).substr(at, size));
                at += size;
            }
            heldNotes.Clear();
        }
        for (const HeldNote& note : notes)
            to.Add(note.line, note.text);
        notes.clear();
    }

    TextBuffer text;
    std::vector<HeldNote> notes; // of the block
    Spool held;
    Spool heldNotes;
    std::uint64_t points = 0;
    std::uint64_t faults = 0;

private:
    static constexpr std::size_t kPiece = std::size_t{64} << 10;
};

// What is wrong with one attribute of a point, as a note; empty when nothing is.
std::string Problem(bool present, std::string_view value, int limit, const char* what)
{
    if (!present)
        return std::string(what) + " fehlt";
    return CoordinateProblem(
        CheckCoordinate(value, limit, NumberRule::Gpx), value, limit, what, "ist keine Zahl");
}

class GpxPoints {
public:
    explicit GpxPoints(Conversion& c)
        : c_(c),
          chosen_(c.options.points),
          channels_{Channel(c.options.stagingFolder),
                    Channel(c.options.stagingFolder),
                    Channel(c.options.stagingFolder)},
          gpx_(c.out, c.options.creator, c.options.routeName)
    {
    }

    void operator()(const GpxPoint& point)
    {
        if (!chosen_ && point.kind == PointKind::Route) {
            // A route point decides: the waypoints and tracks are not converted.
            chosen_ = PointKind::Route;
            Forget(PointKind::Waypoint);
            Forget(PointKind::Track);
        }
        if (chosen_ && point.kind != *chosen_)
            return;
        if (!chosen_ && point.kind == PointKind::Waypoint && !tracksOut_) {
            // Once there is a waypoint, the tracks can no longer be chosen:
            // what is known of them goes, nothing more of them is kept.
            tracksOut_ = true;
            Forget(PointKind::Track);
        }
        if (point.kind == PointKind::Track && tracksOut_)
            return;
        Channel& channel = Of(point.kind);
        ++channel.points;
        if (Good(point)) {
            if (channel.faults == 0)
                Write(channel, point.lat, point.lon);
            return;
        }
        // Only a point with a fault is looked at again, for its notes.
        std::string lonProblem = Problem(point.hasLon, point.lon, kLongitudeLimit, "Länge");
        if (lonProblem.empty() && c_.options.toGpx)
            lonProblem = CheckGpxLongitude(point.lon, NumberRule::Gpx);
        for (const std::string& problem :
             {Problem(point.hasLat, point.lat, kLatitudeLimit, "Breite"), lonProblem}) {
            if (problem.empty())
                continue;
            channel.notes.push_back({point.line, problem});
            ++channel.faults;
        }
    }

    // After each block: the chosen kind's text and notes go on, the others wait.
    void PassOn()
    {
        for (std::size_t i = 0; i < channels_.size(); ++i) {
            Channel& channel = channels_[i];
            if (chosen_ && static_cast<std::size_t>(*chosen_) == i)
                Send(channel);
            else {
                channel.held.Append(channel.text.View());
                channel.text.Clear();
                channel.HoldNotes();
            }
        }
    }

    Converted End()
    {
        PassOn();
        if (!chosen_)
            chosen_ = Of(PointKind::Waypoint).points > 0 ? PointKind::Waypoint : PointKind::Track;
        Channel& channel = Of(*chosen_);
        if (!channel.held.Empty()) {
            if (c_.options.toGpx)
                gpx_.Start();
            Pass(channel.held, c_.out);
        }
        Send(channel);
        if (c_.options.toGpx)
            gpx_.End();
        return {channel.points, channel.faults};
    }

private:
    Channel& Of(PointKind kind) { return channels_[static_cast<std::size_t>(kind)]; }

    void Forget(PointKind kind)
    {
        Channel& channel = Of(kind);
        channel.held.Clear();
        channel.text.Clear();
        channel.notes.clear();
        channel.heldNotes.Clear();
        channel.points = channel.faults = 0;
    }

    // Whether the point has no fault: Problem would find nothing.
    bool Good(const GpxPoint& point) const
    {
        if (!point.hasLat || !point.hasLon)
            return false;
        const CoordinateCheck lon = ExamineCoordinate(point.lon, kLongitudeLimit, NumberRule::Gpx);
        return lon.fault == CoordinateFault::None && !(lon.upperLimit && c_.options.toGpx) &&
               CheckCoordinate(point.lat, kLatitudeLimit, NumberRule::Gpx) == CoordinateFault::None;
    }

    void Write(Channel& channel, std::string_view lat, std::string_view lon)
    {
        const std::size_t values = lat.size() + 1 + lon.size();
        if (c_.options.toGpx) {
            char* const to = channel.text.Room(GpxPointSizeFor(values));
            channel.text.Took(WriteGpxPoint(CutDecimals(lat), CutDecimals(lon), to));
            return;
        }
        // The route line of a list line with the two values: the same
        // writer, the same cut.
        char* to = channel.text.Room(RouteLineSizeFor(values) + kLineBreak.size());
        to = WriteRouteLine(WaypointColumns{lat, lon}, to);
        std::memcpy(to, kLineBreak.data(), kLineBreak.size());
        channel.text.Took(to + kLineBreak.size());
    }

    void Send(Channel& channel)
    {
        if (c_.options.toGpx)
            gpx_.Write(channel.text.View());
        else
            c_.out.Write(channel.text.View());
        channel.text.Clear();
        channel.PassNotes(c_.notes);
    }

    Conversion& c_;
    std::optional<PointKind> chosen_;
    std::array<Channel, 3> channels_;
    bool tracksOut_ = false; // a waypoint has been seen
    GpxRouteWriter gpx_;
};

Converted ConvertPoints(Conversion& c)
{
    GpxPoints points(c);
    if (c.source.IsRegular()) {
        // A file is parsed ahead in a second thread. A pipe sets its own
        // pace, and a thread blocked on it could not be stopped when
        // writing fails.
        GpxAhead ahead(c.source);
        while (ahead.Next(points))
            points.PassOn();
        return points.End();
    }
    GpxReader reader;
    for (bool more = true; more;) {
        more = reader.ParseNext(c.source);
        reader.HandOut(points);
        points.PassOn();
    }
    return points.End();
}

} // namespace

Converted FromGpx(Conversion& c)
{
    try {
        return ConvertPoints(c);
    } catch (const GpxSyntaxError& error) {
        // The file is refused as a whole, at the line where the fault lies;
        // the notes of the points in the block of the fault are not told.
        c.notes.Add(error.Line(), "kein gültiges GPX (" + std::string(error.what()) + ")");
        return {0, 1};
    }
}

} // namespace kerbo::gpx
