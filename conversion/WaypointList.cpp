#include "conversion/WaypointList.h"

namespace kerbo {

SkipReason SkipReasonOf(std::string_view line)
{
    if (IsWaypointLine(line))
        return SkipReason::None;
    if (line.empty())
        return SkipReason::Empty;
    if (line[0] == '\t')
        return SkipReason::StartsWithTab;
    // What is left sorts at or below " ": a single space, or a first byte below it.
    return line[0] == ' ' ? SkipReason::SingleSpace : SkipReason::StartsWithControl;
}

} // namespace kerbo
