/*
 * Writes the pieces of a GPX 1.1 route document and checks what goes into it. AppendGpxStart,
 * WriteGpxPoint and AppendGpxEnd make the head, one rtept element and the tail; GpxRouteWriter
 * sends the head before the first non-empty points and the tail only after a head, so Start, Write
 * and End give a whole document or nothing.
 */
#include "gpx/GpxWriter.h"

#include "conversion/Coordinate.h"
#include "conversion/Utf8.h"

#include <cstring>

namespace kerbo::gpx {
void AppendGpxStart(std::string& out, std::string_view creator, std::string_view name)
{
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"";
    // creator and name go in as given; name is to be escaped already, as RouteName returns it.
    out += creator;
    out += "\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
           "  <rte>\n";
    if (!name.empty()) {
        out += "    <name>";
        out += name;
        out += "</name>\n";
    }
}

// to needs GpxPointSizeFor(lat.size() + lon.size()) bytes: lat "52.5" and lon "13.4" take the
// three fixed parts plus 8.
char* WriteGpxPoint(std::string_view lat, std::string_view lon, char* to)
{
    // The fixed parts are copies of known sizes, single moves.
    std::memcpy(to, kGpxPointStart.data(), kGpxPointStart.size());
    to += kGpxPointStart.size();
    std::memcpy(to, lat.data(), lat.size());
    to += lat.size();
    std::memcpy(to, kGpxPointMiddle.data(), kGpxPointMiddle.size());
    to += kGpxPointMiddle.size();
    std::memcpy(to, lon.data(), lon.size());
    to += lon.size();
    std::memcpy(to, kGpxPointEnd.data(), kGpxPointEnd.size());
    return to + kGpxPointEnd.size();
}

void AppendGpxEnd(std::string& out)
{
    out += "  </rte>\n"
           "</gpx>\n";
}

void GpxRouteWriter::Start()
{
    // Start may run more than once; only the first call writes the head.
    if (started_)
        return;
    started_ = true;
    std::string start;
    AppendGpxStart(start, creator_, name_);
    out_.Write(start);
}

void GpxRouteWriter::Write(std::string_view points)
{
    // Empty points write not even the head, so a route without points stays empty.
    if (points.empty())
        return;
    Start();
    out_.Write(points);
}

void GpxRouteWriter::End()
{
    if (!started_)
        return;
    std::string end;
    AppendGpxEnd(end);
    out_.Write(end);
}

std::string CheckGpxLongitude(std::string_view value, NumberRule rule)
{
    // Only a value IsUpperLimit reports at kLongitudeLimit under rule gets a note.
    if (!IsUpperLimit(value, kLongitudeLimit, rule))
        return {};
    return "Länge „" + std::string(value) + "“ kann GPX nicht speichern (GPX: -180 bis unter 180)";
}

std::string RouteName(std::string_view fileName)
{
    std::string name;
    while (!fileName.empty()) {
        // A byte sequence that is no UTF-8 gives length 0 and so an empty name.
        const Utf8Character character = DecodeUtf8(fileName);
        const std::size_t length = character.length;
        // No control character (XML's tab and line ends have no place in a
        // name either) and neither U+FFFE nor U+FFFF, which XML never allows.
        if (length == 0 || character.code < 0x20 || character.code == 0xFFFE || character.code == 0xFFFF)
            return {};
        // Only a one-byte character can be &, < or >; longer characters are copied whole by their
        // length.
        const char c = fileName[0];
        if (c == '&')
            name += "&amp;";
        else if (c == '<')
            name += "&lt;";
        else if (c == '>')
            name += "&gt;";
        else
            name.append(fileName.substr(0, length));
        fileName.remove_prefix(length);
    }
    return name;
}

} // namespace kerbo::gpx
