#pragma once

#include <string_view>

namespace kerbo {

// Whether `line` is a route line: fifteen fields, each followed by "|", and
// nothing after the last "|".
bool IsRouteLine(std::string_view line);

// The two values of a route line: field 12 (lon) and field 13 (lat).
struct RouteValues {
    std::string_view lon;
    std::string_view lat;
};

// The values of `line`, which IsRouteLine accepts.
RouteValues ValuesOfRouteLine(std::string_view line);

} // namespace kerbo
