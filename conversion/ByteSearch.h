#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kerbo::bytes {

// Searches eight bytes at a time. Lines of a waypoint list are short and the
// positions of their tabs and commas vary from line to line; a byte loop pays
// a mispredicted branch for each of them, a word at a time pays almost none.

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;

inline std::uint64_t Load(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// 0x80 in exactly the bytes of `word` that are zero.
constexpr std::uint64_t ZeroBytes(std::uint64_t word)
{
    return ~(((word & kLows) + kLows) | word | kLows);
}

constexpr std::uint64_t Equal(std::uint64_t word, char byte)
{
    return ZeroBytes(word ^ (kOnes * static_cast<unsigned char>(byte)));
}

// The index of the first byte that `mask` marks, counted in memory order.
inline std::size_t FirstMarked(std::uint64_t mask)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
    else
        return static_cast<std::size_t>(std::countl_zero(mask)) / 8;
}

// `mask` without the marks of its first `count` bytes (count below 8).
inline std::uint64_t SkipFirst(std::uint64_t mask, std::size_t count)
{
    if constexpr (std::endian::native == std::endian::little)
        return mask & (~std::uint64_t{0} << (8 * count));
    else
        return mask & (~std::uint64_t{0} >> (8 * count));
}

// The first `wanted` in `text` at or after `from`, or npos. Every word read
// lies inside `text`: near its end the last eight bytes are read again.
inline std::size_t Find(std::string_view text, std::size_t from, char wanted)
{
    const char* const data = text.data();
    const std::size_t size = text.size();
    // Any start is allowed, as for std::string_view::find; the loops below
    // count from a start inside the text, where `at + 8` cannot overflow.
    if (from >= size)
        return std::string_view::npos;
    if (size < 8) {
        for (std::size_t at = from; at < size; ++at) {
            if (data[at] == wanted)
                return at;
        }
        return std::string_view::npos;
    }
    std::size_t at = from;
    for (; at + 8 <= size; at += 8) {
        if (const std::uint64_t mask = Equal(Load(data + at), wanted))
            return at + FirstMarked(mask);
    }
    if (at >= size)
        return std::string_view::npos;
    const std::size_t last = size - 8;
    const std::uint64_t mask = SkipFirst(Equal(Load(data + last), wanted), at - last);
    return mask ? last + FirstMarked(mask) : std::string_view::npos;
}

} // namespace kerbo::bytes
