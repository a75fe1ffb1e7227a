// Hit testing and pointer delivery over many buttons, against a hand-written
// loop that makes the same containment tests over a flat array of
// rectangles. The point lies in the button that a pass draws first, so that
// every hit test looks at every object before it finds that one.
#include "DiscardedOutput.h"
#include "SilencedTrace.h"

#include <gui/Application.h>
#include <gui/Button.h>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace mox::GUI::Bench {
namespace {

using Rect = Implementation::Rectangle<float>;

// The objects tile a grid of unit cells, 1024 to a row: the object built
// index-th has a cell of its own.
constexpr std::int64_t RowLength = 1024;

Rect CellOf(std::int64_t index)
{
    const std::int64_t row = index / RowLength;
    const auto left = static_cast<float>(index % RowLength);
    const auto top = static_cast<float>(row);
    return {left, top, left + 1, top + 1};
}

// The range(0) buttons on one application. With range(1) set they form a
// tree, one top-level root and every object with up to eight children
// filled breadth first, and the root is drawn first; otherwise they are all
// top-level on one plane, and the newest is drawn first.
class Scene {
public:
    explicit Scene(const benchmark::State& state) : Count(state.range(0))
    {
        const bool tree = state.range(1) != 0;
        for (std::int64_t index = 0; index < Count; ++index) {
            Buttons.push_back(tree && index > 0 ? std::make_unique<Button>(CellOf(index), 0, ParentOf(index))
                                                : std::make_unique<Button>(App, CellOf(index), 0));
        }
        DrawnFirst = tree ? 0 : Count - 1;
    }

    Application& Host() { return App; }
    Button& Target() { return *Buttons[static_cast<std::size_t>(DrawnFirst)]; }
    // The centre of the target's cell.
    float X() const { return CellOf(DrawnFirst).Left + 0.5F; }
    float Y() const { return CellOf(DrawnFirst).Top + 0.5F; }

private:
    Button& ParentOf(std::int64_t index) { return *Buttons[static_cast<std::size_t>((index - 1) / 8)]; }

    const SilencedTrace Silence;
    const std::int64_t Count;
    Application App;
    std::vector<std::unique_ptr<Button>> Buttons;
    std::int64_t DrawnFirst = 0;
};

void ObjectAt(benchmark::State& state)
{
    Scene scene(state);
    const Application& app = scene.Host();
    if (app.ObjectAt(scene.X(), scene.Y()) != &scene.Target()) {
        state.SkipWithError("the hit test missed its target");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(app.ObjectAt(scene.X(), scene.Y()));
    }
    state.counters["per_object"] = PerItem(static_cast<double>(state.range(0)));
}

// A click on the target, which counts it: a press, a move inside the button
// and a release there. The press and the release each make one hit test;
// the move goes to the button that grabbed the pointer.
void PressMoveRelease(benchmark::State& state)
{
    Scene scene(state);
    Application& app = scene.Host();
    int clicks = 0;
    scene.Target().Connect("Clicked", [&clicks](void*) { ++clicks; });
    const float x = scene.X();
    const float y = scene.Y();
    for (auto _ : state) {
        app.PointerPressed(x, y, PointerButtons::Left);
        app.PointerMoved(x + 0.25F, y);
        app.PointerReleased(x + 0.25F, y, PointerButtons::Left);
    }
    if (clicks != static_cast<int>(state.iterations())) {
        state.SkipWithError("a press, move and release did not click the target");
    }
    state.counters["per_object"] = PerItem(static_cast<double>(state.range(0)));
}

// The pointer going back and forth between the target and the cell beside
// it: every move is a hit test and a change of hover, a leave and an enter.
void PointerMoveWithHover(benchmark::State& state)
{
    Scene scene(state);
    Application& app = scene.Host();
    const float x = scene.X();
    const float y = scene.Y();
    app.PointerMoved(x, y);
    bool onTarget = true;
    for (auto _ : state) {
        onTarget = !onTarget;
        app.PointerMoved(onTarget ? x : x + 1, y);
    }
    if (app.Hovered() != (onTarget ? &scene.Target() : app.ObjectAt(x + 1, y))) {
        state.SkipWithError("the moves did not hover the objects under the pointer");
    }
}

// The areas in drawing order, the target's first.
std::vector<Rect> FlatAreas(std::int64_t count)
{
    std::vector<Rect> areas;
    for (std::int64_t index = count - 1; index >= 0; --index) {
        areas.push_back(CellOf(index));
    }
    return areas;
}

// The last area, in drawing order, that holds the point, or -1: the
// containment tests of ObjectAt, back to front. Not inlined, so that an
// instruction count per call can be read off it.
[[gnu::noinline]] std::ptrdiff_t BaselineHitTest(const std::vector<Rect>& areas, float x, float y)
{
    for (auto index = static_cast<std::ptrdiff_t>(areas.size()) - 1; index >= 0; --index) {
        const Rect& area = areas[static_cast<std::size_t>(index)];
        if (area.Left <= x && x < area.Right && area.Top <= y && y < area.Bottom) {
            return index;
        }
    }
    return -1;
}

void BaselineObjectAt(benchmark::State& state)
{
    const std::vector<Rect> areas = FlatAreas(state.range(0));
    const Rect target = CellOf(state.range(0) - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BaselineHitTest(areas, target.Left + 0.5F, target.Top + 0.5F));
    }
    state.counters["per_object"] = PerItem(static_cast<double>(state.range(0)));
}

