#pragma once

#include "conversion/LineBreaks.h"
#include "conversion/RouteLine.h"
#include "conversion/ShortRouteLine.h"
#include "conversion/StoredLineStream.h"
#include "conversion/TextBuffer.h"
#include "conversion/WaypointList.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace kerbo {

// The conversion of a waypoint list, whole or arriving block by block: the
// route text comes out as the blocks go in, and once the list is complete it
// is byte for byte what Count and Get of a LineList holding the whole list
// give line by line. The window's Convert feeds it the whole text at once,
// kerbo-rte one block after another. The lines are those of
// StoredLineStream, judged by ConvertsLine; a short line that
// StoredLineStream has marked is made by WriteShortRouteLine, every other by
// WriteRouteLine, which gives the same bytes.
class RouteStream {
public:
    // Converts the lines that `block` completes; their route lines, each
    // followed by CR LF, join Routes. `observe(line, converted)` sees every
    // counted line, the header included, in order.
    template <typename Observe>
    void Feed(std::string_view block, Observe&& observe)
    {
        Expect(block.size());
        lines_.Feed(block, Converter<Observe>{*this, observe});
    }
    void Feed(std::string_view block) { Feed(block, IgnoreLine{}); }

    // The list is complete: converts its last line.
    template <typename Observe>
    void End(Observe&& observe)
    {
        lines_.End(Converter<Observe>{*this, observe});
    }
    void End() { End(IgnoreLine{}); }

    // The route text made since the last ClearRoutes. It is held in one
    // buffer that grows to what one block makes and is then used again, so
    // a caller that passes it on after each block keeps memory constant.
    std::string_view Routes() const { return routes_.View(); }
    void ClearRoutes() { routes_.Clear(); }

    // Whether a NUL has ended the list: nothing fed from now on counts.
    bool Ended() const { return lines_.Ended(); }

    // The route lines made so far.
    std::uint64_t RouteLines() const { return routeLines_; }

private:
    // A type of its own rather than a function, so that the call vanishes.
    struct IgnoreLine {
        void operator()(const StoredLine&, bool) const {}
    };

    template <typename Observe>
    struct Converter {
        RouteStream& stream;
        Observe& observe;

        // Inlined, as Append and StoredLineStream::Emit are, into the loop
        // over a block's lines: GCC kept them as calls, which cost a
        // thirteenth of the conversion.
        [[gnu::always_inline]] void operator()(const StoredLine& line) const
        {
            const bool converted = ConvertsLine(line.index, line.text);
            if (converted)
                stream.Append(line);
            observe(line, converted);
        }
    };

    [[gnu::always_inline]] void Append(const StoredLine& line)
    {
        char* const start = routes_.Room(ShortRouteLineRoomFor(line.text.size()) + kLineBreak.size());
        char* const end = line.marked ? WriteShortRouteLine(ShortLine{line.text, line.marks, line.readable},
                                                            start,
                                                            routes_.RoomLeft())
                                      : WriteRouteLine(line.text, start);
        std::memcpy(end, kLineBreak.data(), kLineBreak.size());
        routes_.Took(end + kLineBreak.size());
        ++routeLines_;
    }

    // Room for the route lines of `bytes` of list, made before they come: a
    // route line is about twice as long as its waypoint line (46 bytes for
    // 23 of a list with seven decimals), and a large route text grown line
    // by line was copied into fresh memory at each doubling, which touched
    // about three times its size. Room never written is never touched.
    void Expect(std::size_t bytes) { routes_.Room(bytes / 2 * 5); }

    StoredLineStream lines_;
    TextBuffer routes_;
    std::uint64_t routeLines_ = 0;
};

} // namespace kerbo
