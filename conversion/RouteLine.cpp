#include "conversion/RouteLine.h"

#include "conversion/ByteSearch.h"

#include <algorithm>

namespace kerbo {

namespace {

constexpr std::size_t kKeptDecimals = 5;
constexpr std::string_view kFieldsBeforeLon = "-|-|-|-|-|-|-|-|-|-|-|";
constexpr std::string_view kFieldsAfterLat = "-|-|";

constexpr std::size_t npos = std::string_view::npos;

// The column of `line` from `begin` to `end`, cut after its decimals.
// Columns are a few characters long and their separators stand at varying
// places, so the searches run over the whole line, word by word, and what
// they find beyond the column's end does not count.
std::string_view Cut(std::string_view line, std::size_t begin, std::size_t end)
{
    const std::string_view column = line.substr(begin, end - begin);
    const auto within = [&](std::size_t found) { return found < end ? found - begin : npos; };
    std::size_t separator = within(bytes::Find(line, begin, ','));
    if (separator == npos)
        separator = within(bytes::Find(line, begin, '.'));
    return separator == npos ? column : column.substr(0, separator + 1 + kKeptDecimals);
}

// Where the two columns of `line` begin and end.
struct ColumnBounds {
    std::size_t latEnd;
    std::size_t lonBegin;
    std::size_t lonEnd;
};

ColumnBounds Bounds(std::string_view line)
{
    const std::size_t tab = bytes::Find(line, 0, '\t');
    if (tab == npos)
        return {line.size(), line.size(), line.size()};
    const std::size_t next = bytes::Find(line, tab + 1, '\t');
    return {tab, tab + 1, next == npos ? line.size() : next};
}

char* CopyText(std::string_view text, char* to)
{
    return std::copy(text.begin(), text.end(), to);
}

} // namespace

char* KommaZuPunkt(std::string_view text, char* to)
{
    char* const end = CopyText(text, to);
    if (const std::size_t comma = bytes::Find(text, 0, ','); comma != npos)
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
    const ColumnBounds bounds = Bounds(line);
    return {line.substr(0, bounds.latEnd), line.substr(bounds.lonBegin, bounds.lonEnd - bounds.lonBegin)};
}

std::string_view CutDecimals(std::string_view column)
{
    return Cut(column, 0, column.size());
}

void AppendRouteLine(std::string_view line, std::string& out)
{
    const ColumnBounds bounds = Bounds(line);
    const std::string_view lon = Cut(line, bounds.lonBegin, bounds.lonEnd);
    const std::string_view lat = Cut(line, 0, bounds.latEnd);
    // One resize and plain copies: this runs for every line of a list.
    const std::size_t start = out.size();
    out.resize(start + kFieldsBeforeLon.size() + lon.size() + 1 + lat.size() + 1 + kFieldsAfterLat.size());
    char* to = out.data() + start;
    to = CopyText(kFieldsBeforeLon, to);
    to = KommaZuPunkt(lon, to);
    *to++ = '|';
    to = KommaZuPunkt(lat, to);
    *to++ = '|';
    CopyText(kFieldsAfterLat, to);
}

std::string RouteLine(std::string_view line)
{
    std::string result;
    AppendRouteLine(line, result);
    return result;
}

} // namespace kerbo
