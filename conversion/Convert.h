#pragma once

#include "conversion/LineList.h"

namespace kerbo {

// Empties `routes` and appends one route line for each waypoint line of
// `waypoints` (see ForEachWaypointLine), each followed by CR LF. Returns
// whether saving makes sense, that is whether `routes` now holds a line.
//
// The lines go in through AddLines in batches: a list that takes a batch as
// one change is filled in a few changes instead of one per line.
bool Convert(const LineList& waypoints, LineList& routes);

} // namespace kerbo
