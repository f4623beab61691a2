/*
 * Drives one RouteStream over the waypoint pieces and hands its output to the routes list.
 */
#include "conversion/Convert.h"

#include "conversion/RouteStream.h"

#include <string_view>

namespace kerbo {

bool Convert(const LineList& waypoints, LineList& routes)
{
    routes.Clear();
    RouteStream stream;
    waypoints.TextInPieces([&stream](std::string_view piece) { stream.Feed(piece); });
    // End comes after the last piece and before Routes is read.
    stream.End();
    routes.AddLines(stream.Routes());
    return routes.Count() > 0;
}

} // namespace kerbo
