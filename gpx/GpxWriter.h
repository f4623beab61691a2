#pragma once

#include <string>
#include <string_view>

namespace kerbo::gpx {

// GPX 1.1 in UTF-8 with LF line ends: one route whose points are the values
// of route lines, nothing else but the route's name. Values are numbers as
// the route lines hold them, written as they are.

// The XML declaration, the gpx element and the start of its route; `name` is
// the route's name as RouteName gives it, empty for none.
void AppendGpxStart(std::string& out, std::string_view creator, std::string_view name);
void AppendGpxPoint(std::string& out, std::string_view lat, std::string_view lon);

// The same point written at `to`, which has room for
// GpxPointSizeFor(lat.size() + lon.size()) bytes; returns its end. The form
// for a caller with a buffer of its own: this runs for every point.
inline constexpr std::string_view kGpxPointStart = "    <rtept lat=\"";
inline constexpr std::string_view kGpxPointMiddle = "\" lon=\"";
inline constexpr std::string_view kGpxPointEnd = "\"/>\n";
constexpr std::size_t GpxPointSizeFor(std::size_t values)
{
    return kGpxPointStart.size() + kGpxPointMiddle.size() + kGpxPointEnd.size() + values;
}
char* WriteGpxPoint(std::string_view lat, std::string_view lon, char* to);
void AppendGpxEnd(std::string& out);

// A file name as the route's name: escaped for XML; empty when it is no
// UTF-8 or holds a character XML does not allow, for then it would not be
// the name the user sees.
std::string RouteName(std::string_view fileName);

} // namespace kerbo::gpx
