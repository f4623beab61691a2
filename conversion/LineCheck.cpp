/*
 * Checks one counted line of a list and files its notes under the file line it starts on. A
 * skipped line gets why it was skipped; a converted line gets one note for each coordinate that is
 * no decimal number in range.
 */
#include "conversion/LineCheck.h"

#include "conversion/Coordinate.h"
#include "conversion/RouteLine.h"
#include "conversion/WaypointList.h"

namespace kerbo {
namespace {

// StartsWithControl and None both leave the switch and share the control-character text.
const char* SkipNote(SkipReason reason)
{
    switch (reason) {
    case SkipReason::Empty:
        return "übersprungen (leer)";
    case SkipReason::SingleSpace:
        return "übersprungen (ein Leerzeichen)";
    case SkipReason::StartsWithTab:
        return "übersprungen (beginnt mit einem Tabulator)";
    case SkipReason::StartsWithControl:
    case SkipReason::None:
        break;
    }
    return "übersprungen (beginnt mit einem Steuerzeichen)";
}

} // namespace

std::string CheckValue(std::string_view value, int limit, const char* what)
{
    // Only a value with a problem is named: most lines have none.
    return CoordinateProblem(CheckCoordinate(value, limit), value, limit, what, "ist keine Dezimalzahl");
}

std::size_t CheckLine(const StoredLine& line, bool converted, Notes& notes)
{
    const auto note = [&](std::string_view text) { notes.Add(line.sourceLine, text); };
    if (!converted) {
        // Index 0, the header, is skipped without a note.
        if (line.index > 0)
            note(SkipNote(SkipReasonOf(line.text)));
        return 0;
    }
    std::size_t problems = 0;
    const WaypointColumns columns = SplitColumns(line.text);
    // Each value is cut after its kept decimals and its comma made a point first, so it is judged
    // as the route line would carry it.
    const std::string lat = KommaZuPunkt(CutDecimals(columns.lat));
    const std::string lon = KommaZuPunkt(CutDecimals(columns.lon));
    for (const std::string& problem :
         {CheckValue(lat, kLatitudeLimit, "Breite"), CheckValue(lon, kLongitudeLimit, "Länge")}) {
        if (problem.empty())
            continue;
        note(problem);
        ++problems;
    }
    return problems;
}

} // namespace kerbo
