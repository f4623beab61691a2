#include "conversion/Convert.h"

#include "conversion/RouteStream.h"

#include <string>

namespace kerbo {

bool Convert(const LineList& waypoints, LineList& routes)
{
    routes.Clear();
    std::string copy; // for a list that cannot lend its text
    const std::string_view text = waypoints.TextView(copy);
    RouteStream stream;
    // A route line is about twice as long as its waypoint line (46 bytes
    // for 23 of a list with seven decimals). Room for a little more than
    // that keeps a large route text from being moved as it grows, each move
    // touching fresh memory for all of it; room never written is never
    // touched.
    stream.Reserve(text.size() / 2 * 5);
    stream.Feed(text);
    stream.End();
    routes.AddLines(stream.Routes());
    return routes.Count() > 0;
}

} // namespace kerbo
