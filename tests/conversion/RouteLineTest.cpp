/*
 * Tests RouteLine, which turns a waypoint line of two tab-separated columns, latitude then
 * longitude, into a route line of fifteen bar-ended fields. Each column is cut to five characters
 * after its separator, and its first comma becomes a point. The file also covers KommaZuPunkt on
 * its own, and IsWaypointLine, which decides which lines get converted at all.
 */
#include "conversion/RouteLine.h"
#include "conversion/WaypointList.h"

#include "RouteLineText.h"
#include "RouteText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerbo {
namespace {

using testing::Route;

// One table row: a label for SCOPED_TRACE, the waypoint line, and the expected route line, which
// Route builds with the longitude first and the latitude second.
struct RouteCase {
    const char* name;
    std::string line;
    std::string route;
};

// The cut keeps five bytes after the separator and drops the rest unrounded, so "48,123459"
// becomes "48.12345". A comma is the separator even after a point, so "1.000,1234567" gives
// "1.000.12345".
TEST(RouteLine, EachColumnIsCutAtItsOwnDecimalsAndWrittenWithAPoint)
{
    // A third column is ignored, a line without a tab leaves the longitude empty, and spaces and
    // bytes above 127 are copied unchanged.
    const std::vector<RouteCase> table = {
        {"more than five decimals", "48,1234567\t11,7654321", Route("11.76543", "48.12345")},
        {"cut, not rounded", "48,123459\t11,765439", Route("11.76543", "48.12345")},
        {"exactly five decimals", "48,12345\t11,54321", Route("11.54321", "48.12345")},
        {"fewer decimals stop at the tab", "48,12\t11,54321", Route("11.54321", "48.12")},
        {"short lon at the end", "48,12345\t11,5", Route("11.5", "48.12345")},
        {"a third column is not lon", "48,12345\t11,5\tX,Y", Route("11.5", "48.12345")},
        {"no separator keeps the column", "48\t11", Route("11", "48")},
        {"no tab leaves lon empty", "48,1234567", Route("", "48.12345")},
        {"a decimal point", "48.5\t11,5", Route("11.5", "48.5")},
        {"decimal points, cut", "-122.4194155\t37.7749295", Route("37.77492", "-122.41941")},
        {"short lat before a full lon", "1,2\t3,45678", Route("3.45678", "1.2")},
        {"ends with its tab", "48,12345\t", Route("", "48.12345")},
        {"empty second column", "47,1\t\t12,2", Route("", "47.1")},
        {"leading space is kept", " 48,12345\t11,54321", Route("11.54321", " 48.12345")},
        {"signs pass", "-48,12345\t-11,54321", Route("-11.54321", "-48.12345")},
        {"a comma wins over an earlier point", "1.000,1234567\t2", Route("2", "1.000.12345")},
        {"only the first comma turns", "48,12,34\t11,5,6", Route("11.5,6", "48.12,34")},
        {"trailing spaces are not trimmed", "48,1 \t11,2 ", Route("11.2 ", "48.1 ")},
        {"bytes above 127 pass",
         "\xB0"
         "48,1\t11,2\xB0",
         Route("11.2\xB0",
               "\xB0"
               "48.1")},
        {"anything else is a route point too", "Breite\tL\xE4nge", Route("L\xE4nge", "Breite")},
    };
    for (const RouteCase& row : table) {
        // Names the failing row, since the expected strings alone hardly tell the cases apart.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RouteLine(row.line), row.route);
    }
}

// Eleven "-" fields come first, then the longitude, the latitude and two more "-". Fifteen bars
// mean the last field ends with a bar too.
TEST(RouteLine, HasFifteenFieldsEachFollowedByABar)
{
    const std::string route = RouteLine("48,1234567\t11,7654321");
    EXPECT_EQ(route, "-|-|-|-|-|-|-|-|-|-|-|11.76543|48.12345|-|-|");
    EXPECT_EQ(std::count(route.begin(), route.end(), '|'), 15);
}

TEST(KommaZuPunkt, TurnsOnlyTheFirstComma)
{
    EXPECT_EQ(KommaZuPunkt("48,1"), "48.1");
    EXPECT_EQ(KommaZuPunkt("1,2,3"), "1.2,3");
    EXPECT_EQ(KommaZuPunkt("ohne"), "ohne");
    EXPECT_EQ(KommaZuPunkt(""), "");
    EXPECT_EQ(KommaZuPunkt(","), ".");
}

// The first byte is compared unsigned, so 0x7F through 0xFF count as waypoints. An empty line, a
// line that is a single space, and a line starting with a tab or a control byte are skipped. Two
// spaces, or a space followed by text, pass.
TEST(IsWaypointLine, SkipsWhatSortsAtOrBelowASpace)
{
    const std::vector<std::pair<std::string, bool>> table = {
        {"", false},
        {" ", false},
        {"\t48,1\t11,2", false},
        {"\x01", false},
        {"\x1F"
         "48",
         false},
        {"  ", true},
        {" 4", true},
        {"!", true},
        {"4", true},
        {"\x7F", true},
        {"\x80", true},
        {"\xFF", true},
    };
    for (const auto& [line, converted] : table)
        EXPECT_EQ(IsWaypointLine(line), converted) << '"' << line << '"';
}

} // namespace
} // namespace kerbo
