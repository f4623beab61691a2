#include "conversion/Convert.h"

#include "conversion/LineBreaks.h"
#include "conversion/RouteLine.h"
#include "conversion/WaypointList.h"

#include <string>

namespace kerbo {

namespace {

// A route line is a waypoint line with about thirty bytes more; lists copied
// from tables rarely have waypoint lines much longer than thirty bytes.
constexpr std::size_t kExpectedRouteLineSize = 64;

// Small enough to stay in the nearest cache between being written and being
// added (larger batches cost a conversion more than they save), large enough
// that a text area takes a big list in a few thousand changes.
constexpr std::size_t kBatchSize = std::size_t{1} << 14;

} // namespace

bool Convert(const LineList& waypoints, LineList& routes)
{
    routes.Clear();
    const std::size_t expected = waypoints.Count();
    routes.Reserve(expected, expected * kExpectedRouteLineSize);
    std::string batch;
    batch.reserve(kBatchSize + 2 * LineList::kMaxLineLength);
    ForEachWaypointLine(waypoints, [&](std::size_t, std::string_view line) {
        AppendRouteLine(line, batch);
        batch.append(kLineBreak);
        if (batch.size() >= kBatchSize) {
            routes.AddLines(batch);
            batch.clear();
        }
    });
    routes.AddLines(batch);
    return routes.Count() > 0;
}

} // namespace kerbo
