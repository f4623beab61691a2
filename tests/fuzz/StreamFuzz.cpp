// Any bytes, cut into blocks of any sizes: the route stream must see the lines
// of the whole-text line list and give the route text that its lines give
// one by one through the plain route-line writer, as Convert must for the
// whole text; and each route line must hold the values that --check
// examines.
//
// The first byte says how many of the next bytes give block sizes (1 to 256,
// used in turn); the rest is the list.

#include "conversion/BufferLineList.h"
#include "conversion/Convert.h"
#include "conversion/RouteLine.h"
#include "conversion/RouteStream.h"

#include "PlainConversion.h"
#include "RouteLineText.h"

#include "BlockedInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The route line put together from the column operations that --check uses:
// what the check reports must be what the route line holds.
std::string RouteLineFromColumns(std::string_view line)
{
    const kerbo::WaypointColumns columns = kerbo::SplitColumns(line);
    return "-|-|-|-|-|-|-|-|-|-|-|" + kerbo::KommaZuPunkt(kerbo::CutDecimals(columns.lon)) + "|" +
           kerbo::KommaZuPunkt(kerbo::CutDecimals(columns.lat)) + "|-|-|";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto [blockSizes, list] = kerbo::testing::SplitFuzzInput(data, size);

    kerbo::BufferLineList in, out;
    in.SetText(list);
    kerbo::Convert(in, out);
    const std::string plain = kerbo::testing::PlainRoutes(in);
    Require(out.GetText() == plain);

    kerbo::RouteStream stream;
    std::string routes;
    std::uint64_t nextIndex = 0;
    const auto observe = [&](const kerbo::StoredLine& line, bool converted) {
        Require(line.index == nextIndex++);
        Require(line.text == in.Get(line.index));
        Require(converted == kerbo::ConvertsLine(line.index, line.text));
        if (converted)
            Require(kerbo::RouteLine(line.text) == RouteLineFromColumns(line.text));
    };
    std::size_t at = 0;
    for (std::size_t turn = 0; at < list.size(); ++turn) {
        // Each block from a copy of its own, so that no view can reach past it.
        const std::string block(list.substr(at, blockSizes[turn % blockSizes.size()]));
        stream.Feed(block, observe);
        routes.append(stream.Routes());
        stream.ClearRoutes();
        at += block.size();
    }
    stream.End(observe);
    routes.append(stream.Routes());

    Require(nextIndex == in.Count());
    Require(routes == plain);
    Require(stream.RouteLines() == out.Count());
    return 0;
}
