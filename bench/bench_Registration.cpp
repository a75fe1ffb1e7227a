// Building objects on one application, with the trace silenced, in four
// orders of planes: one plane for all, each plane higher than all before,
// each lower than all before, and planes drawn at random, and destroying
// them. A new entry goes before the first entry of the highest plane not
// above its own, found through the index of the planes present.
#include "DiscardedOutput.h"
#include "SilencedTrace.h"

#include <gui/Application.h>
#include <gui/Button.h>

#include <support/FailingAllocator.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace mox::GUI::Bench {
namespace {

using Planes = std::vector<unsigned>;

// Keeps glibc from handing the freed heap back to the system after each
// repetition, for its lifetime: otherwise building 100,000 objects (80 MB)
// takes some 20,000 page faults each time, and 1,000 objects none, which
// would hide what registration itself costs as the scene grows. A running
// program that builds and destroys objects reuses its heap the same way.
class KeptHeap {
public:
    KeptHeap() { SetTrimThreshold(std::numeric_limits<int>::max()); }
    // glibc's default.
    ~KeptHeap() { SetTrimThreshold(128 * 1024); }
    KeptHeap(const KeptHeap&) = delete;
    KeptHeap& operator=(const KeptHeap&) = delete;

private:
    static void SetTrimThreshold([[maybe_unused]] int bytes)
    {
#ifdef __GLIBC__
        mallopt(M_TRIM_THRESHOLD, bytes);
#endif
    }
};

// Times building one button per plane of planes on a new application, the
// button's own allocation included, and counts the heap bytes requested.
// Destroying the buttons, in the order they were built, is timed apart:
// destroyed_per_object.
void Build(benchmark::State& state, const Planes& planes)
{
    const SilencedTrace silence;
    const KeptHeap heap;
    const auto count = static_cast<double>(planes.size());
    std::vector<std::unique_ptr<Button>> buttons;
    buttons.reserve(planes.size());
    std::size_t bytes = 0;
    std::chrono::steady_clock::duration destroying{};
    for (auto _ : state) {
        const std::size_t before = Testing::RequestedBytes();
        {
            Application app;
            for (const unsigned plane : planes) {
                buttons.push_back(std::make_unique<Button>(app, Implementation::Rectangle<float>(0, 0, 1, 1), plane));
            }
            bytes += Testing::RequestedBytes() - before;
            state.PauseTiming();
            const auto start = std::chrono::steady_clock::now();
            buttons.clear();
            destroying += std::chrono::steady_clock::now() - start;
        }
        state.ResumeTiming();
    }
    state.counters["per_object"] = PerItem(count);
    state.counters["heap_bytes"] =
        benchmark::Counter(static_cast<double>(bytes) / count, benchmark::Counter::kAvgIterations);
    const double destroyingNs = std::chrono::duration<double, std::nano>(destroying).count();
    state.counters["destroyed_per_object"] =
        benchmark::Counter(destroyingNs / count, benchmark::Counter::kAvgIterations);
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
