// Any bytes at all are a valid waypoint list: feed them to the line model and
// the conversion and check what must hold for every text. What the program
// does in a tuned way (line breaks made CR LF in one pass, the cut of the
// columns, the short lines made from their byte marks) is compared with plain
// references written here as simply as they can be, so a fault in the fast
// path cannot hide in both.

#include "conversion/BufferLineList.h"
#include "conversion/Convert.h"
#include "conversion/LineBreaks.h"
#include "conversion/RouteLine.h"

#include "RouteLineText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The references and checks stay out of the coverage libFuzzer steers by:
// their branches say nothing about the code under test.
#define KERBO_UNCOVERED [[clang::no_sanitize("coverage")]]

// Names the broken rule before libFuzzer keeps the input that broke it.
KERBO_UNCOVERED void Require(bool condition, const char* rule)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", rule);
        std::abort();
    }
}

namespace reference {

// The standard search: the reference needs no search of its own, and the
// library's memchr runs fast however the rest is built.
KERBO_UNCOVERED std::size_t First(std::string_view text, char byte, std::size_t from = 0)
{
    return text.find(byte, from);
}

struct Columns {
    std::string_view lat;
    std::string_view lon;
};

// Lat before the first tab (the whole line without one), lon after it up to
// the next tab or the end.
KERBO_UNCOVERED Columns Split(std::string_view line)
{
    const std::size_t tab = First(line, '\t');
    if (tab == npos)
        return {line, {}};
    const std::size_t next = First(line, '\t', tab + 1);
    const std::size_t lonEnd = next == npos ? line.size() : next;
    return {line.substr(0, tab), line.substr(tab + 1, lonEnd - (tab + 1))};
}

// Up to the first ",", or else the first ".", and five characters after it.
KERBO_UNCOVERED std::string Cut(std::string_view column)
{
    std::size_t separator = First(column, ',');
    if (separator == npos)
        separator = First(column, '.');
    if (separator == npos)
        return std::string(column);
    return std::string(column.substr(0, separator + 1 + 5));
}

KERBO_UNCOVERED std::string KommaZuPunkt(std::string text)
{
    if (const std::size_t comma = First(text, ','); comma != npos)
        text[comma] = '.';
    return text;
}

KERBO_UNCOVERED std::string Field12(std::string_view line)
{
    return KommaZuPunkt(Cut(Split(line).lon));
}

KERBO_UNCOVERED std::string Field13(std::string_view line)
{
    return KommaZuPunkt(Cut(Split(line).lat));
}

KERBO_UNCOVERED std::string RouteLine(std::string_view line)
{
    std::string route;
    for (int field = 1; field <= 11; ++field)
        route += "-|";
    route += Field12(line) + "|" + Field13(line) + "|";
    route += "-|-|";
    return route;
}

// The text as SetText stores it: everything from the first NUL on is gone, a
// CR LF pair stays and every other CR and every other LF becomes a CR LF.
KERBO_UNCOVERED std::string Normalised(std::string_view text)
{
    text = text.substr(0, First(text, '\0'));
    const char* const bytes = text.data();
    std::string result;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (bytes[at] == '\r' && at + 1 < text.size() && bytes[at + 1] == '\n') {
            result += "\r\n";
            ++at;
        } else if (bytes[at] == '\r' || bytes[at] == '\n') {
            result += "\r\n";
        } else {
            result += bytes[at];
        }
    }
    return result;
}

