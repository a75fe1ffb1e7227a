// Building objects on one application. Registration walks the registry from
// the front to the first entry whose plane is not larger: an object on the
// plane of all the others stops at once, one on a lower plane than all of
// them walks to the end, so that building n of those is quadratic.
#include "DiscardedOutput.h"

#include <gui/Application.h>
#include <gui/Button.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace mox::GUI::Bench {
namespace {

template <class PlaneOf>
void Build(benchmark::State& state, PlaneOf planeOf)
{
    const DiscardedOutput discard;
    const std::int64_t count = state.range(0);
    std::vector<std::unique_ptr<Button>> buttons;
    buttons.reserve(static_cast<std::size_t>(count));
    for (auto _ : state) {
        Application app;
        for (std::int64_t index = 0; index < count; ++index) {
            buttons.push_back(
                std::make_unique<Button>(app, Implementation::Rectangle<float>(0, 0, 1, 1), planeOf(count, index)));
        }
        state.PauseTiming();
        buttons.clear();
        state.ResumeTiming();
    }
    state.counters["per_object"] = PerItem(static_cast<double>(count));
    state.SetComplexityN(count);
}

void RegisterOnOnePlane(benchmark::State& state)
{
    Build(state, [](std::int64_t, std::int64_t) { return 0u; });
}

void RegisterOnDescendingPlanes(benchmark::State& state)
{
    Build(state, [](std::int64_t count, std::int64_t index) { return static_cast<unsigned>(count - index); });
}

BENCHMARK(RegisterOnOnePlane)->Arg(64)->Arg(1024)->Arg(16384)->Complexity(benchmark::oN);
BENCHMARK(RegisterOnDescendingPlanes)->Arg(64)->Arg(1024)->Arg(16384)->Complexity(benchmark::oNSquared);

}  // namespace
}  // namespace mox::GUI::Bench
