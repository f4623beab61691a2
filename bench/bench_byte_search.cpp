// The byte searches the conversion makes, each done three ways: eight bytes
// at a time (kerbo::bytes), std::memchr and std::string_view::find, and a
// plain byte loop for scale. Two cases: the short waypoint lines a route line
// is cut from (tab, comma, point, as the route line searches them), and whole
// lists searched for their line breaks and NULs.

#include "conversion/ByteSearch.h"
#include "conversion/LineBreaks.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t npos = std::string_view::npos;

struct WordAtATime {
    static std::size_t Find(std::string_view text, std::size_t from, char byte)
    {
        return kerbo::bytes::Find(text, from, byte);
    }
};

struct Memchr {
    static std::size_t Find(std::string_view text, std::size_t from, char byte)
    {
        if (from >= text.size())
            return npos;
        const void* found = std::memchr(text.data() + from, byte, text.size() - from);
        return found == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    }
};

struct StringViewFind {
    static std::size_t Find(std::string_view text, std::size_t from, char byte) { return text.find(byte, from); }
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
    state.counters["per_line"] = benchmark::Counter(static_cast<double>(state.iterations() * lines.size()),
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

// The same question as kerbo::IsNormalised, asked with memchr: no NUL, and
// from one CR to the next nothing but bytes and a CR LF.
bool IsNormalisedByMemchr(std::string_view text)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    if (std::memchr(at, '\0', text.size()) != nullptr)
        return false;
    for (;;) {
        const char* cr = static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
        if (cr == nullptr)
            return std::memchr(at, '\n', static_cast<std::size_t>(end - at)) == nullptr;
        if (cr + 1 == end || cr[1] != '\n' || std::memchr(at, '\n', static_cast<std::size_t>(cr - at)) != nullptr)
            return false;
        at = cr + 2;
    }
}

void BM_IsNormalised(benchmark::State& state, bool (*isNormalised)(std::string_view))
{
    const std::string& text = WholeList();
    for (auto _ : state)
        benchmark::DoNotOptimize(isNormalised(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_IsNormalised, WordAtATime, &kerbo::IsNormalised)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IsNormalised, Memchr, &IsNormalisedByMemchr)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
