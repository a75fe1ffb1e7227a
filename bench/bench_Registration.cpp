// Building objects on one application, with the trace silenced, in four
// orders of planes: one plane for all, each plane higher than all before,
// each lower than all before, and planes drawn at random. A new entry goes
// before the first entry of the highest plane not above its own, found
// through the index of the planes present.
#include "DiscardedOutput.h"
#include "SilencedTrace.h"

#include <gui/Application.h>
#include <gui/Button.h>

#include <support/FailingAllocator.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace mox::GUI::Bench {
namespace {

using Planes = std::vector<unsigned>;

// Times building one button per plane of planes on a new application, the
// button's own allocation included, and counts the heap bytes requested.
void Build(benchmark::State& state, const Planes& planes)
{
    const SilencedTrace silence;
    const auto count = static_cast<double>(planes.size());
    std::vector<std::unique_ptr<Button>> buttons;
    buttons.reserve(planes.size());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = Testing::RequestedBytes();
        {
            Application app;
            for (const unsigned plane : planes) {
                buttons.push_back(std::make_unique<Button>(app, Implementation::Rectangle<float>(0, 0, 1, 1), plane));
            }
            bytes += Testing::RequestedBytes() - before;
            state.PauseTiming();
            buttons.clear();
        }
        state.ResumeTiming();
    }
    state.counters["per_object"] = PerItem(count);
    state.counters["heap_bytes"] =
        benchmark::Counter(static_cast<double>(bytes) / count, benchmark::Counter::kAvgIterations);
}

template <class PlaneOf>
Planes PlanesOf(const benchmark::State& state, PlaneOf planeOf)
{
    const auto count = static_cast<unsigned>(state.range(0));
    Planes planes(count);
    for (unsigned index = 0; index < count; ++index) {
        planes[index] = planeOf(count, index);
    }
    return planes;
}

void RegisterOnOnePlane(benchmark::State& state)
{
    Build(state, PlanesOf(state, [](unsigned, unsigned) { return 0u; }));
}

void RegisterOnAscendingPlanes(benchmark::State& state)
{
    Build(state, PlanesOf(state, [](unsigned, unsigned index) { return index; }));
}

void RegisterOnDescendingPlanes(benchmark::State& state)
{
    Build(state, PlanesOf(state, [](unsigned count, unsigned index) { return count - index; }));
}

// Planes drawn evenly from [0, count), the same on every run: about 63 % of
// them are distinct.
void RegisterOnRandomPlanes(benchmark::State& state)
{
    std::mt19937 generator(11);
    std::uniform_int_distribution<unsigned> plane(0, static_cast<unsigned>(state.range(0)) - 1);
    Build(state, PlanesOf(state, [&](unsigned, unsigned) { return plane(generator); }));
}

void RegistrationSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("objects")->Arg(1000)->Arg(10000)->Arg(100000);
}

BENCHMARK(RegisterOnOnePlane)->Apply(RegistrationSizes);
BENCHMARK(RegisterOnAscendingPlanes)->Apply(RegistrationSizes);
BENCHMARK(RegisterOnDescendingPlanes)->Apply(RegistrationSizes);
BENCHMARK(RegisterOnRandomPlanes)->Apply(RegistrationSizes);

}  // namespace
}  // namespace mox::GUI::Bench
