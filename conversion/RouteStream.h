#pragma once

#include "conversion/LineBreaks.h"
#include "conversion/RouteLine.h"
#include "conversion/StoredLineStream.h"
#include "conversion/WaypointList.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kerbo {

// Convert for a list that arrives block by block: the route text comes out as
// the blocks go in, and once the list is complete it is byte for byte what
// Convert gives after SetText of the whole list. The lines are those of
// StoredLineStream, judged by ConvertsLine and made by AppendRouteLine, the
// same code the whole-list path runs.
class RouteStream {
public:
    // Converts the lines that `block` completes and appends their route
    // lines, each followed by CR LF, to `routes`. `observe(line, converted)`
    // sees every counted line, the header included, in order.
    template <typename Observe>
    void Feed(std::string_view block, std::string& routes, Observe&& observe)
    {
        lines_.Feed(block, Converter<Observe>{*this, routes, observe});
    }
    void Feed(std::string_view block, std::string& routes) { Feed(block, routes, IgnoreLine); }

    // The list is complete: converts its last line.
    template <typename Observe>
    void End(std::string& routes, Observe&& observe)
    {
        lines_.End(Converter<Observe>{*this, routes, observe});
    }
    void End(std::string& routes) { End(routes, IgnoreLine); }

    // The route lines made so far.
    std::uint64_t RouteLines() const { return routeLines_; }

    // The most that one block of `size` bytes can add to the route text, for
    // a caller that makes room once: a line of one byte and its break make
    // 31 bytes of route text, and a line that spans blocks adds up to its whole
    // cut length.
    static constexpr std::size_t MaxRouteTextFor(std::size_t size)
    {
        return (size + 1) * kRouteBytesPerInputByte + kLongestRouteLine;
    }

private:
    static constexpr std::size_t kLongestRouteLine = 2 * LineList::kMaxLineLength + 64;
    static constexpr std::size_t kRouteBytesPerInputByte = 16;

    static void IgnoreLine(const StoredLine&, bool) {}

    template <typename Observe>
    struct Converter {
        RouteStream& stream;
        std::string& routes;
        Observe& observe;

        void operator()(const StoredLine& line) const
        {
            const bool converted = ConvertsLine(line.index, line.text);
            if (converted) {
                AppendRouteLine(line.text, routes);
                routes.append(kLineBreak);
                ++stream.routeLines_;
            }
            observe(line, converted);
        }
    };

    StoredLineStream lines_;
    std::uint64_t routeLines_ = 0;
};

} // namespace kerbo
