#pragma once

#include <string>
#include <string_view>

namespace kerbo {

// A copy of `text` with its first "," turned into ".".
std::string KommaZuPunkt(std::string_view text);

// The same copy written at `to`, which has room for `text`; returns its end.
// The route line applies the same rule to the comma its cut has found
// (CopyWithPoint in RouteLine.cpp), without searching for it again.
char* KommaZuPunkt(std::string_view text, char* to);

// The two columns of a waypoint line: lat before the first tab (the whole line
// without one), lon after it up to the next tab (empty without a tab).
struct WaypointColumns {
    std::string_view lat;
    std::string_view lon;
};
WaypointColumns SplitColumns(std::string_view line);

// A column keeps what stands before its decimal separator (its first ",", or
// else its first "."), the separator and at most five characters after it.
// Nothing is rounded; a column without a separator stays whole.
std::string_view CutDecimals(std::string_view column);

// What a route line holds besides its two columns, and how many characters
// after its decimal separator a column keeps.
inline constexpr std::string_view kFieldsBeforeLon = "-|-|-|-|-|-|-|-|-|-|-|";
inline constexpr std::string_view kFieldsAfterLat = "-|-|";
inline constexpr std::size_t kKeptDecimals = 5;

// The most bytes the route point of a line of `size` bytes takes: thirteen
// fields of "-", three more bars, and the two columns, which never overlap.
constexpr std::size_t RouteLineSizeFor(std::size_t size)
{
    return size + 28;
}

// Writes the route point of `line` at `to`, which has room for
// RouteLineSizeFor(line.size()) bytes, and returns its end. The form for a
// caller with a buffer of its own.
char* WriteRouteLine(std::string_view line, char* to);

// The same for the line whose columns SplitColumns gives as `columns`, for a
// caller that has the two values apart (room for
// RouteLineSizeFor(lat.size() + 1 + lon.size())).
char* WriteRouteLine(WaypointColumns columns, char* to);

} // namespace kerbo
