#include "cli/Check.h"
#include "cli/Conversions.h"
#include "conversion/RouteStream.h"

namespace kerbo::cli {

Converted ListToRoutes(Conversion& c)
{
    RouteStream stream;
    std::string notes;
    Converted converted;
    const auto check = [&](const StoredLine& line, bool isConverted) {
        converted.faults += CheckLine(line, isConverted, c.name, notes);
    };
    const auto passOn = [&] {
        c.delivery.Write(stream.Routes());
        stream.ClearRoutes();
        c.diagnostics.write(notes.data(), static_cast<std::streamsize>(notes.size()));
        notes.clear();
    };
    for (;;) {
        const std::string_view block = c.source.Next();
        if (block.empty())
            break;
        if (c.options.check)
            stream.Feed(block, check);
        else
            stream.Feed(block);
        passOn();
        // What follows a NUL is no part of the list. A file need not be read
        // further; a pipe is, so that its writer is not cut off.
        if (stream.Ended() && c.source.File().IsRegular())
            break;
    }
    if (c.options.check)
        stream.End(check);
    else
        stream.End();
    passOn();
    converted.points = stream.RouteLines();
    return converted;
}

} // namespace kerbo::cli
