/*
 * Tests that each way of marking a 32-byte block, and each line kernel, sets the bits ByteMarks
 * defines: line breaks (CR, LF, NUL), tabs, commas and points, with bit i standing for byte i.
 * Ways lists the block functions this build can run, and Expected computes the marks one byte at a
 * time as the reference. The first two tests compare them over every byte value at every position
 * and over random crowds of marked bytes and their neighbours. The typed suite runs MarkLine and
 * MarkPoints under each kernel against the same reference.
 */
#include "conversion/ByteMarks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace kerbo {

// For gtest's messages, found by argument-dependent lookup.
void PrintTo(const ByteMarks& marks, std::ostream* out);
// Hex output lets the failing bit positions be read off a mismatch.
void PrintTo(const ByteMarks& marks, std::ostream* out)
{
    *out << std::hex << "{breaks " << marks.breaks << ", tabs " << marks.tabs << ", commas " << marks.commas
         << ", points " << marks.points << "}";
}

namespace {

struct Way {
    const char* name;
    ByteMarks (*mark)(const char*);
};

// Every way of marking 32 bytes that this processor can run.
std::vector<Way> Ways()
{
    // The eight-byte way is always present; SSE2 joins only when the compiler defines __SSE2__.
    std::vector<Way> ways = {{"eight bytes at a time", &Mark32BytesByWords}};
#if defined(__SSE2__)
    ways.push_back({"SSE2", &Mark32BytesBySse2});
#endif
    return ways;
}

// The marks byte by byte, as ByteMarks defines them.
ByteMarks Expected(const std::string& bytes)
{
    // Bit i stands for byte i, so inputs may be at most 64 bytes; the line tests pass exactly 64.
    ByteMarks marks;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        const char c = bytes[i];
        if (c == '\r' || c == '\n' || c == '\0')
            marks.breaks |= bit;
        if (c == '\t')
            marks.tabs |= bit;
        if (c == ',')
            marks.commas |= bit;
        if (c == '.')
            marks.points |= bit;
    }
    return marks;
}

TEST(ByteMarks, EachWayMarksEveryByteValueAtEveryPosition)
{
    for (const Way& way : Ways()) {
        SCOPED_TRACE(way.name);
        for (int value = 0; value < 256; ++value) {
            for (std::size_t at = 0; at < 32; ++at) {
                // Filler '7' is none of the marked kinds, so only the byte at position at can set
                // a bit.
                std::string bytes(32, '7');
                bytes[at] = static_cast<char>(value);
                ASSERT_EQ(way.mark(bytes.data()), Expected(bytes)) << "byte " << value << " at " << at;
            }
        }
    }
}

TEST(ByteMarks, EachWayMarksCrowdsOfMarkedBytesAndTheirNeighbours)
{
    // Bytes next to each kind, and the same with the top bit set, where a
    // search of eight bytes at a time could carry or borrow into a neighbour.
    const std::string alphabet("\r\n\t,.\0\x01\x0B\x0C\x0E\x08\x2B\x2D\x2F\x8D\x8A\x89\xAC\xAE\x80\xFF 7",
                               23);
    // A fixed seed repeats the same rounds each run, so a failing round can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (const Way& way : Ways()) {
        SCOPED_TRACE(way.name);
        for (int round = 0; round < 20000; ++round) {
            std::string bytes(32, ' ');
            for (char& c : bytes)
                c = alphabet[pick(random)];
            ASSERT_EQ(way.mark(bytes.data()), Expected(bytes)) << "round " << round;
        }
    }
}

template <typename Kernel>
class MarkLineTest : public ::testing::Test {
};

#if defined(__SSE2__)
using Kernels = ::testing::Types<WordKernel, Sse2Kernel>;
#else
using Kernels = ::testing::Types<WordKernel>;
#endif
TYPED_TEST_SUITE(MarkLineTest, Kernels);

TYPED_TEST(MarkLineTest, FindsABreakAnywhereInTheFirst64BytesAndMarksTheBytesBeforeIt)
{
    // Fills the bytes before the break with tabs, commas and points; everything after the break
    // stays 'x'.
    const std::string pattern = "48,1234.5\t11,765\t.,";
    for (std::size_t at = 0; at < 64; ++at) {
        for (const char lineBreak : {'\r', '\n', '\0'}) {
            std::string bytes(96, 'x');
            for (std::size_t i = 0; i < at; ++i)
                bytes[i] = pattern[i % pattern.size()];
            bytes[at] = lineBreak;
            const ByteMarks marks = MarkLine<TypeParam>(bytes.data());
            // The lowest set break bit must be the break placed at position at.
            ASSERT_EQ(std::countr_zero(marks.breaks), static_cast<int>(at)) << "break at " << at;
            // Marks below the break only: at 3 gives 0b111, and at 0 gives no bits, so nothing is
            // compared.
            const std::uint64_t before = (std::uint64_t{1} << at) - 1;
            const ByteMarks expected = Expected(bytes.substr(0, 64));
            EXPECT_EQ(marks.tabs & before, expected.tabs & before) << at;
            EXPECT_EQ(marks.commas & before, expected.commas & before) << at;
            // Points come from MarkPoints, which is told where the line ends.
            EXPECT_EQ(MarkPoints<TypeParam>(bytes.data(), at) & before, expected.points & before) << at;
        }
    }
}

TYPED_TEST(MarkLineTest, FindsNoBreakInALongLine)
{
    std::string bytes(80, '7');
    // Bytes 0 to 63 are all '7' and the only break is at byte 64, outside the first 64, so no
    // break is found.
    bytes[64] = '\n';
    EXPECT_EQ(MarkLine<TypeParam>(bytes.data()).breaks, 0u);
}

} // namespace
} // namespace kerbo
