#include "conversion/RouteLine.h"

#include "conversion/ByteSearch.h"

#include <algorithm>

namespace kerbo {

namespace {

constexpr std::size_t kKeptDecimals = 5;
constexpr std::string_view kFieldsBeforeLon = "-|-|-|-|-|-|-|-|-|-|-|";
constexpr std::string_view kFieldsAfterLat = "-|-|";

constexpr std::size_t npos = std::string_view::npos;

// A column of `line`, from `begin` to `end`, cut after its decimals, with the
// position (in the cut text) of the comma that becomes a point, npos if none.
struct CutColumn {
    std::string_view text;
    std::size_t comma;
};

// Columns are a few characters long and their separators stand at varying
// places, so the searches run over the whole line, word by word, and what
// they find beyond the column's end does not count.
CutColumn Cut(std::string_view line, std::size_t begin, std::size_t end)
{
    const std::string_view column = line.substr(begin, end - begin);
    const auto within = [&](std::size_t found) { return found < end ? found - begin : npos; };
    const std::size_t comma = within(bytes::Find(line, begin, ','));
    const std::size_t separator = comma != npos ? comma : within(bytes::Find(line, begin, '.'));
    if (separator == npos)
        return {column, npos};
    return {column.substr(0, separator + 1 + kKeptDecimals), comma};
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

// Writes the column at `to` with its comma turned into "."; returns the end.
char* CopyWithPoint(CutColumn column, char* to)
{
    char* const end = CopyText(column.text, to);
    if (column.comma != std::string_view::npos)
        to[column.comma] = '.';
    return end;
}

} // namespace

std::string KommaZuPunkt(std::string_view text)
{
    std::string result(text);
    if (const std::size_t comma = bytes::Find(result, 0, ','); comma != npos)
        result[comma] = '.';
    return result;
}

bool IsWaypointLine(std::string_view line)
{
    // string_view compares through char_traits<char>, that is as unsigned bytes.
    return line > std::string_view(" ");
}

WaypointColumns SplitColumns(std::string_view line)
{
    const ColumnBounds bounds = Bounds(line);
    return {line.substr(0, bounds.latEnd), line.substr(bounds.lonBegin, bounds.lonEnd - bounds.lonBegin)};
}

std::string_view CutDecimals(std::string_view column)
{
    return Cut(column, 0, column.size()).text;
}

void AppendRouteLine(std::string_view line, std::string& out)
{
    const ColumnBounds bounds = Bounds(line);
    const CutColumn lon = Cut(line, bounds.lonBegin, bounds.lonEnd);
    const CutColumn lat = Cut(line, 0, bounds.latEnd);
    // One resize and plain copies: this runs for every line of a list.
    const std::size_t start = out.size();
    out.resize(start + kFieldsBeforeLon.size() + lon.text.size() + 1 + lat.text.size() + 1 +
               kFieldsAfterLat.size());
    char* to = out.data() + start;
    to = CopyText(kFieldsBeforeLon, to);
    to = CopyWithPoint(lon, to);
    *to++ = '|';
    to = CopyWithPoint(lat, to);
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
