/*
 * Recognises route lines by their count of bars and reads the lon and lat fields by walking from
 * bar to bar with find.
 */
#include "conversion/RouteFile.h"

#include <algorithm>

namespace kerbo {
namespace {

constexpr std::size_t kFields = 15;

} // namespace

bool IsRouteLine(std::string_view line)
{
    return !line.empty() && line.back() == '|' &&
           static_cast<std::size_t>(std::count(line.begin(), line.end(), '|')) == kFields;
}

RouteValues ValuesOfRouteLine(std::string_view line)
{
    // Field n starts after the (n-1)th bar.
    std::size_t start = 0;
    // Eleven bars are passed, so start ends just after the eleventh, where field 12 (lon) begins.
    for (int field = 1; field < 12; ++field)
        start = line.find('|', start) + 1;
    const std::size_t lonEnd = line.find('|', start);
    const std::size_t latEnd = line.find('|', lonEnd + 1);
    return {line.substr(start, lonEnd - start), line.substr(lonEnd + 1, latEnd - lonEnd - 1)};
}

} // namespace kerbo
