#pragma once

#include "conversion/ByteStreams.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kerbo::gpx {

// The route text of a GPX file, exactly as kerbo-rte writes it for that
// file without options: the route points, else the waypoints, else the
// track points, every value checked. `bytes` is the whole file; `source`
// reads it block by block. Throws EConvertError when nothing can be
// converted: its message is `name`, then the faults in the order of the
// file, each as "Zeile N: Meldung" in the words of kerbo-rte's notes, the
// first kShownFaults of them and how many more ("Datei tour.gpx: Zeile 14:
// Breite fehlt"), or "NAME: keine Wegpunkte gefunden" for a GPX without
// points. Errors of the source itself (EReadError) pass through.
std::string GpxRouteText(std::string_view bytes, std::string_view name);
std::string GpxRouteText(ByteSource& source, std::string_view name);

inline constexpr std::size_t kShownFaults = 5;

} // namespace kerbo::gpx
