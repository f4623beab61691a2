/*
 * Tests Convert, which reads waypoint lines from one LineList, writes route lines to another and
 * returns whether there is anything to save. Lists pairs an input list holding the waypoint text
 * with an empty output list. The tests cover a table of whole lists, output that already holds
 * routes, change notifications from lists that take lines at once or one by one, a large list, and
 * fixture files compared byte for byte. As the tables show, each expected row gives the second
 * column first, with a point for the comma and five decimals.
 */
#include "conversion/BufferLineList.h"
#include "conversion/Convert.h"

#include "Bytes.h"
#include "RouteText.h"

#include <gtest/gtest.h>

#include <string>

namespace kerbo {
namespace {

using testing::ReadBytes;
using testing::RouteRow;

struct Lists {
    explicit Lists(std::string_view waypoints) { in.SetText(waypoints); }
    BufferLineList in;
    BufferLineList out;
};

struct WholeList {
    const char* name;
    std::string waypoints;
    std::string routes;
};

TEST(Convert, TurnsEveryWaypointLineAfterTheHeaderIntoARouteLine)
{
    const std::string route1 = RouteRow("11.76543", "48.12345");
    const std::string route2 = RouteRow("13.37770", "52.51627");
    // The first line is always taken as the header, even when it looks like a waypoint. Empty and
    // blank lines, lines starting with a tab and lines starting with a control byte are skipped.
    const std::vector<WholeList> table = {
        {"empty list", "", ""},
        {"header only", "Breite\tL\xE4nge\r\n", ""},
        {"a waypoint as first line is still the header", "48,1234567\t11,7654321", ""},
        {"header and two lines",
         "Breite\tL\xE4nge\r\n48,1234567\t11,7654321\r\n52,5162746\t13,3777041\r\n",
         route1 + route2},
        {"no final break", "h\r\n48,1234567\t11,7654321\r\n52,5162746\t13,3777041", route1 + route2},
        {"skipped lines between",
         "h\r\n48,1234567\t11,7654321\r\n\r\n \r\n\t1,0\t2,0\r\n\x01x\r\n52,5162746\t13,3777041\r\n",
         route1 + route2},
        {"only skipped lines", "h\r\n\r\n \r\n\t1,0\r\n", ""},
    };
    for (const WholeList& row : table) {
        SCOPED_TRACE(row.name);
        Lists lists(row.waypoints);
        const bool canSave = Convert(lists.in, lists.out);
        EXPECT_EQ(lists.out.GetText(), row.routes);
        // Convert reports something to save exactly when it wrote at least one route line.
        EXPECT_EQ(canSave, !row.routes.empty());
    }
}

TEST(Convert, ReplacesEarlierRoutesAndLeavesTheWaypointsAlone)
{
    // Earlier routes are replaced, not appended to; an empty input clears them and returns false.
    Lists lists("h\r\n1,0\t2,0\r\n");
    lists.out.SetText("alte Zeile\r\nnoch eine");
    Convert(lists.in, lists.out);
    EXPECT_EQ(lists.out.GetText(), RouteRow("2.0", "1.0"));
    EXPECT_EQ(lists.in.GetText(), "h\r\n1,0\t2,0\r\n");

    Lists empty("");
    empty.out.SetText("alte Zeile");
    EXPECT_FALSE(Convert(empty.in, empty.out));
    EXPECT_EQ(empty.out.GetText(), "");
}

// A list that takes added lines one Add at a time, as LineList's own
// AddLines does for lists that do not take them as one change.
class OneByOneList final : public LineList {
public:
    // Forwards each call to a BufferLineList and relays its change notifications through
    // NotifyChange, so an observer of this list sees each change the inner list makes.
    OneByOneList()
    {
        lines_.SetOnChange([this] { NotifyChange(); });
    }
    std::size_t Count() const override { return lines_.Count(); }
    std::string Get(std::size_t index) const override { return lines_.Get(index); }
    std::size_t Add(std::string_view line) override { return lines_.Add(line); }
    void Clear() override { lines_.Clear(); }
    void SetText(std::string_view text) override { lines_.SetText(text); }
    std::string GetText() const override { return lines_.GetText(); }

private:
    BufferLineList lines_;
};

TEST(Convert, EachNotificationSeesTheLinesInAndTheClearGivesNone)
{
    const std::string waypoints = "h\r\n1,0\t2,0\r\n\r\n3,0\t4,0\r\n5,0\t6,0\r\n";
    BufferLineList in;
    in.SetText(waypoints);
    BufferLineList asOneChange;
    OneByOneList oneByOne;
    // countsSeen holds the output's Count at each notification. None of them is 0, so clearing the
    // old "alt" line shows no notification: three lines at once give {3}, one at a time give {1,
    // 2, 3}.
    const struct {
        const char* name;
        LineList& out;
        std::vector<std::size_t> countsSeen;
    } table[] = {
        {"a list that takes the lines as one change", asOneChange, {3}},
        {"a list that takes each line on its own", oneByOne, {1, 2, 3}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        row.out.SetText("alt");
        std::vector<std::size_t> countsSeen;
        row.out.SetOnChange([&] { countsSeen.push_back(row.out.Count()); });
        EXPECT_TRUE(Convert(in, row.out));
        EXPECT_EQ(countsSeen, row.countsSeen);
        EXPECT_EQ(row.out.GetText(),
                  RouteRow("2.0", "1.0") + RouteRow("4.0", "3.0") + RouteRow("6.0", "5.0"));
    }
}

TEST(Convert, ALargeListArrivesWholeInOneChange)
{
    std::string waypoints = "Breite\tL\xE4nge\r\n";
    std::string routes;
    for (int i = 0; i < 20000; ++i) {
        // For i = 0 the waypoint is "10,1000000" and "0,5", so the expected route reads "0.5" and
        // "10.10000": the first five digits after the comma.
        const std::string lat = std::to_string(10 + i % 80) + "," + std::to_string(1000000 + i);
        waypoints += lat + "\t" + std::to_string(i % 180) + ",5\r\n";
        routes += RouteRow(std::to_string(i % 180) + ".5",
                           lat.substr(0, lat.find(',')) + "." + std::to_string(1000000 + i).substr(0, 5));
    }
    Lists lists(waypoints);
    int notifications = 0;
    lists.out.SetOnChange([&] { ++notifications; });
    EXPECT_TRUE(Convert(lists.in, lists.out));
    EXPECT_EQ(lists.out.GetText(), routes);
    EXPECT_EQ(lists.out.Count(), 20000u);
    // All 20000 lines must arrive in a single notification.
    EXPECT_EQ(notifications, 1);
}

struct Fixture {
    const char* waypoints;
    const char* routes;
};

TEST(Convert, WholeFilesGiveTheirRouteFilesByteForByte)
{
    const std::string fixtures = KERBO_FIXTURES;
    const std::vector<Fixture> table = {
        {KERBO_EXAMPLES "/wegpunkte.txt", KERBO_FIXTURES "/wegpunkte.rte"},
        {KERBO_FIXTURES "/ungewoehnlich.txt", KERBO_FIXTURES "/ungewoehnlich.rte"},
    };
    for (const Fixture& row : table) {
        SCOPED_TRACE(row.waypoints);
        // ReadBytes takes each file whole, so line breaks and trailing bytes are compared too.
        Lists lists(ReadBytes(row.waypoints));
        EXPECT_TRUE(Convert(lists.in, lists.out));
        EXPECT_EQ(lists.out.GetText(), ReadBytes(row.routes));
    }
}

} // namespace
} // namespace kerbo
