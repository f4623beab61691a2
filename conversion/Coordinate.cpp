#include "conversion/Coordinate.h"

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

Number Read(std::string_view value)
{
    Number number;
    std::size_t i = 0;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        number.negative = value[i++] == '-';
    const std::size_t wholeStart = i;
    for (; i < value.size() && IsDigit(value[i]); ++i)
        if (number.whole < kCap)
            number.whole = number.whole * 10 + (value[i] - '0');
    if (i == wholeStart)
        return number;
    if (i < value.size()) {
        if (value[i] != '.')
            return number;
        const std::size_t fractionStart = ++i;
        for (; i < value.size() && IsDigit(value[i]); ++i)
            number.fraction = number.fraction || value[i] != '0';
        if (i == fractionStart || i != value.size())
            return number;
    }
    number.valid = true;
    return number;
}

} // namespace

CoordinateFault CheckCoordinate(std::string_view value, int limit)
{
    const Number number = Read(value);
    if (!number.valid)
        return CoordinateFault::NotANumber;
    const bool over = number.whole > limit || (number.whole == limit && number.fraction);
    return over ? CoordinateFault::OutOfRange : CoordinateFault::None;
}

bool IsUpperLimit(std::string_view value, int limit)
{
    const Number number = Read(value);
    return number.valid && !number.negative && number.whole == limit && !number.fraction;
}

} // namespace kerbo
