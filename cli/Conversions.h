#pragma once

#include "cli/Delivery.h"
#include "cli/Options.h"
#include "cli/Source.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace kerbo::cli {

// One DATEI on its way: its blocks, where its bytes go, and how its notes
// ("DATEI:ZEILE: Meldung") are written.
struct Conversion {
    Source& source;
    Delivery& delivery;
    const Options& options;
    std::string_view name; // DATEI as the notes name it
    std::string routeName; // the name of the route in GPX written, XML-escaped; empty: none
    std::ostream& diagnostics;
};

struct Converted {
    std::uint64_t points = 0; // route points made
    std::uint64_t faults = 0; // values or lines found wrong
};

// Waypoint list to route text, the program's own conversion; with --check
// the lines are examined and the text written all the same.
Converted ListToRoutes(Conversion& c);

// GPX of the values the route text of a list, or the route file itself,
// holds: a value that is not a number in range is a fault.
Converted ListToGpx(Conversion& c);
Converted RoutesToGpx(Conversion& c);

// Route text, or GPX, of a GPX file's points. Throws gpx::GpxSyntaxError.
Converted FromGpx(Conversion& c);

} // namespace kerbo::cli
