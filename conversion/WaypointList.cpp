#include "conversion/WaypointList.h"

namespace kerbo {

bool IsWaypointLine(std::string_view line)
{
    // string_view compares through char_traits<char>, that is as unsigned bytes.
    return line > std::string_view(" ");
}

} // namespace kerbo
