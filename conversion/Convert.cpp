#include "conversion/Convert.h"

#include "conversion/LineBreaks.h"

namespace kerbo {

namespace {

// A route line is a waypoint line with about thirty bytes more; lists copied
// from tables rarely have waypoint lines much longer than thirty bytes.
constexpr std::size_t kExpectedRouteLineSize = 64;

} // namespace

bool Convert(const LineList& waypoints, LineList& routes)
{
    routes.Clear();
    const std::size_t expected = waypoints.Count();
    routes.Reserve(expected, expected * kExpectedRouteLineSize);
    ForEachRouteLine(waypoints, [&routes](std::string_view route) { routes.Add(route); });
    return routes.Count() > 0;
}

std::string RouteText(const LineList& waypoints)
{
    std::string text;
    ForEachRouteLine(waypoints, [&text](std::string_view route) {
        text.append(route);
        text.append(kLineBreak);
    });
    return text;
}

} // namespace kerbo
