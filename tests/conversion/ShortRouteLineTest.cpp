#include "conversion/ShortRouteLine.h"

#include "conversion/RouteLine.h"

#include "RouteLineText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerbo {
namespace {

// Short lines with every byte the marks look for at every place: the
// separators of both columns, a second tab, points without commas, columns
// of every length around the sixteen bytes copied at once.
std::vector<std::string> ShortLines()
{
    std::vector<std::string> lines = {
        "",
        "48,1234567\t11,7654321",
        "48,123459\t11,765439",
        "48,12\t11,54321",
        "48,12345\t11,5\tX,Y",
        "48\t11",
        "48,1234567",
        "48.5\t11,5",
        "-122.4194155\t37.7749295",
        "1,2\t3,45678",
        "48,12345\t",
        "47,1\t\t12,2",
        " 48,12345\t11,54321",
        "1.000,1234567\t2",
        "48,12,34\t11,5,6",
        "\t",
        "\t\t",
        ",",
        ".",
        ",\t.",
        "\xB0"
        "48,1\t11,2\xB0",
        "Breite\tL\xE4nge",
        "1234567890123456,1234567\t1234567890123456.1234567",
        std::string(63, ','),
        std::string(63, '.'),
        std::string(63, '\t'),
        std::string(63, '7'),
    };
    const std::string pattern = "48,1234567\t11,7654321\t9.87654,3\t";
    for (std::size_t length = 1; length < kMarkedLineLimit; ++length) {
        std::string line;
        for (std::size_t i = 0; i < length; ++i)
            line += pattern[i % pattern.size()];
        lines.push_back(line);
        for (std::size_t at = 0; at < length; ++at) {
            for (const char c : {'\t', ',', '.', '7'}) {
                std::string changed = line;
                changed[at] = c;
                lines.push_back(changed);
            }
        }
    }
    return lines;
}

template <typename Kernel>
class WriteShortRouteLineTest : public ::testing::Test {
};

#if defined(__SSE2__)
using Kernels = ::testing::Types<WordKernel, Sse2Kernel>;
#else
using Kernels = ::testing::Types<WordKernel>;
#endif
TYPED_TEST_SUITE(WriteShortRouteLineTest, Kernels);

// Each line as a stream finds it in its block (its break, then bytes that
// the marks must not take for the line's), marked by the kernel, written by
// both writers: the same bytes, and nothing written beyond the room given.
TYPED_TEST(WriteShortRouteLineTest, WritesWhatThePlainWriterWrites)
{
    constexpr char kUntouched = '#';
    for (const std::string& line : ShortLines()) {
        for (const char lineBreak : {'\r', '\n', '\0'}) {
            std::string block = line + lineBreak + std::string(kMarkedLineReach, ',');
            for (std::size_t i = line.size() + 1; i < block.size(); i += 3)
                block[i] = '\t';
            const ShortLine shortLine{std::string_view(block).substr(0, line.size()),
                                      MarkLine<TypeParam>(block.data()),
                                      block.size()};

            const std::size_t room = ShortRouteLineRoomFor(line.size());
            std::string written(room + 8, kUntouched);
            char* const end = WriteShortRouteLine<TypeParam>(shortLine, written.data(), room);
            const std::string plain = RouteLine(line);
            ASSERT_EQ(std::string(written.data(), end), plain)
                << '"' << line << "\" before " << static_cast<int>(lineBreak);
            ASSERT_EQ(written.substr(room), std::string(8, kUntouched)) << '"' << line << '"';
        }
    }
}

} // namespace
} // namespace kerbo
