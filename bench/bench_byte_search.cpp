// The byte searches the conversion makes, each done by std::memchr (or
// std::string_view::find, which is memchr) and by a search of eight bytes at
// a time; the one that lost is kept here so the comparison can be repeated.
// Three cases: the short waypoint lines a route line is cut from (tab, comma,
// point, the searches of the route line; a byte loop for scale), a whole list
// with CR LF checked for other breaks and NULs (IsNormalised), and a whole
// list with LF breaks made CR LF (NormaliseLineBreaks).

#include "conversion/BreakSearch.h"
#include "conversion/LineBreaks.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t npos = std::string_view::npos;

namespace words {

// The word helpers of the line-break search, for the searches that lost.
using kerbo::detail::Equal;
using kerbo::detail::FirstMarked;
using kerbo::detail::Load;
using kerbo::detail::ZeroBytes;

// Near the end of the text the last eight bytes are read again, without the
// marks of those already searched.
std::size_t Find(std::string_view text, std::size_t from, char wanted)
{
    const char* const data = text.data();
    const std::size_t size = text.size();
    if (from >= size)
        return npos;
    if (size < 8) {
        for (std::size_t at = from; at < size; ++at) {
            if (data[at] == wanted)
                return at;
        }
        return npos;
    }
    std::size_t at = from;
    for (; at + 8 <= size; at += 8) {
        if (const std::uint64_t mask = Equal(Load(data + at), wanted))
            return at + FirstMarked(mask);
    }
    if (at >= size)
        return npos;
    const std::size_t last = size - 8;
    const std::uint64_t mask = Equal(Load(data + last), wanted) & (~std::uint64_t{0} << (8 * (at - last)));
    return mask ? last + FirstMarked(mask) : npos;
}

// The first CR, LF or NUL at or after `at`, or `end`.
const char* FindSpecial(const char* at, const char* end)
{
    while (end - at >= 8) {
        const std::uint64_t word = Load(at);
        if (const std::uint64_t mask = ZeroBytes(word) | Equal(word, '\r') | Equal(word, '\n'))
            return at + FirstMarked(mask);
        at += 8;
    }
    for (; at != end; ++at) {
        if (*at == '\r' || *at == '\n' || *at == '\0')
            return at;
    }
    return end;
}

bool IsNormalised(std::string_view text)
{
    const char* const end = text.data() + text.size();
    for (const char* at = FindSpecial(text.data(), end); at != end; at = FindSpecial(at + 2, end)) {
        if (at[0] != '\r' || at + 1 == end || at[1] != '\n')
            return false;
    }
    return true;
}

} // namespace words

// Line breaks made CR LF with one memchr for each of CR, LF and NUL: each
// found again only once it has been passed.
namespace by_memchr {

const char* Next(const char* at, const char* end, char byte)
{
    const void* found = std::memchr(at, byte, static_cast<std::size_t>(end - at));
    return found == nullptr ? end : static_cast<const char*>(found);
}

std::string NormaliseLineBreaks(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = Next(begin, begin + text.size(), '\0');
    const std::size_t size = static_cast<std::size_t>(end - begin);
    std::string result;
    result.reserve(size + size / 8 + 2);
    const char* copied = begin;
    const char* at = begin;
    const char* cr = Next(at, end, '\r');
    const char* lf = Next(at, end, '\n');
    while (cr != end || lf != end) {
        if (cr < lf && lf != end && lf == cr + 1) {
            at = lf + 1;
        } else {
            const char* const lineBreak = cr < lf ? cr : lf;
            result.append(copied, lineBreak);
            result.append("\r\n");
            copied = at = lineBreak + 1;
        }
        if (cr < at)
            cr = Next(at, end, '\r');
        if (lf < at)
            lf = Next(at, end, '\n');
    }
    result.append(copied, end);
    return result;
}

} // namespace by_memchr

struct WordAtATime {
    static std::size_t Find(std::string_view text, std::size_t from, char byte)
    {
        return words::Find(text, from, byte);
    }
};

struct Memchr {
    static std::size_t Find(std::string_view text, std::size_t from, char byte)
    {
        if (from >= text.size())
            return npos;
        const void* found = std::memchr(text.data() + from, byte, text.size() - from);
        return found == nullptr ? npos
                                : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    }
};

struct StringViewFind {
    static std::size_t Find(std::string_view text, std::size_t from, char byte)
    {
        return text.find(byte, from);
    }
};

struct ByteLoop {
    static std::size_t Find(std::string_view text, std::size_t from, char byte)
    {
        for (std::size_t at = from; at < text.size(); ++at) {
            if (text[at] == byte)
                return at;
        }
        return npos;
    }
};

