#pragma once

#include "conversion/LineList.h"

#include <string>
#include <string_view>

namespace kerbo {

// A line of a waypoint list becomes a route point unless it is empty, a single
// space, or starts with a control character (compared as unsigned bytes, the
// line must sort above " ").
bool IsWaypointLine(std::string_view line);

// Calls `visit(index, line)` for each line of `waypoints` that becomes a route
// point, in order: never the header (index 0), never a line that
// IsWaypointLine skips. The conversion and the check of kerbo-rte both walk
// a list this way, so they always see the same lines.
template <typename Visit>
void ForEachWaypointLine(const LineList& waypoints, Visit&& visit)
{
    const std::size_t count = waypoints.Count();
    std::string buffer;
    for (std::size_t index = 1; index < count; ++index) {
        const std::string_view line = waypoints.GetView(index, buffer);
        if (IsWaypointLine(line))
            visit(index, line);
    }
}

} // namespace kerbo
