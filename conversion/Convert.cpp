#include "conversion/Convert.h"

#include "conversion/LineBreaks.h"

namespace kerbo {

bool Convert(const LineList& waypoints, LineList& routes)
{
    routes.Clear();
    ForEachRouteLine(waypoints, [&routes](std::string_view route) { routes.Add(route); });
    return routes.Count() > 0;
}

std::string RouteText(const LineList& waypoints)
{
    std::string text;
    ForEachRouteLine(waypoints, [&text](std::string_view route) {
        text.append(route);
        text.append(kLineBreak);
    });
    return text;
}

} // namespace kerbo
