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
//
// The cut keeps the column's first "," whenever it has one, so that is also
// the comma KommaZuPunkt turns into "."; it comes back with the cut, and the
// route line needs no search of its own for it.
struct CutColumn {
    std::string_view text;
    std::size_t comma; // in `text`, or npos
};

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

// KommaZuPunkt of a cut column.
char* CopyCut(const CutColumn& cut, char* to)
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
    return Cut(column, 0, column.size()).text;
}

char* WriteRouteLine(std::string_view line, char* to)
{
    const ColumnBounds bounds = Bounds(line);
    const CutColumn lon = Cut(line, bounds.lonBegin, bounds.lonEnd);
    const CutColumn lat = Cut(line, 0, bounds.latEnd);
    // Plain copies: this runs for every line of a list.
    to = CopyText(kFieldsBeforeLon, to);
    to = CopyCut(lon, to);
    *to++ = '|';
    to = CopyCut(lat, to);
    *to++ = '|';
    return CopyText(kFieldsAfterLat, to);
}

void AppendRouteLine(std::string_view line, std::string& out)
{
    const std::size_t start = out.size();
    out.resize(start + RouteLineSizeFor(line.size()));
    char* const end = WriteRouteLine(line, out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string RouteLine(std::string_view line)
{
    std::string result;
    AppendRouteLine(line, result);
    return result;
}

} // namespace kerbo
