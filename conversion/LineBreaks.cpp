#include "conversion/LineBreaks.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace kerbo {

namespace {

// The first `byte` at or after `at`, or `end`.
const char* Next(const char* at, const char* end, char byte)
{
    const void* found = std::memchr(at, byte, static_cast<std::size_t>(end - at));
    return found == nullptr ? end : static_cast<const char*>(found);
}

// Eight bytes at a time, for the search of three bytes at once.

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;

std::uint64_t Load(const char* at)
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
std::size_t FirstMarked(std::uint64_t mask)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
    else
        return static_cast<std::size_t>(std::countl_zero(mask)) / 8;
}

// The first CR, LF or NUL at or after `at`, or `end`. One pass for all three
// made a list with LF breaks CR LF a fifth faster than one memchr for each
// (bench_byte_search).
const char* FindSpecial(const char* at, const char* end)
{
    while (end - at >= 8) {
        const std::uint64_t word = Load(at);
        if (const std::uint64_t mask = ZeroBytes(word) | Equal(word, '\r') | Equal(word, '\n'))
            return at + FirstMarked(mask);
        at += 8;
    }
    for (; at != end; ++at) {
        if (*at == '\r' || *at == '\n' || *at == '\0')
            return at;
    }
    return end;
}

} // namespace

// memchr for each of the three bytes: a tenth faster than the search of eight
// bytes at a time over a list that has CR LF throughout (bench_byte_search).
bool IsNormalised(std::string_view text)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    // From one LF to the next: no CR but the one just before the LF. Led by
    // the LFs, a list with bare LF breaks fails on its first line.
    for (;;) {
        const char* const lf = Next(at, end, '\n');
        if (lf != end && (lf == at || lf[-1] != '\r'))
            return false;
        const char* const lineEnd = lf == end ? end : lf - 1;
        if (Next(at, lineEnd, '\r') != lineEnd)
            return false;
        if (lf == end)
            return Next(text.data(), end, '\0') == end;
        at = lf + 1;
    }
}

std::string NormaliseLineBreaks(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();

    std::string result;
    const char* copied = begin; // everything before this is in `result`
    for (const char* at = FindSpecial(begin, end); at != end; at = FindSpecial(at, end)) {
        if (at[0] == '\r' && at + 1 != end && at[1] == '\n') {
            at += 2;
            continue;
        }
        if (copied == begin)
            result.reserve(text.size() + text.size() / 8 + 2);
        result.append(copied, at);
        if (*at == '\0')
            return result;
        result.append(kLineBreak);
        copied = ++at;
    }
    if (copied == begin)
        return std::string(text);
    result.append(copied, end);
    return result;
}

} // namespace kerbo
