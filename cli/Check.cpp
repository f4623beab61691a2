/*
 * Checks stored waypoint lines and appends one note per finding to `notes`, as "name:line: text".
 * A skipped line gets the reason it was skipped. A converted line has its latitude and longitude
 * checked as decimal numbers within ±90 and ±180. CheckValue returns an empty string when a value
 * passes, and CheckLine returns how many of the two values failed.
 */
#include "cli/Check.h"

#include "conversion/RouteLine.h"
#include "conversion/WaypointList.h"

namespace kerbo::cli {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text)
{
    for (const char c : text)
        if (!IsDigit(c))
            return false;
    // An empty text fails, so an empty whole part or an empty fraction after a point is no
    // decimal: "5." and ".5" are both rejected.
    return !text.empty();
}

const char* SkipNote(SkipReason reason)
{
    switch (reason) {
    case SkipReason::Empty:
        return "übersprungen (leer)";
    case SkipReason::SingleSpace:
        return "übersprungen (ein Leerzeichen)";
    case SkipReason::StartsWithTab:
        return "übersprungen (beginnt mit einem Tabulator)";
    // A control character at the start, and any reason not listed, share the last note.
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
    const auto shown = [&] { return std::string(what) + " „" + std::string(value) + "“"; };
    std::string_view number = value;
    // Only one sign is dropped: "--5" leaves "-5", whose '-' then fails the digit test.
    if (!number.empty() && (number[0] == '-' || number[0] == '+'))
        number.remove_prefix(1);
    const std::size_t point = number.find('.');
    std::string_view whole = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    if (!AllDigits(whole) || (point != std::string_view::npos && !AllDigits(fraction)))
        return shown() + " ist keine Dezimalzahl";

    // Leading zeros go down to one digit, so "0090" counts as 90 and the three-digit test sees
    // only significant digits.
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove_prefix(1);
    int magnitude = 0;
    // More than three digits exceeds both limits and skips the loop, so `magnitude` cannot
    // overflow.
    bool over = whole.size() > 3;
    for (std::size_t i = 0; !over && i < whole.size(); ++i)
        magnitude = magnitude * 10 + (whole[i] - '0');
    // At the limit only zero decimals pass: with 90, "90.000" passes and "90.0001" fails.
    over = over || magnitude > limit ||
           (magnitude == limit && fraction.find_first_not_of('0') != std::string_view::npos);
    if (over)
        return shown() + " liegt nicht zwischen -" + std::to_string(limit) + " und " + std::to_string(limit);
    return {};
}

std::size_t CheckLine(const StoredLine& line, bool converted, std::string_view name, std::string& notes)
{
    const auto note = [&](std::string_view text) {
        notes.append(name);
        notes += ':';
        notes += std::to_string(line.sourceLine);
        notes += ": ";
        notes.append(text);
        notes += '\n';
    };
    if (!converted) {
        // A line whose index is 0 is skipped without a note.
        if (line.index > 0)
            note(SkipNote(SkipReasonOf(line.text)));
        return 0;
    }
    std::size_t problems = 0;
    const WaypointColumns columns = SplitColumns(line.text);
    // Each value is checked in the form CutDecimals and KommaZuPunkt leave, not as it stands in
    // the line.
    const std::string lat = KommaZuPunkt(CutDecimals(columns.lat));
    const std::string lon = KommaZuPunkt(CutDecimals(columns.lon));
    for (const std::string& problem : {CheckValue(lat, 90, "Breite"), CheckValue(lon, 180, "Länge")}) {
        if (problem.empty())
            continue;
        note(problem);
        ++problems;
    }
    return problems;
}

} // namespace kerbo::cli