// The counted lines of `text` once SetText has stored it: everything from the
// first NUL on is gone, a CR LF pair is one break and so is every other CR and
// every other LF; a final empty piece is no line.
KERBO_UNCOVERED std::vector<std::string_view> Lines(std::string_view text)
{
    text = text.substr(0, First(text, '\0'));
    const char* const bytes = text.data();
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (bytes[at] != '\r' && bytes[at] != '\n')
            continue;
        lines.push_back(text.substr(start, at - start));
        if (bytes[at] == '\r' && at + 1 < text.size() && bytes[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Empty lines, a single space and lines that start with a control character
// are skipped; every other line is a waypoint.
KERBO_UNCOVERED bool IsWaypointLine(std::string_view line)
{
    if (line.empty())
        return false;
    const unsigned char first = static_cast<unsigned char>(line[0]);
    return first > ' ' || (first == ' ' && line.size() > 1);
}

// The waypoint lines of a list as the conversion reads them: never the header
// line, each cut where Get cuts it.
KERBO_UNCOVERED std::vector<std::string_view> WaypointLines(std::string_view text)
{
    std::vector<std::string_view> waypoints;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::string_view line = lines[index].substr(0, kerbo::LineList::kMaxLineLength);
        if (IsWaypointLine(line))
            waypoints.push_back(line);
    }
    return waypoints;
}

} // namespace reference

// One line whatever it holds, even line breaks, a NUL or more than Get hands
// out: the pieces of the route line against the reference.
KERBO_UNCOVERED void CheckCut(std::string_view line)
{
    const reference::Columns columns = reference::Split(line);
    const kerbo::WaypointColumns split = kerbo::SplitColumns(line);
    Require(split.lat.data() == columns.lat.data() && split.lat == columns.lat, "lat column");
    Require(split.lon == columns.lon, "lon column");
    Require(kerbo::CutDecimals(columns.lat) == reference::Cut(columns.lat), "cut of lat");
    Require(kerbo::CutDecimals(columns.lon) == reference::Cut(columns.lon), "cut of lon");
    Require(kerbo::KommaZuPunkt(line) == reference::KommaZuPunkt(std::string(line)), "KommaZuPunkt");
    Require(kerbo::RouteLine(line) == reference::RouteLine(line), "route line of one line");
}

// Values pass unquoted, so a "|" in the list adds fields; without one, every
// route line has exactly fifteen.
KERBO_UNCOVERED void CheckRouteLine(std::string_view route, std::string_view expected, bool listHasBars)
{
    if (!listHasBars)
        Require(std::count(route.begin(), route.end(), '|') == 15, "fifteen fields");
    Require(route.find_first_of("\r\n") == npos, "no break inside a route line");
    Require(route.starts_with("-|-|-|-|-|-|-|-|-|-|-|"), "eleven fields before lon");
    Require(route.ends_with("|-|-|"), "two fields after lat");
    Require(route == expected, "fields 12 and 13");
}

// Every CR is the start of a CR LF and every LF its end; no NUL.
KERBO_UNCOVERED bool HoldsOnlyPairedBreaks(std::string_view text)
{
    const char* const bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (bytes[i] == '\0')
            return false;
        if (bytes[i] == '\r' && (i + 1 == text.size() || bytes[i + 1] != '\n'))
            return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return true;
}

KERBO_UNCOVERED void CheckLinesAgreeWithText(const kerbo::BufferLineList& list)
{
    const std::string text = list.GetText();
    std::size_t start = 0;
    std::size_t index = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        const std::string_view stored =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        Require(list.Get(index) == stored.substr(0, kerbo::LineList::kMaxLineLength),
                "Get is the stored line");
        if (end == std::string::npos)
            break;
        start = end + 2;
        ++index;
    }
    const bool lastEmpty = start == text.size();
    Require(list.Count() == (lastEmpty ? index : index + 1), "Count");
    Require(list.Get(index + 1).empty(), "Get past the end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    CheckCut(bytes);

    kerbo::BufferLineList in;
    int notifications = 0;
    in.SetOnChange([&] { ++notifications; });
    in.SetText(bytes);
    const std::string stored = in.GetText();
    Require(HoldsOnlyPairedBreaks(stored), "only CR LF breaks");
    Require(stored == reference::Normalised(bytes), "stored text");
    Require(kerbo::NormaliseLineBreaks(bytes) == stored, "NormaliseLineBreaks");
    Require(kerbo::IsNormalised(bytes) == (bytes == stored), "IsNormalised");
    Require(notifications == (stored.empty() ? 0 : 1), "one notification");
    CheckLinesAgreeWithText(in);

    in.SetText(bytes);
    in.SetText(stored);
    Require(in.GetText() == stored, "normalised text is kept");
    Require(notifications == (stored.empty() ? 0 : 1), "no notification without a change");

    kerbo::BufferLineList out;
    const bool canSave = kerbo::Convert(in, out);
    Require(canSave == (out.Count() > 0), "can save with route lines");
    // Route lines can outgrow Get's cut, so read them from the whole text.
    const std::string routes = out.GetText();
    const std::vector<std::string_view> waypoints = reference::WaypointLines(bytes);
    const bool listHasBars = stored.find('|') != std::string::npos;
    std::string expected;
    std::size_t lines = 0;
    for (std::size_t start = 0; start < routes.size(); ++lines) {
        const std::size_t end = routes.find("\r\n", start);
        Require(end != std::string::npos, "route lines end with CR LF");
        Require(lines < waypoints.size(), "no more route lines than waypoint lines");
        const std::string line = reference::RouteLine(waypoints[lines]);
        CheckRouteLine(std::string_view(routes).substr(start, end - start), line, listHasBars);
        expected += line;
        expected += "\r\n";
        start = end + 2;
    }
    Require(lines == out.Count(), "Count of the route lines");
    Require(lines == waypoints.size(), "a route line for each waypoint line");
    Require(out.Count() <= (in.Count() > 0 ? in.Count() - 1 : 0), "never a route line for the header");
    Require(routes == expected, "route text");
    return 0;
}
