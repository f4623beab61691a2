#pragma once

#include "conversion/ByteMarks.h"
#include "conversion/RouteLine.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kerbo {

// How many bytes past its end a short route line may write: a column of up
// to sixteen bytes is copied as sixteen, one move instead of a memcpy call
// of its own length.
inline constexpr std::size_t kShortRouteLineSlack = 16;

// The room WriteShortRouteLine needs for the route line of a line of `size`
// bytes.
constexpr std::size_t ShortRouteLineRoomFor(std::size_t size)
{
    return RouteLineSizeFor(size) + kShortRouteLineSlack;
}

namespace detail {

// The first `count` bits, count < 64.
constexpr std::uint64_t LowBits(std::size_t count)
{
    return (std::uint64_t{1} << count) - 1;
}

// The bits below the lowest bit of `bits`; all of them when none is set.
constexpr std::uint64_t BelowLowest(std::uint64_t bits)
{
    return (bits - 1) & ~bits;
}

// The position of the lowest bit of `bits` below bit 63, or 63: the end of a
// marked line or past it, for a marked line is at most 63 bytes long. With
// a bit that is always set, the count needs no case for none.
constexpr std::size_t Lowest(std::uint64_t bits)
{
    return static_cast<unsigned>(std::countr_zero(bits | std::uint64_t{1} << 63));
}

// The column [from, limit) of the line at `line` as a route line column,
// given its commas and its points: cut after its decimals, its first comma a
// point (CutDecimals and KommaZuPunkt).
[[gnu::always_inline]] inline char* WriteMarkedColumn(const char* line, std::uint64_t commas,
                                                      std::uint64_t points, std::size_t from,
                                                      std::size_t limit, char* to)
{
    const std::uint64_t separators = commas != 0 ? commas : points;
    // Without a separator, Lowest is past any limit.
    const std::size_t cut = std::min(limit, Lowest(separators) + 1 + kKeptDecimals);
    const std::size_t size = cut - from;
    if (size <= kShortRouteLineSlack)
        std::memcpy(to, line + from, kShortRouteLineSlack);
    else
        std::memcpy(to, line + from, size);
    if (commas != 0)
        to[Lowest(commas) - from] = '.';
    return to + size;
}

// The two columns of a marked line: lat, the bytes before the first tab;
// lon, those after it and before the second. Without a tab, lat is the whole
// line and lon is empty. Found with bit tricks instead of shifts by the
// positions, which would wait for them.
struct MarkedColumns {
    std::size_t tab;      // where lat ends
    std::size_t lonStart; // and lon begins and ends
    std::size_t lonEnd;
    std::uint64_t lat; // the bytes of each
    std::uint64_t lon;
};

[[gnu::always_inline]] inline MarkedColumns ColumnsOf(std::size_t size, const ByteMarks& marks)
{
    const std::uint64_t inLine = LowBits(size);
    const std::uint64_t tabs = marks.tabs & inLine;
    const std::uint64_t laterTabs = tabs & (tabs - 1);
    const std::size_t tab = std::min(Lowest(tabs), size);
    return {tab,
            std::min(tab + 1, size),
            std::min(Lowest(laterTabs), size),
            BelowLowest(tabs) & inLine,
            ~(tabs ^ (tabs - 1)) & BelowLowest(laterTabs) & inLine};
}

// The route line of a marked line with the given points of its columns.
[[gnu::always_inline]] inline char* WriteMarkedRouteLine(std::string_view line, const ByteMarks& marks,
                                                         const MarkedColumns& columns, std::uint64_t points,
                                                         char* to)
{
    std::memcpy(to, kFieldsBeforeLon.data(), kFieldsBeforeLon.size());
    to = WriteMarkedColumn(line.data(),
                           marks.commas & columns.lon,
                           points & columns.lon,
                           columns.lonStart,
                           columns.lonEnd,
                           to + kFieldsBeforeLon.size());
    *to++ = '|';
    to = WriteMarkedColumn(line.data(), marks.commas & columns.lat, points & columns.lat, 0, columns.tab, to);
    *to++ = '|';
    std::memcpy(to, kFieldsAfterLat.data(), kFieldsAfterLat.size());
    return to + kFieldsAfterLat.size();
}

// A marked line with a column that has no comma, whose points count (see
// MarkLine): a call of its own, so that the loop over lines with commas
// holds no code for points.
template <typename Kernel>
[[gnu::noinline]] char* WriteMarkedRouteLineWithPoints(std::string_view line, const ByteMarks& marks,
                                                       char* to)
{
    return WriteMarkedRouteLine(
        line, marks, ColumnsOf(line.size(), marks), MarkPoints<Kernel>(line.data(), line.size()), to);
}

} // namespace detail

// A line shorter than kMarkedLineLimit bytes with MarkLine's marks of it:
// what WriteShortRouteLine needs besides room for its route line.
struct ShortLine {
    std::string_view text;
    ByteMarks marks;
    // How many bytes may be read from the line's start, its break and what
    // follows it included: at least kMarkedLineReach.
    std::size_t readable;
};

// WriteRouteLine of a short line, byte for byte the same, with its tabs and
// commas read from its marks, and its points where they count (from
// Kernel, which must be the kernel that marked it), instead of searched
// for. `to` has room for ShortRouteLineRoomFor(line.text.size()) bytes,
// `room` of them in all; those past the route line may be overwritten.
template <typename Kernel = NativeKernel>
[[gnu::always_inline]] inline char* WriteShortRouteLine(const ShortLine& line, char* to,
                                                        [[maybe_unused]] std::size_t room)
{
    assert(line.text.size() < kMarkedLineLimit);
    assert(line.readable >= kMarkedLineReach);
    assert(room >= ShortRouteLineRoomFor(line.text.size()));
    assert(std::countr_zero(line.marks.breaks) == static_cast<int>(line.text.size()));
    const detail::MarkedColumns columns = detail::ColumnsOf(line.text.size(), line.marks);
    const bool latHasComma = (line.marks.commas & columns.lat) != 0 || columns.lat == 0;
    const bool lonHasComma = (line.marks.commas & columns.lon) != 0 || columns.lon == 0;
    if (!latHasComma || !lonHasComma)
        return detail::WriteMarkedRouteLineWithPoints<Kernel>(line.text, line.marks, to);
    return detail::WriteMarkedRouteLine(line.text, line.marks, columns, 0, to);
}

} // namespace kerbo
