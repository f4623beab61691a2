#pragma once

#include <cstdint>
#include <string_view>

namespace kerbo {

// A line of a waypoint list becomes a route point unless it is empty, a single
// space, or starts with a control character (compared as unsigned bytes, the
// line must sort above " ").
inline bool IsWaypointLine(std::string_view line)
{
    // string_view compares through char_traits<char>, that is as unsigned bytes.
    return line > std::string_view(" ");
}

// Whether the line at `index` of a list becomes a route point: never the
// header (index 0), never a line that IsWaypointLine skips. Every path that
// converts a list, whole or streamed, and the check of kerbo-rte decide by
// this one test.
inline bool ConvertsLine(std::uint64_t index, std::string_view line)
{
    return index > 0 && IsWaypointLine(line);
}

// Why IsWaypointLine skips a line; None for a waypoint line.
enum class SkipReason { None, Empty, SingleSpace, StartsWithTab, StartsWithControl };
SkipReason SkipReasonOf(std::string_view line);

} // namespace kerbo
