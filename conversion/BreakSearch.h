#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kerbo {

namespace detail {

// Eight bytes at a time, for the search of three bytes at once.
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

} // namespace detail

// The first CR, LF or NUL at or after `at`, or `end`: where a stored line
// ends, or the text does. One pass for all three made a list with LF breaks
// CR LF a fifth faster than one memchr for each (bench_byte_search).
inline const char* FindBreakOrNul(const char* at, const char* end)
{
    while (end - at >= 8) {
        const std::uint64_t word = detail::Load(at);
        if (const std::uint64_t mask =
                detail::ZeroBytes(word) | detail::Equal(word, '\r') | detail::Equal(word, '\n'))
            return at + detail::FirstMarked(mask);
        at += 8;
    }
    for (; at != end; ++at) {
        if (*at == '\r' || *at == '\n' || *at == '\0')
            return at;
    }
    return end;
}

} // namespace kerbo
