/*
 * Streams a waypoint list block by block through RouteStream, passing the route text on whenever
 * FeedBlocks asks and once more at the end; with check, each stored line also goes through
 * CheckLine, and its bad values add up as faults.
 */
#include "cli/ListToRoutes.h"

#include "conversion/FeedBlocks.h"
#include "conversion/LineCheck.h"
#include "conversion/RouteStream.h"

namespace kerbo::cli {

Converted ListToRoutes(ByteSource& source, ByteSink& out, Notes& notes, bool check)
{
    RouteStream stream;
    Converted converted;
    const auto checkLine = [&](const StoredLine& line, bool isConverted) {
        converted.faults += CheckLine(line, isConverted, notes);
    };
    const auto passOn = [&] {
        out.Write(stream.Routes());
        stream.ClearRoutes();
    };
    FeedBlocks(
        source,
        stream,
        [&](std::string_view block) {
            if (check)
                stream.Feed(block, checkLine);
            else
                stream.Feed(block);
        },
        passOn);
    if (check)
        stream.End(checkLine);
    else
        stream.End();
    // Catches the text End produced after the last block.
    passOn();
    converted.points = stream.RouteLines();
    return converted;
}

} // namespace kerbo::cli