// The hit tests of a click, press and release, with the one test of the move.
void BaselinePressMoveRelease(benchmark::State& state)
{
    const std::vector<Rect> areas = FlatAreas(state.range(0));
    const Rect target = CellOf(state.range(0) - 1);
    const float x = target.Left + 0.5F;
    const float y = target.Top + 0.5F;
    for (auto _ : state) {
        const std::ptrdiff_t pressed = BaselineHitTest(areas, x, y);
        const Rect& area = areas[static_cast<std::size_t>(pressed)];
        benchmark::DoNotOptimize(area.Left <= x + 0.25F && x + 0.25F < area.Right);
        benchmark::DoNotOptimize(BaselineHitTest(areas, x + 0.25F, y));
    }
    state.counters["per_object"] = PerItem(static_cast<double>(state.range(0)));
}

// A chain of range(0) objects, each the child of the one before, with the
// focus on the deepest, a button; none handles the events below.
class Chain {
public:
    explicit Chain(const benchmark::State& state)
    {
        Objects.push_back(std::make_unique<GraphicObject>(App, Rect(0, 0, 10, 10), 0));
        for (std::int64_t level = 2; level < state.range(0); ++level) {
            Objects.push_back(std::make_unique<GraphicObject>(Rect(0, 0, 10, 10), 0, *Objects.back()));
        }
        Objects.push_back(std::make_unique<Button>(Rect(0, 0, 10, 10), 0, *Objects.back()));
        App.SetFocus(Objects.back().get());
    }

    Application& Host() { return App; }

private:
    const SilencedTrace Silence;
    Application App;
    std::vector<std::unique_ptr<GraphicObject>> Objects;
};

// A key that no object handles, offered to the deepest object and then to
// each of its parents: linear in the depth.
void KeyThroughParents(benchmark::State& state)
{
    Chain chain(state);
    Application& app = chain.Host();
    for (auto _ : state) {
        benchmark::DoNotOptimize(app.KeyPressed('A', 0));
    }
    state.SetComplexityN(state.range(0));
}

// A move that no object handles, through every parent, and the hover chain
// left and entered again: linear in the depth.
void MoveThroughParents(benchmark::State& state)
{
    Chain chain(state);
    Application& app = chain.Host();
    for (auto _ : state) {
        benchmark::DoNotOptimize(app.PointerMoved(5, 5));
        benchmark::DoNotOptimize(app.PointerMoved(50, 50));
    }
    state.SetComplexityN(state.range(0));
}

void DepthSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("depth")->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);
}

void InputSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"objects", "tree"})->ArgsProduct({{10, 1000, 100000}, {0, 1}});
}

void BaselineSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("objects")->Arg(10)->Arg(1000)->Arg(100000);
}

BENCHMARK(BaselineObjectAt)->Apply(BaselineSizes);
BENCHMARK(ObjectAt)->Apply(InputSizes);
BENCHMARK(BaselinePressMoveRelease)->Apply(BaselineSizes);
BENCHMARK(PressMoveRelease)->Apply(InputSizes);
BENCHMARK(PointerMoveWithHover)->Apply(InputSizes);
BENCHMARK(KeyThroughParents)->Apply(DepthSizes);
BENCHMARK(MoveThroughParents)->Apply(DepthSizes);

}  // namespace
}  // namespace mox::GUI::Bench
