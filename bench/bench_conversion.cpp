// The line model and the conversion over a list of a million waypoints.
// Throughput is counted in bytes of waypoint text. Each benchmark touches its
// memory once before timing: on some virtual machines a first touch of fresh
// pages costs more than the work itself, and that is the system's cost.
// Convert makes its route text in fresh memory each time, as the window
// does; the program links the window's huge-page operator new
// (memory/HugePages.cpp), so that it pays what the window pays.

#include "conversion/BufferLineList.h"
#include "conversion/Convert.h"
#include "conversion/RouteStream.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

constexpr std::size_t kWaypoints = 1'000'000;

// Coordinates with three to eight decimals, as lists copied from tables hold.
std::string MakeWaypointList(std::size_t lines)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> decimals(3, 8);
    std::uniform_int_distribution<int> digit(0, 9);
    auto value = [&](int whole) {
        std::string v = std::to_string(whole) + ",";
        for (int i = decimals(random); i > 0; --i)
            v.push_back(static_cast<char>('0' + digit(random)));
        return v;
    };
    std::string text = "Breite\tL\xE4nge\r\n";
    for (std::size_t i = 0; i < lines; ++i)
        text += value(47 + static_cast<int>(i % 8)) + "\t" + value(6 + static_cast<int>(i % 9)) + "\r\n";
    return text;
}

const std::string& WaypointText()
{
    static const std::string text = MakeWaypointList(kWaypoints);
    return text;
}

// Lists with bare LF breaks take the normalising path.
const std::string& WaypointTextWithLf()
{
    static const std::string text = [] {
        std::string lf = WaypointText();
        std::erase(lf, '\r');
        return lf;
    }();
    return text;
}

void BM_SetText(benchmark::State& state, const std::string& (*makeText)())
{
    const std::string& text = makeText();
    kerbo::BufferLineList list;
    list.SetText(text); // first touch of fresh memory is not the list's cost
    for (auto _ : state) {
        list.Clear(); // as the window does before loading
        list.SetText(text);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_SetText, CrLf, &WaypointText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetText, LfOnly, &WaypointTextWithLf)->Unit(benchmark::kMillisecond);

// With a change handler that asks for Count after each change, as the main
// window's does.
void BM_Convert(benchmark::State& state)
{
    const std::string& text = WaypointText();
    kerbo::BufferLineList in;
    in.SetText(text);
    kerbo::BufferLineList out;
    bool canSave = false;
    out.SetOnChange([&] { canSave = out.Count() > 0; });
    kerbo::Convert(in, out); // first touch of fresh memory is not the conversion's cost
    for (auto _ : state) {
        benchmark::DoNotOptimize(kerbo::Convert(in, out));
        benchmark::DoNotOptimize(canSave);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond);

// The streaming conversion of kerbo-rte without its files: the list in blocks
// of the size kerbo-rte reads, the route text taken after each block.
void BM_RouteStream(benchmark::State& state)
{
    const std::string& text = WaypointText();
    const std::size_t blockSize = static_cast<std::size_t>(state.range(0));
    std::size_t routeBytes = 0;
    for (auto _ : state) {
        kerbo::RouteStream stream;
        for (std::size_t at = 0; at < text.size(); at += blockSize) {
            stream.Feed(std::string_view(text).substr(at, blockSize));
            routeBytes += stream.Routes().size();
            stream.ClearRoutes();
        }
        stream.End();
        benchmark::DoNotOptimize(routeBytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RouteStream)->Arg(128 << 10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
