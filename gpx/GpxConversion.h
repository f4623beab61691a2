#pragma once

#include "conversion/ByteStreams.h"
#include "conversion/Notes.h"
#include "gpx/GpxReader.h"

#include <optional>
#include <string>

namespace kerbo::gpx {

struct GpxOptions {
    // Which points of a GPX file; without: its route points, else its
    // waypoints, else its track points.
    std::optional<PointKind> points;
    bool toGpx = false;    // GPX of one route rather than route text
    bool check = false;    // a list's skipped lines are noted too
    std::string creator;   // the program GPX written names ("kerbo-rte 1.0.1.0")
    std::string routeName; // the name of the route in GPX written, XML-escaped; empty: none
    // Where text that must wait is staged: the target's folder; without
    // one, the system's temporary folder.
    std::optional<std::string> stagingFolder;
};

// One input on its way: its blocks, where its text goes, where its notes go.
struct Conversion {
    ByteSource& source;
    ByteSink& out;
    Notes& notes;
    const GpxOptions& options;
};

// Route text, or GPX, of a GPX file's points, every value checked. What is
// wrong is noted and counted as a fault; a file that is no GPX the reader
// takes is one fault, noted as "kein gültiges GPX (Grund)". Text goes out
// only as long as no fault is found, so a caller that holds it until the
// end writes nothing for a file with a fault.
Converted FromGpx(Conversion& c);

// GPX of the values the route text of a list, or the route file itself,
// holds: a value that is not a number in range is a fault.
Converted ListToGpx(Conversion& c);
Converted RoutesToGpx(Conversion& c);

} // namespace kerbo::gpx
