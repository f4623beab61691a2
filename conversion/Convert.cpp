#include "conversion/Convert.h"

#include "conversion/RouteStream.h"

#include <string>

namespace kerbo {

bool Convert(const LineList& waypoints, LineList& routes)
{
    routes.Clear();
    std::string copy; // for a list that cannot lend its text
    RouteStream stream;
    stream.Feed(waypoints.TextView(copy));
    stream.End();
    routes.AddLines(stream.Routes());
    return routes.Count() > 0;
}

} // namespace kerbo
