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

// The position of the first bit of `bits` below `limit` (< 64), or `limit`.
constexpr std::size_t FirstBelow(std::uint64_t bits, std::size_t limit)
{
    return std::min(static_cast<std::size_t>(std::countr_zero(bits)), limit);
}

// The bytes [from, limit) of the line at `line` as a route line column: cut
// after its decimals, its first comma a point (CutDecimals and
// KommaZuPunkt).
[[gnu::always_inline]] inline char* WriteMarkedColumn(const char* line, const ByteMarks& marks,
                                                      std::size_t from, std::size_t limit, char* to)
{
    const std::uint64_t column = LowBits(limit) & ~LowBits(from);
    const std::uint64_t commas = marks.commas & column;
    const std::uint64_t separators = commas != 0 ? commas : marks.points & column;
    const std::size_t cut = std::min(limit, FirstBelow(separators, limit) + 1 + kKeptDecimals);
    const std::size_t size = cut - from;
    if (size <= kMarkedRouteLineSlack)
        std::memcpy(to, line + from, kMarkedRouteLineSlack);
    else
        std::memcpy(to, line + from, size);
    if (commas != 0)
        to[static_cast<std::size_t>(std::countr_zero(commas)) - from] = '.';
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
    const std::size_t size = line.size();
    const std::uint64_t tabs = marks.tabs & detail::LowBits(size);
    const std::size_t tab = detail::FirstBelow(tabs, size);
    const std::size_t lonStart = std::min(tab + 1, size);
    const std::size_t lonEnd = detail::FirstBelow(tabs & (tabs - 1), size);
    std::memcpy(to, kFieldsBeforeLon.data(), kFieldsBeforeLon.size());
    to = detail::WriteMarkedColumn(line.data(), marks, lonStart, lonEnd, to + kFieldsBeforeLon.size());
    *to++ = '|';
    to = detail::WriteMarkedColumn(line.data(), marks, 0, tab, to);
    *to++ = '|';
    std::memcpy(to, kFieldsAfterLat.data(), kFieldsAfterLat.size());
    return to + kFieldsAfterLat.size();
}

} // namespace kerbo
