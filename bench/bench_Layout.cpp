// Applying a layout of N widgets in rows and columns nested ten to a level
// (a column of ten rows of ten columns ..., widgets at the bottom), against
// setting the same N rectangles with SetArea from a flat array: the part of
// the cost that is the layout's own.
#include "DiscardedOutput.h"
#include "SilencedTrace.h"

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/Layout.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace mox::GUI::Bench {
namespace {

constexpr int FanOut = 10;

// A widget that answers a fixed hint, as a label does from its shaped text.
class Fixed : public GraphicObject {
public:
    Fixed(mox::GUI::Application& app, const SizeHint& hint) : GraphicObject(app, Rectangle(0, 0, 0, 0), 0), Given(hint)
    {
    }

    SizeHint Hint() const override { return Given; }

private:
    SizeHint Given;
};

// The widgets and the nested layouts that place them, with the top one.
struct Tree {
    Application App;
    std::vector<std::unique_ptr<Fixed>> Widgets;
    std::vector<std::unique_ptr<BoxLayout>> Layouts;

    std::unique_ptr<BoxLayout> NewLayout(bool row)
    {
        return row ? std::unique_ptr<BoxLayout>(std::make_unique<Row>())
                   : std::unique_ptr<BoxLayout>(std::make_unique<Column>());
    }

    // Fills layout with count widgets, in nested layouts of FanOut members.
    void Fill(BoxLayout& layout, std::size_t count, bool row)
    {
        if (count <= FanOut) {
            constexpr float unbounded = std::numeric_limits<float>::infinity();
            for (std::size_t index = 0; index < count; ++index) {
                const auto width = static_cast<float>(20 + index % 7);
                const float maximum = index % 3 == 0 ? width * 2 : unbounded;
                Widgets.push_back(
                    std::make_unique<Fixed>(App, SizeHint{{width / 2, 8}, {width, 16}, {maximum, maximum}}));
                layout.Add(*Widgets.back(), static_cast<int>(index % 2));
            }
            return;
        }
        const std::size_t share = (count + FanOut - 1) / FanOut;
        for (std::size_t first = 0; first < count; first += share) {
            Layouts.push_back(NewLayout(!row));
            BoxLayout& nested = *Layouts.back();
            nested.SetSpacing(2);
            layout.Add(nested, 1);
            Fill(nested, std::min(share, count - first), !row);
        }
    }
};

// Two areas in turn, so that every application moves every widget.
Rectangle AreaOf(std::int64_t iteration)
{
    const auto side = static_cast<float>(4000 + iteration % 2);
    return {0, 0, side, side};
}

void ApplyNestedTree(benchmark::State& state, bool keepsHints)
{
    const SilencedTrace silence;
    const auto count = static_cast<std::size_t>(state.range(0));
    Tree tree;
    Column top;
    tree.Fill(top, count, false);
    top.SetKeepsHints(keepsHints);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        top.Apply(AreaOf(iteration++));
        benchmark::ClobberMemory();
    }
    state.counters["per_widget"] = PerItem(static_cast<double>(count));
}

void ApplyNested(benchmark::State& state)
{
    ApplyNestedTree(state, false);
}

// The same with the hints kept between Applies (Layout::SetKeepsHints).
void ApplyNestedKeepingHints(benchmark::State& state)
{
    ApplyNestedTree(state, true);
}

// The floor: the same widgets moved by SetArea to rectangles already known.
void SetAreaOnly(benchmark::State& state)
{
    const SilencedTrace silence;
    const auto count = static_cast<std::size_t>(state.range(0));
    Tree tree;
    Column top;
    tree.Fill(top, count, false);
    std::vector<Rectangle> areas[2];
    for (std::int64_t turn = 0; turn < 2; ++turn) {
        top.Apply(AreaOf(turn));
        for (const std::unique_ptr<Fixed>& widget : tree.Widgets) {
            areas[turn].push_back(widget->Area());
        }
    }
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const std::vector<Rectangle>& turn = areas[iteration++ % 2];
        for (std::size_t index = 0; index < count; ++index) {
            tree.Widgets[index]->SetArea(turn[index]);
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_widget"] = PerItem(static_cast<double>(count));
}

// A resize of a row, a column or a 100 x 100 grid of range(1) widgets, each
// with the hint of a label, measuring the hints at every Apply or keeping
// them (range(2)): the figures that bench/peers/QtLayouts.cpp gives for
// Qt's QHBoxLayout, QVBoxLayout and QGridLayout, which keep them.
void ApplyFlat(benchmark::State& state)
{
    const SilencedTrace silence;
    const auto shape = state.range(0);
    const auto count = static_cast<int>(state.range(1));
    const bool keeps = state.range(2) != 0;
    Application app;
    std::vector<std::unique_ptr<Fixed>> widgets;
    Row row;
    Column column;
    Grid grid;
    const auto columns = static_cast<int>(std::lround(std::sqrt(count)));
    for (int index = 0; index < count; ++index) {
        widgets.push_back(std::make_unique<Fixed>(app, SizeHint{{10, 8}, {20, 16}, {1000, 1000}}));
        Fixed& widget = *widgets.back();
        shape == 0       ? row.Add(widget)
            : shape == 1 ? column.Add(widget)
                         : grid.Add(widget, index / columns, index % columns);
    }
    Layout& layout = shape == 0 ? static_cast<Layout&>(row) : shape == 1 ? static_cast<Layout&>(column) : grid;
    layout.SetKeepsHints(keeps);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const auto extent = static_cast<float>(std::int64_t{count} * 25 + iteration++ % 2);
        layout.Apply({0, 0, shape == 1 ? 800 : extent, shape == 0 ? 600 : extent});
        benchmark::ClobberMemory();
    }
    state.counters["per_widget"] = PerItem(static_cast<double>(count));
}

// Destroying every widget of a row, in the order they were added and in the
// reverse: each leaves the row, which finds its entry next to the last one.
void DestroyMembers(benchmark::State& state)
{
    const SilencedTrace silence;
    const auto count = static_cast<std::size_t>(state.range(0));
    const bool reverse = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Application app;
        Row row;
        std::vector<std::unique_ptr<Fixed>> widgets;
        for (std::size_t index = 0; index < count; ++index) {
            widgets.push_back(std::make_unique<Fixed>(app, SizeHint{}));
            row.Add(*widgets.back());
        }
        state.ResumeTiming();
        for (std::size_t index = 0; index < count; ++index) {
            widgets[reverse ? count - 1 - index : index].reset();
        }
        state.PauseTiming();
        widgets.clear();
        state.ResumeTiming();
    }
    state.counters["per_widget"] = PerItem(static_cast<double>(count));
}

BENCHMARK(ApplyNested)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ApplyNestedKeepingHints)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ApplyFlat)
    ->ArgNames({"shape", "widgets", "keeps"})
    ->ArgsProduct({{0, 1, 2}, {10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SetAreaOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DestroyMembers)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"", "reverse"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mox::GUI::Bench
