#pragma once

// The route point of one waypoint line as a text of its own, made by the
// writer the conversion uses: for the tests and fuzz targets that compare a
// line at a time.

#include "conversion/RouteLine.h"

#include <string>
#include <string_view>

namespace kerbo {

inline std::string RouteLine(std::string_view line)
{
    std::string route(RouteLineSizeFor(line.size()), '\0');
    char* const end = WriteRouteLine(line, route.data());
    route.resize(static_cast<std::size_t>(end - route.data()));
    return route;
}

} // namespace kerbo
