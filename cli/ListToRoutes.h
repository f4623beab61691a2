#pragma once

#include "conversion/ByteStreams.h"
#include "conversion/Notes.h"

namespace kerbo::cli {

// Waypoint list to route text, the program's own conversion; with `check`
// the lines are examined and the text written all the same.
Converted ListToRoutes(ByteSource& source, ByteSink& out, Notes& notes, bool check);

} // namespace kerbo::cli
