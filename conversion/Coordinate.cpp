#include "conversion/Coordinate.h"

#include <string>

namespace kerbo {
namespace {

bool AllDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return !text.empty();
}

} // namespace

CoordinateFault CheckCoordinate(std::string_view value, int limit)
{
    std::string_view number = value;
    if (!number.empty() && (number[0] == '-' || number[0] == '+'))
        number.remove_prefix(1);
    const std::size_t point = number.find('.');
    std::string_view whole = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    if (!AllDigits(whole) || (point != std::string_view::npos && !AllDigits(fraction)))
        return CoordinateFault::NotANumber;

    while (whole.size() > 1 && whole[0] == '0')
        whole.remove_prefix(1);
    int magnitude = 0;
    bool over = whole.size() > 3;
    for (std::size_t i = 0; !over && i < whole.size(); ++i)
        magnitude = magnitude * 10 + (whole[i] - '0');
    over = over || magnitude > limit ||
           (magnitude == limit && fraction.find_first_not_of('0') != std::string_view::npos);
    return over ? CoordinateFault::OutOfRange : CoordinateFault::None;
}

bool IsUpperLimit(std::string_view value, int limit)
{
    if (!value.empty() && value[0] == '-')
        return false;
    if (!value.empty() && value[0] == '+')
        value.remove_prefix(1);
    const std::string_view whole = value.substr(0, value.find('.'));
    const std::string_view fraction = value.substr(whole.size());
    const std::size_t first = whole.find_first_not_of('0');
    return first != std::string_view::npos && whole.substr(first) == std::to_string(limit) &&
           fraction.find_first_not_of(".0") == std::string_view::npos;
}

} // namespace kerbo
