/*
 * Tests ExamineCoordinate, CheckCoordinate and IsUpperLimit against Plainly, a slow reference
 * written over strings, and against hand-picked examples. Plainly parses the sign, whole digits
 * and fraction by the chosen rule and compares the whole part with the limit as decimal text, so a
 * value of any length is judged without overflow. ExpectJudgedPlainly asks every function under
 * both rules and both limits and requires all of them to agree with Plainly.
 * AgreesWithThePlainRule feeds it every string of up to five bytes over a small alphabet and many
 * random longer strings.
 */
#include "conversion/Coordinate.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace kerbo {
namespace {

// The rule for a value written out plainly, over strings: an optional sign,
// digits, optionally a point and digits (for GPX: digits on either side of
// the point, or both, or none after it, at least one in all); its size
// judged by its whole part without leading zeros, then by whether any digit
// after the point is not a zero.
struct Judged {
    CoordinateFault fault;
    // True only when the whole part equals the limit, every fraction digit is zero and the value
    // does not start with a minus: "+180" and "180.000" are at the limit, "-180" is not.
    bool upperLimit;
};

// Reads an optional sign, then whole digits, then at most a point and fraction digits that must
// reach the end of the string; anything else is NotANumber. Only then is the size judged.
Judged Plainly(std::string_view value, int limit, NumberRule rule)
{
    const bool gpx = rule == NumberRule::Gpx;
    const auto digitsFrom = [&](std::size_t at) {
        std::size_t end = at;
        while (end < value.size() && value[end] >= '0' && value[end] <= '9')
            ++end;
        return end;
    };
    // Takes one sign at most, so in "--1" the second minus ends the whole digits at once and the
    // value is not a number.
    const bool signed_ = !value.empty() && (value[0] == '-' || value[0] == '+');
    const std::size_t wholeStart = signed_ ? 1 : 0;
    const std::size_t wholeEnd = digitsFrom(wholeStart);
    std::string_view fraction;
    const bool hasWhole = wholeEnd > wholeStart;
    // When the whole digits run to the end, the value is well formed only if there is at least one
    // of them, so "" and "+" fail here.
    bool wellFormed = hasWhole;
    if (wholeEnd != value.size()) {
        // "48." has whole digits and an empty fraction: the route rule rejects it, GPX accepts it.
        // ".5" has no whole digits and only GPX accepts it. If the byte after the whole digits is
        // not a point, wellFormed is false whatever fraction holds.
        const std::size_t fractionEnd = value[wholeEnd] == '.' ? digitsFrom(wholeEnd + 1) : wholeEnd;
        fraction = value.substr(wholeEnd + 1, fractionEnd - wholeEnd - 1);
        wellFormed = value[wholeEnd] == '.' && fractionEnd == value.size() &&
                     (gpx ? hasWhole || !fraction.empty() : hasWhole && !fraction.empty());
    }
    if (!wellFormed)
        return {CoordinateFault::NotANumber, false};
    std::string_view whole = value.substr(wholeStart, wholeEnd - wholeStart);
    // A GPX value such as ".5" has no whole digits and is judged as zero.
    if (whole.empty())
        whole = "0";
    // Keeps one digit: "0000000000000180" becomes "180".
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove_prefix(1);
    const std::string limitText = std::to_string(limit);
    const bool fractionIsZero = fraction.find_first_not_of('0') == std::string_view::npos;
    // A longer run of digits is the larger number; equal lengths compare character by character,
    // which for digits is numeric order. "99999" against 90 is longer, so over;
    // "18446744073709551706" is judged without any 64-bit arithmetic.
    const int order = whole.size() != limitText.size() ? (whole.size() < limitText.size() ? -1 : 1)
                                                       : whole.compare(limitText);
    // Equal to the limit with any nonzero fraction digit is over: "90.000000000001".
    const bool over = order > 0 || (order == 0 && !fractionIsZero);
    return {over ? CoordinateFault::OutOfRange : CoordinateFault::None,
            order == 0 && fractionIsZero && value[0] != '-'};
}

void ExpectJudgedPlainly(const std::string& value)
{
    for (const NumberRule rule : {NumberRule::Route, NumberRule::Gpx}) {
        const char* const named = rule == NumberRule::Gpx ? " as GPX" : " in a route";
        for (const int limit : {kLatitudeLimit, kLongitudeLimit}) {
            const Judged expected = Plainly(value, limit, rule);
            const CoordinateCheck check = ExamineCoordinate(value, limit, rule);
            ASSERT_EQ(check.fault, expected.fault) << '"' << value << "\" against " << limit << named;
            ASSERT_EQ(check.upperLimit, expected.upperLimit)
                << '"' << value << "\" against " << limit << named;
            // CheckCoordinate must give the same fault; IsUpperLimit is asked only of values that
            // pass.
            ASSERT_EQ(CheckCoordinate(value, limit, rule), expected.fault) << '"' << value << '"' << named;
            if (expected.fault == CoordinateFault::None) {
                ASSERT_EQ(IsUpperLimit(value, limit, rule), expected.upperLimit)
                    << '"' << value << '"' << named;
            }
        }
    }
}

TEST(Coordinate, Examples)
{
    using namespace std::string_view_literals;
    // ExamineCoordinate is called without a rule, and these cases follow the route rule:
    // "-000000000000090." fails for its missing fraction.
    const struct {
        std::string_view value;
        int limit;
        CoordinateFault fault;
        bool upperLimit;
    } cases[] = {
        {"48.12345"sv, 90, CoordinateFault::None, false},
        {"-180.00000"sv, 180, CoordinateFault::None, false},
        {"+180"sv, 180, CoordinateFault::None, true},
        {"180.0000000000"sv, 180, CoordinateFault::None, true},
        {"0000000000000180"sv, 180, CoordinateFault::None, true},  // sixteen bytes
        {"00000000000000180"sv, 180, CoordinateFault::None, true}, // seventeen
        {"-000000000000090."sv, 90, CoordinateFault::NotANumber, false},
        {"90.000000000001"sv, 90, CoordinateFault::OutOfRange, false},
        {"90.0000000000000000001"sv, 90, CoordinateFault::OutOfRange, false},
        {"99999"sv, 90, CoordinateFault::OutOfRange, false},
        {"100000"sv, 180, CoordinateFault::OutOfRange, false},
        {"12345678901234567890123"sv, 180, CoordinateFault::OutOfRange, false},
        {"18446744073709551706"sv, 90, CoordinateFault::OutOfRange, false}, // 2^64 + 90
        {"4\0008"sv, 90, CoordinateFault::NotANumber, false},               // a NUL between two digits
        {"48.1 "sv, 90, CoordinateFault::NotANumber, false},
        {"--1"sv, 90, CoordinateFault::NotANumber, false},
        {"1..2"sv, 90, CoordinateFault::NotANumber, false},
        {"\2601"sv, 90, CoordinateFault::NotANumber, false}, // a degree sign in Latin-1
    };
    for (const auto& c : cases) {
        const CoordinateCheck check = ExamineCoordinate(c.value, c.limit);
        EXPECT_EQ(check.fault, c.fault) << c.value;
        EXPECT_EQ(check.upperLimit, c.upperLimit) << c.value;
    }
}

TEST(Coordinate, GpxDecimals)
{
    // The same string under each rule: route needs digits on both sides of a point, GPX needs
    // digits on at least one side.
    const struct {
        const char* value;
        CoordinateFault route;
        CoordinateFault gpx;
    } cases[] = {
        {"48.", CoordinateFault::NotANumber, CoordinateFault::None},
        {".5", CoordinateFault::NotANumber, CoordinateFault::None},
        {"+.5", CoordinateFault::NotANumber, CoordinateFault::None},
        {"-0.", CoordinateFault::NotANumber, CoordinateFault::None},
        {"-.000", CoordinateFault::NotANumber, CoordinateFault::None},
        {"90.", CoordinateFault::NotANumber, CoordinateFault::None},
        {"90.5", CoordinateFault::OutOfRange, CoordinateFault::OutOfRange},
        {".", CoordinateFault::NotANumber, CoordinateFault::NotANumber},
        {"+", CoordinateFault::NotANumber, CoordinateFault::NotANumber},
        {"-.", CoordinateFault::NotANumber, CoordinateFault::NotANumber},
        {"", CoordinateFault::NotANumber, CoordinateFault::NotANumber},
        {"1e5", CoordinateFault::NotANumber, CoordinateFault::NotANumber},
        {"48,1", CoordinateFault::NotANumber, CoordinateFault::NotANumber},
        {"4.8.", CoordinateFault::NotANumber, CoordinateFault::NotANumber},
        {"48.1", CoordinateFault::None, CoordinateFault::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckCoordinate(c.value, kLatitudeLimit), c.route) << c.value;
        EXPECT_EQ(CheckCoordinate(c.value, kLatitudeLimit, NumberRule::Gpx), c.gpx) << c.value;
    }
    // Under GPX "180." is at the limit; the minus in "-180." keeps it from counting.
    EXPECT_TRUE(IsUpperLimit("180.", kLongitudeLimit, NumberRule::Gpx));
    EXPECT_FALSE(IsUpperLimit("-180.", kLongitudeLimit, NumberRule::Gpx));
}

// Every string of up to five bytes over the bytes a value is made of and
// their neighbours, and many longer ones on both sides of the sixteen bytes
// where the reading changes its way.
TEST(Coordinate, AgreesWithThePlainRule)
{
    constexpr std::string_view kBytes = "0189.-+/:x\0";
    // kBytes stops at its embedded NUL, so taking one byte more adds that NUL as the eleventh
    // byte.
    const std::string_view bytes(kBytes.data(), kBytes.size() + 1);
    std::string value;
    // Checks each prefix on the way down, the empty string included: 1 + 11 + 121 + 1331 + 14641 +
    // 161051 = 177156 strings for a size of five.
    const auto every = [&](auto&& self, std::size_t size) -> void {
        ExpectJudgedPlainly(value);
        if (value.size() == size)
            return;
        for (const char byte : bytes) {
            value.push_back(byte);
            self(self, size);
            value.pop_back();
        }
    };
    every(every, 5);

    std::mt19937 random(7);
    constexpr std::string_view kLikely = "000111889..--";
    // Each round checks a random string of 8 to 24 bytes, then the same digits reshaped into a
    // valid-looking number.
    for (int i = 0; i < 200000; ++i) {
        std::uniform_int_distribution<std::size_t> size(8, 24), pick(0, kLikely.size() - 1);
        value.assign(size(random), '0');
        for (char& byte : value)
            byte = kLikely[pick(random)];
        ExpectJudgedPlainly(value);
        // The same number with its sign and point where they belong.
        value[0] = "-+0"[i % 3];
        // Turns every later point and minus into '0', so only the first byte may carry a sign.
        for (std::size_t at = 1; at < value.size(); ++at) {
            if (value[at] == '.' || value[at] == '-')
                value[at] = '0';
        }
        // The point goes between index 1 and size minus 2, so at least one byte follows it: for a
        // size of 8 and i = 5 it lands at index 6.
        value[1 + static_cast<std::size_t>(i) % (value.size() - 2)] = '.';
        ExpectJudgedPlainly(value);
    }
}

} // namespace
} // namespace kerbo
