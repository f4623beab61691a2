#include "conversion/RouteLine.h"

#include <algorithm>

namespace kerbo {

namespace {

constexpr std::size_t npos = std::string_view::npos;

char* CopyText(std::string_view text, char* to)
{
    return std::copy(text.begin(), text.end(), to);
}

// A column cut after its decimals, and where in the cut its first comma is.
struct CutColumn {
    std::string_view text;
    std::size_t comma; // npos: none
};

// The searches are std::string_view::find, that is memchr: on waypoint lines
// it took half the time of a search of eight bytes at a time
// (bench_byte_search).
CutColumn CutAtDecimals(std::string_view column)
{
    const std::size_t comma = column.find(',');
    const std::size_t separator = comma != npos ? comma : column.find('.');
    if (separator == npos)
        return {column, npos};
    return {column.substr(0, separator + 1 + kKeptDecimals), comma};
}

// KommaZuPunkt of a cut column. The cut has found the column's first comma
// already; turning that one saves the second search and a tenth of a
// conversion.
char* CopyWithPoint(const CutColumn& cut, char* to)
{
    char* const end = CopyText(cut.text, to);
    if (cut.comma != npos)
        to[cut.comma] = '.';
    return end;
}

} // namespace

char* KommaZuPunkt(std::string_view text, char* to)
{
    char* const end = CopyText(text, to);
    if (const std::size_t comma = text.find(','); comma != npos)
        to[comma] = '.';
    return end;
}

std::string KommaZuPunkt(std::string_view text)
{
    std::string result(text.size(), '\0');
    KommaZuPunkt(text, result.data());
    return result;
}

WaypointColumns SplitColumns(std::string_view line)
{
    const std::size_t tab = line.find('\t');
    if (tab == npos)
        return {line, {}};
    const std::string_view rest = line.substr(tab + 1);
    return {line.substr(0, tab), rest.substr(0, rest.find('\t'))};
}

std::string_view CutDecimals(std::string_view column)
{
    return CutAtDecimals(column).text;
}

char* WriteRouteLine(std::string_view line, char* to)
{
    return WriteRouteLine(SplitColumns(line), to);
}

char* WriteRouteLine(WaypointColumns columns, char* to)
{
    // Plain copies: this runs for every line of a list.
    to = CopyText(kFieldsBeforeLon, to);
    to = CopyWithPoint(CutAtDecimals(columns.lon), to);
    *to++ = '|';
    to = CopyWithPoint(CutAtDecimals(columns.lat), to);
    *to++ = '|';
    return CopyText(kFieldsAfterLat, to);
}

} // namespace kerbo
