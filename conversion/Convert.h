#pragma once

#include "conversion/LineList.h"
#include "conversion/RouteLine.h"

#include <string>

namespace kerbo {

// Calls `take` with the route line of every waypoint line of `waypoints`, in
// order. The first line is the list's header and is never converted.
template <typename Take>
void ForEachRouteLine(const LineList& waypoints, Take&& take)
{
    const std::size_t count = waypoints.Count();
    std::string buffer;
    std::string route;
    for (std::size_t index = 1; index < count; ++index) {
        const std::string_view line = waypoints.GetView(index, buffer);
        if (!IsWaypointLine(line))
            continue;
        route.clear();
        AppendRouteLine(line, route);
        take(std::string_view(route));
    }
}

// Empties `routes` and appends one route line for each waypoint line. Returns
// whether saving makes sense, that is whether `routes` now holds a line.
bool Convert(const LineList& waypoints, LineList& routes);

// The route text of a list, each route line followed by CR LF: exactly the
// text Convert leaves in an emptied list, built without one.
std::string RouteText(const LineList& waypoints);

} // namespace kerbo
