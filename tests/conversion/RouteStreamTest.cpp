#include "conversion/BufferLineList.h"
#include "conversion/Convert.h"
#include "conversion/RouteStream.h"

#include "Bytes.h"
#include "PlainConversion.h"
#include "RouteText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace kerbo {
namespace {

using testing::PlainRoutes;
using testing::ReadBytes;

// What Count and Get of the whole list give, line by line.
std::string WholeListRoutes(std::string_view waypoints)
{
    BufferLineList in;
    in.SetText(waypoints);
    return PlainRoutes(in);
}

std::string ConvertedRoutes(std::string_view waypoints)
{
    BufferLineList in, out;
    in.SetText(waypoints);
    Convert(in, out);
    return out.GetText();
}

// The route text of `waypoints` fed in the blocks that `cuts` (ascending
// offsets) mark, each block handed over from a copy of its own so that no
// view may reach past it.
std::string StreamedRoutes(std::string_view waypoints, const std::vector<std::size_t>& cuts)
{
    RouteStream stream;
    std::string routes;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        const std::string block(waypoints.substr(from, cut - from));
        stream.Feed(block);
        routes.append(stream.Routes());
        stream.ClearRoutes();
        from = cut;
    }
    stream.End();
    routes.append(stream.Routes());
    return routes;
}

std::vector<std::size_t> EveryBlockOf(std::size_t size, std::size_t total)
{
    std::vector<std::size_t> cuts;
    for (std::size_t at = size; at < total; at += size)
        cuts.push_back(at);
    cuts.push_back(total);
    return cuts;
}

std::string LongLine(std::size_t length, std::size_t commaAt)
{
    std::string line(length, '7');
    line[commaAt] = ',';
    line[length / 2] = '\t';
    return line;
}

// Texts whose lines meet the stream's edges: breaks of every kind, a NUL, and
// lines longer than Get's cut with their separators behind it.
std::vector<std::string> TrickyLists()
{
    return {
        "",
        "Kopf",
        "Kopf\r\n",
        "\r\n\r\n\r\n",
        "Kopf\r\n48,1234567\t11,7654321\r\n52,5\t13,4\n",
        "Kopf\r1,5\t2,5\r3,5\t4,5\r",
        "Kopf\n\r1,5\t2,5\n\r3,5\t4,5",
        "Kopf\r\r\n1,5\t2,5\r\r\n",
        "Kopf\r\n1,5\t2,5\r\0003,5\t4,5\r\n",
        "Kopf\r\n1,5\t2,5\0\r\n3,5\t4,5\r\n",
        "\0Kopf\r\n1,5\t2,5\r\n",
        std::string("Kopf\r\n1,5\t2,5\r\n\0", 17),
        "Kopf\r\n \r\n\t1,0\t2,0\r\n\x01x\r\n x\r\n\xFFy\r\n",
        "Kopf\r\n" + LongLine(5000, 4095) + "\r\n1,5\t2,5\r\n",
        "Kopf\r\n" + LongLine(5000, 4100) + "\n" + LongLine(4096, 10) + "\r" + LongLine(4097, 4096) + "\r\n",
        "Kopf\r\n" + std::string(9000, 'x') + "\r" + std::string(4096, ',') + "\n" + "1,5\t2,5",
    };
}

std::vector<std::string> AllLists()
{
    std::vector<std::string> lists = TrickyLists();
    for (const char* file : {KERBO_EXAMPLES "/wegpunkte.txt", KERBO_FIXTURES "/ungewoehnlich.txt"}) {
        lists.push_back(ReadBytes(file));
        EXPECT_FALSE(lists.back().empty()) << file;
    }
    return lists;
}

TEST(RouteStream, EveryBlockBoundaryGivesTheRoutesOfTheWholeList)
{
    for (const std::string& list : AllLists()) {
        const std::string expected = WholeListRoutes(list);
        SCOPED_TRACE(list.substr(0, 40));
        ASSERT_EQ(ConvertedRoutes(list), expected);
        for (std::size_t cut = 0; cut <= list.size(); ++cut)
            ASSERT_EQ(StreamedRoutes(list, {cut, list.size()}), expected) << "cut at " << cut;
        for (const std::size_t size : {1UL, 2UL, 3UL, 7UL, 8UL, 4095UL, 4096UL, 4097UL})
            ASSERT_EQ(StreamedRoutes(list, EveryBlockOf(size, list.size())), expected)
                << "blocks of " << size;
    }
}

// Lines of every length up to past the 64 bytes that are marked at once, and
// the same lines with a tab, a comma, a point or a digit at each position,
// ending in each kind of break: every byte the marks look for at every place
// of a sixteen-byte lane, a line's break at each place too.
std::string EveryPositionList()
{
    const std::string pattern = "48,1234567\t11,7654321\t9.87654,3\t";
    const char* const breaks[] = {"\r\n", "\n", "\r"};
    std::string list = "Kopf\r\n";
    std::size_t turn = 0;
    for (std::size_t length = 1; length <= 72; ++length) {
        std::string line;
        for (std::size_t i = 0; i < length; ++i)
            line += pattern[i % pattern.size()];
        list += line + breaks[turn++ % 3];
        for (std::size_t at = 0; at < length; ++at) {
            for (const char c : {'\t', ',', '.', '7'}) {
                std::string changed = line;
                changed[at] = c;
                list += changed + breaks[turn++ % 3];
            }
        }
    }
    return list;
}

