#include "conversion/Coordinate.h"

#include <algorithm>
#include <cstdint>

namespace kerbo {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A value read in one pass: its sign, the value of its whole part (capped,
// for only its comparison with a limit counts) and whether its fraction
// holds anything but zeros.
struct Number {
    bool valid = false;
    bool negative = false;
    int whole = 0;
    bool fraction = false;
};

constexpr int kCap = 100000; // above every limit

// Over pointers, the whole part without a cap in the loop and the
// fraction's digits gathered by OR: few instructions a byte, for this runs
// for both values of every point.
Number Read(std::string_view value, NumberRule rule)
{
    Number number;
    const char* p = value.data();
    const char* const end = p + value.size();
    if (p != end && (*p == '-' || *p == '+'))
        number.negative = *p++ == '-';
    const char* const wholeStart = p;
    std::uint64_t whole = 0;
    for (; p != end && IsDigit(*p); ++p)
        whole = whole * 10 + static_cast<unsigned char>(*p - '0');
    const bool hasWhole = p != wholeStart;
    if (!hasWhole && rule == NumberRule::Route)
        return number;
    // Up to nineteen digits cannot overflow; more are rare enough to be
    // read again with the cap (leading zeros: "000…090" is 90).
    if (p - wholeStart > 19) {
        whole = 0;
        for (const char* q = wholeStart; q != p; ++q)
            whole = std::min<std::uint64_t>(whole * 10 + static_cast<unsigned char>(*q - '0'), kCap);
    }
    number.whole = static_cast<int>(std::min<std::uint64_t>(whole, kCap));
    if (p != end) {
        if (*p != '.')
            return number;
        const char* const fractionStart = ++p;
        unsigned nonZero = 0;
        for (; p != end && IsDigit(*p); ++p)
            nonZero |= static_cast<unsigned char>(*p - '0');
        if (p != end)
            return number;
        // A route's number has digits after its point; GPX's needs a digit
        // on one side of it at least.
        if (p == fractionStart && (rule == NumberRule::Route || !hasWhole))
            return number;
        number.fraction = nonZero != 0;
    } else if (!hasWhole)
        return number;
    number.valid = true;
    return number;
}

} // namespace

namespace {

CoordinateFault FaultOf(const Number& number, int limit)
{
    if (!number.valid)
        return CoordinateFault::NotANumber;
    const bool over = number.whole > limit || (number.whole == limit && number.fraction);
    return over ? CoordinateFault::OutOfRange : CoordinateFault::None;
}

bool IsUpperLimit(const Number& number, int limit)
{
    return number.valid && !number.negative && number.whole == limit && !number.fraction;
}

} // namespace

CoordinateFault CheckCoordinate(std::string_view value, int limit, NumberRule rule)
{
    return FaultOf(Read(value, rule), limit);
}

bool IsUpperLimit(std::string_view value, int limit, NumberRule rule)
{
    return IsUpperLimit(Read(value, rule), limit);
}

CoordinateCheck ExamineCoordinate(std::string_view value, int limit, NumberRule rule)
{
    const Number number = Read(value, rule);
    return {FaultOf(number, limit), IsUpperLimit(number, limit)};
}

std::string CoordinateProblem(CoordinateFault fault, std::string_view value, int limit, std::string_view what,
                              std::string_view notANumber)
{
    if (fault == CoordinateFault::None)
        return {};
    std::string problem(what);
    problem += " „";
    problem.append(value);
    problem += "“ ";
    if (fault == CoordinateFault::NotANumber)
        problem.append(notANumber);
    else
        problem += "liegt nicht zwischen -" + std::to_string(limit) + " und " + std::to_string(limit);
    return problem;
}

} // namespace kerbo
