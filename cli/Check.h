#pragma once

#include "conversion/LineList.h"

#include <ostream>
#include <string>
#include <string_view>

namespace kerbo::cli {

// What is wrong with one route value: empty when it is a decimal number
// ("-12.345", "+7", "90.00000") within -limit to limit.
std::string CheckValue(std::string_view value, int limit, const char* what);

// Reports each waypoint line of `waypoints` whose lat (field 13) or lon
// (field 12) is not a decimal number in range, as "NAME:LINE: message" with
// the line counted from 1. Returns the number of reports.
std::size_t CheckWaypoints(const LineList& waypoints, const std::string& name, std::ostream& out);

} // namespace kerbo::cli