TEST(RouteStream, FindsEveryByteItLooksForAtEveryPositionOfALine)
{
    const std::string list = EveryPositionList();
    const std::string expected = WholeListRoutes(list);
    ASSERT_EQ(ConvertedRoutes(list), expected);
    ASSERT_EQ(StreamedRoutes(list, {list.size()}), expected);
    for (const std::size_t size : {1UL, 7UL, 16UL, 63UL, 64UL, 79UL, 80UL, 81UL, 4096UL})
        ASSERT_EQ(StreamedRoutes(list, EveryBlockOf(size, list.size())), expected) << "blocks of " << size;
}

TEST(RouteStream, ANulAnywhereInALineEndsTheList)
{
    for (std::size_t at = 0; at < 72; ++at) {
        std::string line = "1,234567\t" + std::string(70, '8');
        line[at] = '\0';
        const std::string list = "Kopf\r\n2,5\t3,5\r\n" + line + "\r\n" + std::string(100, '9') + "\r\n";
        const std::string expected = WholeListRoutes(list);
        for (std::size_t cut = 0; cut <= list.size(); ++cut)
            ASSERT_EQ(StreamedRoutes(list, {cut, list.size()}), expected)
                << "NUL at " << at << ", cut at " << cut;
    }
}

TEST(RouteStream, CountsTheRouteLinesAndToleratesEmptyBlocks)
{
    RouteStream stream;
    for (const char* block : {"Kopf\r", "", "\n1,5\t2,5\r", "", "\n\r\n3,5\t4,5"})
        stream.Feed(block);
    EXPECT_EQ(stream.RouteLines(), 1u);
    stream.End();
    EXPECT_EQ(stream.RouteLines(), 2u);
    EXPECT_EQ(stream.Routes(), testing::RouteRow("2.5", "1.5") + testing::RouteRow("4.5", "3.5"));
}

using Seen = std::tuple<std::uint64_t, std::string, std::uint64_t, bool>;

std::vector<Seen> SeenLines(std::string_view list, const std::vector<std::size_t>& cuts)
{
    RouteStream stream;
    std::vector<Seen> seen;
    const auto observe = [&](const StoredLine& line, bool converted) {
        seen.emplace_back(line.index, std::string(line.text), line.sourceLine, converted);
    };
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        stream.Feed(list.substr(from, cut - from), observe);
        from = cut;
    }
    stream.End(observe);
    return seen;
}

TEST(RouteStream, SeesTheCountedLinesWithTheLinesOfTheFileTheyStartOn)
{
    // Source lines are counted as grep -n and editors count them: only an LF
    // (alone or after a CR) starts a new one; a lone CR ends a stored line
    // without starting a source line.
    const struct {
        std::string list;
        std::vector<Seen> seen;
    } cases[] = {
        {"", {}},
        {"\r\n", {{0, "", 1, false}}},
        {"Kopf\r\n1,5\t2,5\r\n\r\n \r\n",
         {{0, "Kopf", 1, false}, {1, "1,5\t2,5", 2, true}, {2, "", 3, false}, {3, " ", 4, false}}},
        {"Kopf\r1,5\t2,5\r3\r", {{0, "Kopf", 1, false}, {1, "1,5\t2,5", 1, true}, {2, "3", 1, true}}},
        {"Kopf\n\r1,5\t2,5\n", {{0, "Kopf", 1, false}, {1, "", 2, false}, {2, "1,5\t2,5", 2, true}}},
        {"Kopf\r\r\n1,5\t2,5", {{0, "Kopf", 1, false}, {1, "", 1, false}, {2, "1,5\t2,5", 2, true}}},
        {std::string("Kopf\n1,5\0\n2,5\n", 14), {{0, "Kopf", 1, false}, {1, "1,5", 2, true}}},
        {"K\n\n\n" + std::string(5000, '9') + "\nx",
         {{0, "K", 1, false},
          {1, "", 2, false},
          {2, "", 3, false},
          {3, std::string(4096, '9'), 4, true},
          {4, "x", 5, true}}},
    };
    for (const auto& c : cases) {
        for (std::size_t cut = 0; cut <= c.list.size(); ++cut)
            ASSERT_EQ(SeenLines(c.list, {cut, c.list.size()}), c.seen)
                << c.list.substr(0, 20) << " cut at " << cut;
        ASSERT_EQ(SeenLines(c.list, EveryBlockOf(1, c.list.size())), c.seen);
    }
}

TEST(SkipReasonOf, NamesWhyEachSkippedLineIsSkipped)
{
    const struct {
        std::string line;
        SkipReason reason;
    } cases[] = {
        {"", SkipReason::Empty},
        {" ", SkipReason::SingleSpace},
        {"\t1,0\t2,0", SkipReason::StartsWithTab},
        {"\t", SkipReason::StartsWithTab},
        {"\x01x", SkipReason::StartsWithControl},
        {"\x1F", SkipReason::StartsWithControl},
        {std::string(1, '\0'), SkipReason::StartsWithControl},
        {"  ", SkipReason::None},
        {" x", SkipReason::None},
        {"!", SkipReason::None},
        {"\xFF", SkipReason::None},
        {"48,1\t11,2", SkipReason::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SkipReasonOf(c.line), c.reason) << '"' << c.line << '"';
        EXPECT_EQ(SkipReasonOf(c.line) == SkipReason::None, IsWaypointLine(c.line)) << '"' << c.line << '"';
    }
}

} // namespace
} // namespace kerbo
