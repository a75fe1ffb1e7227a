// Callbacks and emits. Every callback does the same work: it calls
// Counter::Add(1, 2) on one object. The peers are libsigc++ and Boost.Signals2.
#include <gui/Emittable.h>
#include <gui/Event.h>
#include <gui/MemberFunctions.h>

#include "DiscardedOutput.h"

#include <benchmark/benchmark.h>
#include <boost/signals2/signal.hpp>
#include <sigc++/sigc++.h>

#include <functional>
#include <string>

namespace mox::GUI::Bench {
namespace {

class Counter {
public:
    int Add(int a, int b)
    {
        Total += a + b;
        return Total;
    }

    int Total = 0;
};

using AddCall = MemberFunction1<Counter, int, int, int>;

// The callback keeps the counter's address, so the counter must outlive it. It has 1 and 2 bound
// in, so each call raises Total by 3.
std::function<void(void*)> MakeAddCallback(Counter& counter)
{
    return Event<>::MakeCallback(AddCall(&counter, &Counter::Add), 1, 2);
}

void CallbackWithNullPointer(benchmark::State& state)
{
    Counter counter;
    const auto callback = MakeAddCallback(counter);
    for (auto _ : state) {
        // The callback takes a void*, and here it gets no event at all; CallbackWithEvent passes a
        // real one for comparison.
        callback(nullptr);
    }
    // Making Total observable keeps the compiler from dropping the additions as dead work.
    benchmark::DoNotOptimize(counter.Total);
}

void CallbackWithEvent(benchmark::State& state)
{
    Counter counter;
    const auto callback = MakeAddCallback(counter);
    // Built once before the loop, so that constructing the event is not timed.
    Event<> event;
    for (auto _ : state) {
        callback(&event);
    }
    benchmark::DoNotOptimize(counter.Total);
}

// The floor for the two above: a std::function over a lambda, with no pointer argument and no
// binding layer.
void PlainStdFunction(benchmark::State& state)
{
    Counter counter;
    const std::function<void()> callback = [&counter] { counter.Add(1, 2); };
    for (auto _ : state) {
        callback();
    }
    benchmark::DoNotOptimize(counter.Total);
}

// Each emit goes through a function that is not inlined, so that an
// instruction count per emit can be read off it (bench/instructions.sh).
[[gnu::noinline]] void EmitOnce(const Emittable<int>& signals, const std::string& name)
{
    signals.Emit(name);
}

[[gnu::noinline]] void EmitOnce(sigc::signal<void()>& signal)
{
    signal.emit();
}

[[gnu::noinline]] void EmitOnce(boost::signals2::signal<void()>& signal)
{
    signal();
}

void EmitMox(benchmark::State& state)
{
    Counter counter;
    Emittable<int> signals;
    // Connecting happens before the timed loop, so only the emits are measured.
    for (std::int64_t callback = 0; callback < state.range(0); ++callback) {
        signals.Connect("click", MakeAddCallback(counter));
    }
    // A ready string, since passing the literal would build a std::string on every emit.
    const std::string name = "click";
    for (auto _ : state) {
        EmitOnce(signals, name);
    }
    benchmark::DoNotOptimize(counter.Total);
    state.counters["per_callback"] = PerItem(static_cast<double>(state.range(0)));
}

void EmitSigc(benchmark::State& state)
{
    Counter counter;
    sigc::signal<void()> signal;
    for (std::int64_t callback = 0; callback < state.range(0); ++callback) {
        // bind supplies the trailing arguments 1 and 2, and hide_return drops the int so that the
        // slot fits void(). With 8 slots, one emit adds 24 to Total.
        signal.connect(sigc::hide_return(sigc::bind(sigc::mem_fun(counter, &Counter::Add), 1, 2)));
    }
    for (auto _ : state) {
        EmitOnce(signal);
    }
    benchmark::DoNotOptimize(counter.Total);
    state.counters["per_callback"] = PerItem(static_cast<double>(state.range(0)));
}

void EmitBoostSignals2(benchmark::State& state)
{
    Counter counter;
    boost::signals2::signal<void()> signal;
    for (std::int64_t callback = 0; callback < state.range(0); ++callback) {
        // The lambda discards the result of Add, which does here what hide_return does for
        // libsigc++.
        signal.connect([&counter] { counter.Add(1, 2); });
    }
    for (auto _ : state) {
        EmitOnce(signal);
    }
    benchmark::DoNotOptimize(counter.Total);
    state.counters["per_callback"] = PerItem(static_cast<double>(state.range(0)));
}

BENCHMARK(CallbackWithNullPointer);
BENCHMARK(CallbackWithEvent);
BENCHMARK(PlainStdFunction);
// The three sizes, the same for each library, let the fixed cost of an emit be told apart from the
// cost that grows with the callbacks.
BENCHMARK(EmitMox)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(EmitSigc)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(EmitBoostSignals2)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
}  // namespace mox::GUI::Bench
