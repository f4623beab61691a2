#pragma once

// Route lines as the tests spell them out: the one place that knows the
// fifteen fields, so that a table of cases names only the two values.

#include <string>
#include <string_view>

namespace kerbo::testing {

// Lon in field 12, lat in field 13, "-" in the thirteen others, each field
// followed by "|".
inline std::string Route(std::string_view lon, std::string_view lat)
{
    std::string route = "-|-|-|-|-|-|-|-|-|-|-|";
    route.append(lon).append("|").append(lat).append("|-|-|");
    return route;
}

// The same as a line of a route text, with its CR LF.
inline std::string RouteRow(std::string_view lon, std::string_view lat)
{
    return Route(lon, lat) + "\r\n";
}

} // namespace kerbo::testing
