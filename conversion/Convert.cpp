#include "conversion/Convert.h"

#include "conversion/LineBreaks.h"
#include "conversion/RouteLine.h"
#include "conversion/WaypointList.h"

#include <algorithm>
#include <string>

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
    const std::size_t batchSize = routes.PreferredBatchSize();
    std::string batch;
    batch.reserve(std::min(batchSize, expected * kExpectedRouteLineSize) + 2 * LineList::kMaxLineLength);
    ForEachWaypointLine(waypoints, [&](std::size_t, std::string_view line) {
        AppendRouteLine(line, batch);
        batch.append(kLineBreak);
        if (batch.size() >= batchSize) {
            routes.AddLines(batch);
            batch.clear();
        }
    });
    routes.AddLines(batch);
    return routes.Count() > 0;
}

} // namespace kerbo
