#pragma once

#include "conversion/ByteMarks.h"
#include "conversion/RouteLine.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kerbo {

// How many bytes past its end a marked route line may write: a column of
// up to sixteen bytes is copied as sixteen, one move instead of a memcpy
// call of its own length.
inline constexpr std::size_t kMarkedRouteLineSlack = 16;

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

// The column [from, limit) of the line at `line`, whose bytes `column`
// marks, as a route line column: cut after its decimals, its first comma a
// point (CutDecimals and KommaZuPunkt).
[[gnu::always_inline]] inline char* WriteMarkedColumn(const char* line, const ByteMarks& marks,
                                                      std::uint64_t column, std::size_t from,
                                                      std::size_t limit, char* to)
{
    const std::uint64_t commas = marks.commas & column;
    const std::uint64_t separators = commas != 0 ? commas : marks.points & column;
    // Without a separator, Lowest is past any limit.
    const std::size_t cut = std::min(limit, Lowest(separators) + 1 + kKeptDecimals);
    const std::size_t size = cut - from;
    if (size <= kMarkedRouteLineSlack)
        std::memcpy(to, line + from, kMarkedRouteLineSlack);
    else
        std::memcpy(to, line + from, size);
    if (commas != 0)
        to[Lowest(commas) - from] = '.';
    return to + size;
}

} // namespace detail

// WriteRouteLine of a `line` shorter than 64 bytes, byte for byte the same,
// with its tabs, commas and points read from `marks` (MarkLine's) instead of
// searched for. The text holds kMarkedLineReach bytes from the line's start;
// `to` has room for RouteLineSizeFor(line.size()) + kMarkedRouteLineSlack
// bytes, and those past the route line may be overwritten.
[[gnu::always_inline]] inline char* WriteRouteLine(std::string_view line, const ByteMarks& marks, char* to)
{
    using detail::BelowLowest;
    using detail::Lowest;
    const std::size_t size = line.size();
    const std::uint64_t inLine = detail::LowBits(size);
    const std::uint64_t tabs = marks.tabs & inLine;
    const std::uint64_t laterTabs = tabs & (tabs - 1);
    const std::size_t tab = std::min(Lowest(tabs), size);
    const std::size_t lonStart = std::min(tab + 1, size);
    const std::size_t lonEnd = std::min(Lowest(laterTabs), size);
    // lat: the bytes before the first tab; lon: those after it, before the
    // second. Without a tab, lat is the whole line and lon is empty. Bit
    // tricks instead of shifts by the positions, which wait for them.
    const std::uint64_t lat = BelowLowest(tabs) & inLine;
    const std::uint64_t lon = ~(tabs ^ (tabs - 1)) & BelowLowest(laterTabs) & inLine;
    std::memcpy(to, kFieldsBeforeLon.data(), kFieldsBeforeLon.size());
    to = detail::WriteMarkedColumn(line.data(), marks, lon, lonStart, lonEnd, to + kFieldsBeforeLon.size());
    *to++ = '|';
    to = detail::WriteMarkedColumn(line.data(), marks, lat, 0, tab, to);
    *to++ = '|';
    std::memcpy(to, kFieldsAfterLat.data(), kFieldsAfterLat.size());
    return to + kFieldsAfterLat.size();
}

} // namespace kerbo