// Waypoint lines of 15 to 30 bytes: coordinates with three to eight
// decimals, a decimal comma in three lines of four and a point in the rest,
// CR LF after each line.
std::string MakeWaypointText(std::size_t lines)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> decimals(3, 8);
    std::uniform_int_distribution<int> digit(0, 9);
    auto value = [&](int whole, char separator) {
        std::string v = std::to_string(whole) + separator;
        for (int i = decimals(random); i > 0; --i)
            v.push_back(static_cast<char>('0' + digit(random)));
        return v;
    };
    std::string text = "Breite\tL\xE4nge\r\n";
    for (std::size_t i = 0; i < lines; ++i) {
        const char separator = i % 4 == 3 ? '.' : ',';
        text += value(47 + static_cast<int>(i % 8), separator) + "\t" +
                value(6 + static_cast<int>(i % 9), separator) + "\r\n";
    }
    return text;
}

// Enough lines to leave the branch predictor nothing to learn, few enough to
// stay in the cache, as the lines of a conversion's current batch do.
const std::vector<std::string_view>& WaypointLines()
{
    static const std::string text = MakeWaypointText(10'000);
    static const std::vector<std::string_view> lines = [] {
        std::vector<std::string_view> result;
        std::string_view rest(text);
        for (std::size_t end = rest.find("\r\n"); end != npos; end = rest.find("\r\n")) {
            result.push_back(rest.substr(0, end));
            rest.remove_prefix(end + 2);
        }
        result.erase(result.begin()); // the header
        return result;
    }();
    return lines;
}

std::size_t Within(std::size_t found, std::size_t end)
{
    return found < end ? found : npos;
}

// The searches of one route line: both tabs, each column's comma or else its
// point searched from the column's start over the rest of the line, and the
// comma that KommaZuPunkt turns in each cut column.
template <typename Search>
std::size_t RouteLineSearches(std::string_view line)
{
    const std::size_t tab = Search::Find(line, 0, '\t');
    const std::size_t latEnd = tab == npos ? line.size() : tab;
    const std::size_t lonBegin = tab == npos ? line.size() : tab + 1;
    const std::size_t next = Search::Find(line, lonBegin, '\t');
    const std::size_t lonEnd = next == npos ? line.size() : next;
    auto cut = [&](std::size_t begin, std::size_t end) {
        std::size_t separator = Within(Search::Find(line, begin, ','), end);
        if (separator == npos)
            separator = Within(Search::Find(line, begin, '.'), end);
        const std::size_t cutEnd = separator == npos ? end : std::min(end, separator + 6);
        return Search::Find(line.substr(begin, cutEnd - begin), 0, ',');
    };
    return cut(lonBegin, lonEnd) + cut(0, latEnd);
}

// The route line uses std::string_view::find.
template <typename Search>
void BM_RouteLineSearches(benchmark::State& state)
{
    const std::vector<std::string_view>& lines = WaypointLines();
    std::size_t bytes = 0;
    for (const std::string_view line : lines)
        bytes += line.size();
    for (auto _ : state) {
        for (const std::string_view line : lines)
            benchmark::DoNotOptimize(RouteLineSearches<Search>(line));
    }
    state.counters["per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations() * lines.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RouteLineSearches<WordAtATime>);
BENCHMARK(BM_RouteLineSearches<Memchr>);
BENCHMARK(BM_RouteLineSearches<StringViewFind>);
BENCHMARK(BM_RouteLineSearches<ByteLoop>);

// A million lines, as the benchmark of the conversion uses.
const std::string& WholeList()
{
    static const std::string text = MakeWaypointText(1'000'000);
    return text;
}

void BM_IsNormalised(benchmark::State& state, bool (*isNormalised)(std::string_view))
{
    const std::string& text = WholeList();
    for (auto _ : state)
        benchmark::DoNotOptimize(isNormalised(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// The library's is the one with memchr.
BENCHMARK_CAPTURE(BM_IsNormalised, WordAtATime, &words::IsNormalised)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IsNormalised, Memchr, &kerbo::IsNormalised)->Unit(benchmark::kMillisecond);

// The same list with bare LF breaks, made CR LF.
const std::string& WholeListWithLf()
{
    static const std::string text = [] {
        std::string lf = WholeList();
        std::erase(lf, '\r');
        return lf;
    }();
    return text;
}

void BM_NormaliseLineBreaks(benchmark::State& state, std::string (*normalise)(std::string_view))
{
    const std::string& text = WholeListWithLf();
    std::string normalised = normalise(text); // first touch of fresh memory is not the search's cost
    for (auto _ : state) {
        normalised = normalise(text);
        benchmark::DoNotOptimize(normalised.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// The library's is the one eight bytes at a time.
BENCHMARK_CAPTURE(BM_NormaliseLineBreaks, WordAtATime, &kerbo::NormaliseLineBreaks)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NormaliseLineBreaks, Memchr, &by_memchr::NormaliseLineBreaks)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
