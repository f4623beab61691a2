#pragma once

#include "conversion/LineList.h"

namespace kerbo {

// Empties `routes` and appends the route text of `waypoints`: one route line
// for each line that ConvertsLine takes, each followed by CR LF. The text of
// `waypoints` goes through one RouteStream, the conversion kerbo-rte runs
// too, and the route text into `routes` in one AddLines, so a list that
// takes it as one change notifies once. Returns whether saving makes sense,
// that is whether `routes` now holds a line.
bool Convert(const LineList& waypoints, LineList& routes);

} // namespace kerbo
