#include "conversion/BufferLineList.h"
#include "conversion/Convert.h"

#include "Bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace kerbo {
namespace {

using testing::ReadBytes;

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
    const std::string route1 = "-|-|-|-|-|-|-|-|-|-|-|11.76543|48.12345|-|-|\r\n";
    const std::string route2 = "-|-|-|-|-|-|-|-|-|-|-|13.37770|52.51627|-|-|\r\n";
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
        EXPECT_EQ(canSave, !row.routes.empty());
    }
}

TEST(Convert, ReplacesEarlierRoutesAndLeavesTheWaypointsAlone)
{
    Lists lists("h\r\n1,0\t2,0\r\n");
    lists.out.SetText("alte Zeile\r\nnoch eine");
    Convert(lists.in, lists.out);
    EXPECT_EQ(lists.out.GetText(), "-|-|-|-|-|-|-|-|-|-|-|2.0|1.0|-|-|\r\n");
    EXPECT_EQ(lists.in.GetText(), "h\r\n1,0\t2,0\r\n");

    Lists empty("");
    empty.out.SetText("alte Zeile");
    EXPECT_FALSE(Convert(empty.in, empty.out));
    EXPECT_EQ(empty.out.GetText(), "");
}

TEST(Convert, NotifiesOncePerRouteLineAndNotForTheClear)
{
    Lists lists("h\r\n1,0\t2,0\r\n\r\n3,0\t4,0\r\n5,0\t6,0\r\n");
    lists.out.SetText("alt");
    std::vector<std::size_t> countsSeen;
    lists.out.SetOnChange([&] { countsSeen.push_back(lists.out.Count()); });
    Convert(lists.in, lists.out);
    EXPECT_EQ(countsSeen, (std::vector<std::size_t>{1, 2, 3}));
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
        Lists lists(ReadBytes(row.waypoints));
        EXPECT_TRUE(Convert(lists.in, lists.out));
        EXPECT_EQ(lists.out.GetText(), ReadBytes(row.routes));
    }
}

} // namespace
} // namespace kerbo
