#pragma once

#include "conversion/ByteStreams.h"
#include "conversion/Coordinate.h"

#include <string>
#include <string_view>

namespace kerbo::gpx {

// GPX 1.1 in UTF-8 with LF line ends: one route whose points are the values
// of route lines, nothing else but the route's name. Values are numbers as
// the route lines hold them, written as they are.

// The XML declaration, the gpx element and the start of its route; `name` is
// the route's name as RouteName gives it, empty for none.
void AppendGpxStart(std::string& out, std::string_view creator, std::string_view name);

// One route point written at `to`, which has room for
// GpxPointSizeFor(lat.size() + lon.size()) bytes; returns its end. The caller
// brings the buffer: this runs for every point.
inline constexpr std::string_view kGpxPointStart = "    <rtept lat=\"";
inline constexpr std::string_view kGpxPointMiddle = "\" lon=\"";
inline constexpr std::string_view kGpxPointEnd = "\"/>\n";
constexpr std::size_t GpxPointSizeFor(std::size_t values)
{
    return kGpxPointStart.size() + kGpxPointMiddle.size() + kGpxPointEnd.size() + values;
}
char* WriteGpxPoint(std::string_view lat, std::string_view lon, char* to);
void AppendGpxEnd(std::string& out);

// The GPX document of one route, written to `out` as its points come: the
// start once, before the first points, and the end only where it started,
// so a route without points writes nothing. `creator` names the program
// that writes it ("kerbo-rte 1.0.1.0"), `name` as for AppendGpxStart.
class GpxRouteWriter {
public:
    GpxRouteWriter(ByteSink& out, std::string_view creator, std::string_view name)
        : out_(out),
          creator_(creator),
          name_(name)
    {
    }

    void Start();
    // Points as WriteGpxPoint writes them; nothing for none.
    void Write(std::string_view points);
    void End();

private:
    ByteSink& out_;
    std::string creator_;
    std::string name_;
    bool started_ = false;
};

// GPX keeps longitudes below 180 (its schema: -180 to less than 180), so a
// route point on the antimeridian written as 180 cannot go into GPX as it
// is: the note for such a longitude, a number by `rule`; empty for every
// other.
std::string CheckGpxLongitude(std::string_view value, NumberRule rule = NumberRule::Route);

// A file name as the route's name: escaped for XML; empty when it is no
// UTF-8 or holds a character XML does not allow, for then it would not be
// the name the user sees.
std::string RouteName(std::string_view fileName);

} // namespace kerbo::gpx
