// Firing timers and asking for the time to the next one, with a clock that
// the benchmark sets. Half the timers are counted and half repeating, each
// with an action that bumps a counter.
#include "DiscardedOutput.h"

#include <gui/Application.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <numeric>
#include <random>
#include <vector>

namespace mox::GUI::Bench {
namespace {

class TimedApplication {
public:
    TimedApplication()
    {
        App.SetTimeSource([this] { return Now; });
    }

    // Adds a counted or repeating timer, alternately, due first after delay
    // seconds and then every period seconds.
    void Add(float period, float delay)
    {
        if (Added % 2 == 0) {
            App.AddNumberedTimer([this] { ++Runs; }, period, UINT_MAX, delay);
        } else {
            App.AddRecursiveTimer([this] { ++Runs; }, period, delay);
        }
        ++Added;
    }

    Application App;
    clock_t Now = 0;
    std::int64_t Runs = 0;
    std::int64_t Added = 0;
};

void Report(benchmark::State& state, std::int64_t timers)
{
    state.counters["per_timer"] = PerItem(static_cast<double>(timers));
    state.SetComplexityN(timers);
}

// Every timer is due in a minute: each call scans the lists and runs nothing.
void FireTimersNoneDue(benchmark::State& state)
{
    TimedApplication timed;
    const std::int64_t count = state.range(0);
    for (std::int64_t timer = 0; timer < count; ++timer) {
        timed.Add(1, 60);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(timed.App.FireTimers());
    }
    Report(state, count);
}

// Every timer has a period of 1 ms and the clock moves 1 ms per call, so
// every call runs them all, and they are all due at the same time.
void FireTimersAllDue(benchmark::State& state)
{
    TimedApplication timed;
    const std::int64_t count = state.range(0);
    for (std::int64_t timer = 0; timer < count; ++timer) {
        timed.Add(0.001f, 0);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(timed.App.FireTimers());
        ++timed.Now;
    }
    Report(state, count);
    benchmark::DoNotOptimize(timed.Runs);
}

// Periods of one second at phases spread over the second in random order, and
// a clock that moves one second per call: every call runs them all, and
// first sorts them by due time.
void FireTimersAllDueSpread(benchmark::State& state)
{
    TimedApplication timed;
    const std::int64_t count = state.range(0);
    std::vector<int> phases(static_cast<std::size_t>(count));
    std::iota(phases.begin(), phases.end(), 0);
    std::shuffle(phases.begin(), phases.end(), std::mt19937(14));
    for (const int phase : phases) {
        timed.Add(1, static_cast<float>(phase % 1000) / 1000);
    }
    timed.Now = 999;
    for (auto _ : state) {
        benchmark::DoNotOptimize(timed.App.FireTimers());
        timed.Now += 1000;
    }
    Report(state, count);
    benchmark::DoNotOptimize(timed.Runs);
}

void TimeToNextTimer(benchmark::State& state)
{
    TimedApplication timed;
    const std::int64_t count = state.range(0);
    for (std::int64_t timer = 0; timer < count; ++timer) {
        timed.Add(1, 60);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(timed.App.TimeToNextTimer());
    }
    Report(state, count);
}

BENCHMARK(FireTimersNoneDue)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(FireTimersAllDue)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(FireTimersAllDueSpread)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oNLogN);
BENCHMARK(TimeToNextTimer)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace mox::GUI::Bench
