#pragma once

// The conversion written as plainly as the line model allows: Count once,
// Get for each line, the plain route-line writer for each line that
// ConvertsLine takes. The oracle that Convert and RouteStream, which share
// their fast paths, are compared with.

#include "conversion/LineBreaks.h"
#include "conversion/LineList.h"
#include "conversion/WaypointList.h"

#include "RouteLineText.h"

#include <string>

namespace kerbo::testing {

inline std::string PlainRoutes(const LineList& waypoints)
{
    std::string routes;
    const std::size_t count = waypoints.Count();
    for (std::size_t index = 0; index < count; ++index) {
        const std::string line = waypoints.Get(index);
        if (ConvertsLine(index, line)) {
            routes += RouteLine(line);
            routes += kLineBreak;
        }
    }
    return routes;
}

} // namespace kerbo::testing
