#include "gpx/GpxWriter.h"

#include "conversion/Coordinate.h"

#include <cstdint>
#include <cstring>

namespace kerbo::gpx {
namespace {

// The length of the UTF-8 sequence at the start of `text`, 0 when it is none
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t Utf8Length(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t first = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (first < 0x80)
        return 1;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1Fu;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0Fu;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07u;
    } else
        return 0;
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return 0;
        code = code << 6 | (byte(i) & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool outside =
        (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF;
    return overlong || outside ? 0 : length;
}

} // namespace

void AppendGpxStart(std::string& out, std::string_view creator, std::string_view name)
{
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"";
    out += creator;
    out += "\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
           "  <rte>\n";
    if (!name.empty()) {
        out += "    <name>";
        out += name;
        out += "</name>\n";
    }
}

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
    if (started_)
        return;
    started_ = true;
    std::string start;
    AppendGpxStart(start, creator_, name_);
    out_.Write(start);
}

void GpxRouteWriter::Write(std::string_view points)
{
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
    if (!IsUpperLimit(value, kLongitudeLimit, rule))
        return {};
    return "Länge „" + std::string(value) + "“ kann GPX nicht speichern (GPX: -180 bis unter 180)";
}

std::string RouteName(std::string_view fileName)
{
    std::string name;
    while (!fileName.empty()) {
        const std::size_t length = Utf8Length(fileName);
        if (length == 0)
            return {};
        const char c = fileName[0];
        if (length == 1 && static_cast<unsigned char>(c) < 0x20)
            return {};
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
