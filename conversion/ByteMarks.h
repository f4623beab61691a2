#pragma once

#include "conversion/BreakSearch.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kerbo {

// Where the bytes that a route line is made from stand at the start of a
// line: bit i of each mask stands for the byte at offset i.
//
// Why: a waypoint line is about 25 bytes long. Searching it for its break,
// its tabs, its commas and its points one memchr at a time costs a call and a
// start-up for each search, more than the search itself. Comparing its first
// 32 bytes with all six bytes at once, sixteen bytes to a step, and reading
// each position from the masks with a bit count is one pass over the line;
// it halved the processor time of kerbo-rte's conversion (455 instructions
// a line before, 210 after, under callgrind).
struct ByteMarks {
    std::uint64_t breaks = 0; // CR, LF and NUL: where a stored line ends
    std::uint64_t tabs = 0;
    std::uint64_t commas = 0;
    std::uint64_t points = 0;

    friend bool operator==(const ByteMarks&, const ByteMarks&) = default;
};

namespace detail {

// The eight bytes at `at` with the first one lowest, on any byte order.
inline std::uint64_t LoadInMemoryOrder(const char* at)
{
    std::uint64_t word = 0;
    for (unsigned i = 0; i < 8; ++i)
        word |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
    return word;
}

// One bit for each byte that `mask` marks with 0x80: bit i for byte i.
constexpr std::uint64_t ToBits(std::uint64_t mask)
{
    return ((mask >> 7) * 0x0102040810204080ULL) >> 56;
}

} // namespace detail

// The marks of the 32 bytes at `at`, eight bytes at a time: the way for
// processors without SSE2.
inline ByteMarks Mark32BytesByWords(const char* at)
{
    ByteMarks marks;
    for (unsigned word = 0; word < 4; ++word) {
        const std::uint64_t bytes = detail::LoadInMemoryOrder(at + 8 * word);
        const std::uint64_t breaks =
            detail::ZeroBytes(bytes) | detail::Equal(bytes, '\r') | detail::Equal(bytes, '\n');
        marks.breaks |= detail::ToBits(breaks) << (8 * word);
        marks.tabs |= detail::ToBits(detail::Equal(bytes, '\t')) << (8 * word);
        marks.commas |= detail::ToBits(detail::Equal(bytes, ',')) << (8 * word);
        marks.points |= detail::ToBits(detail::Equal(bytes, '.')) << (8 * word);
    }
    return marks;
}

#if defined(__SSE2__)

// The marks of the 16 bytes at `at`, in the low 16 bits of each mask.
inline ByteMarks Mark16BytesBySse2(const char* at)
{
    const auto bits = [](__m128i equal) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(equal)));
    };
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i breaks = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
    return {bits(breaks),
            bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))),
            bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(','))),
            bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')))};
}

// The marks of the 32 bytes at `at`, sixteen bytes at a time.
inline ByteMarks Mark32BytesBySse2(const char* at)
{
    const ByteMarks low = Mark16BytesBySse2(at);
    const ByteMarks high = Mark16BytesBySse2(at + 16);
    return {low.breaks | high.breaks << 16,
            low.tabs | high.tabs << 16,
            low.commas | high.commas << 16,
            low.points | high.points << 16};
}

#endif

// The two kernels that mark 32 bytes, as types, so that the code built on
// them takes one as a template parameter and the tests run it with both:
// SSE2, part of every x86-64 processor, so there is no choice to make at run
// time; eight bytes at a time everywhere else.
struct WordKernel {
    static ByteMarks Mark32Bytes(const char* at) { return Mark32BytesByWords(at); }
};
#if defined(__SSE2__)
struct Sse2Kernel {
    static ByteMarks Mark32Bytes(const char* at) { return Mark32BytesBySse2(at); }
};
using NativeKernel = Sse2Kernel;
#else
using NativeKernel = WordKernel;
#endif

// How many bytes from a line's start MarkLine reads, and how far past them
// the short route line copies in whole sixteen-byte moves.
inline constexpr std::size_t kMarkedLineReach = 64 + 16;

// A line that MarkLine can mark is shorter than this.
inline constexpr std::size_t kMarkedLineLimit = 64;

// The marks of the line at `at`, whose text holds at least kMarkedLineReach
// bytes from there: of its first 32 bytes, or its first 64 when no break is
// among the first 32. Without a break among these, `breaks` is 0: a long
// line, found the ordinary way.
//
// `points` is left clear. A point counts only in a column without a comma,
// and in the lists this program is for the decimal separator is the comma:
// marking points only for such a column (MarkPoints), in a call of its own,
// took a fifth off the conversion of a list with commas (BM_RouteStream)
// and costs a list with points a quarter more than marking them always.
template <typename Kernel = NativeKernel>
inline ByteMarks MarkLine(const char* at)
{
    ByteMarks marks = Kernel::Mark32Bytes(at);
    if (marks.breaks == 0) {
        const ByteMarks more = Kernel::Mark32Bytes(at + 32);
        marks.breaks = more.breaks << 32;
        marks.tabs |= more.tabs << 32;
        marks.commas |= more.commas << 32;
    }
    marks.points = 0; // and the compiler leaves out their comparisons
    return marks;
}

// The points of the first `size` bytes (at most 64) of the line at `at`,
// which MarkLine has marked.
template <typename Kernel = NativeKernel>
inline std::uint64_t MarkPoints(const char* at, std::size_t size)
{
    std::uint64_t points = Kernel::Mark32Bytes(at).points;
    if (size > 32)
        points |= Kernel::Mark32Bytes(at + 32).points << 32;
    return points;
}

} // namespace kerbo
