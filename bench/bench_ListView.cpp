// A list view over N rows of a string list: building it and drawing its
// first frame, the heap it asks for, a wheel notch and the frame that
// follows against a frame of the same rows in view with nothing moved, and
// selecting all rows and paging down. The model is built before anything is
// timed or counted: the figures are the view's own. With gl set, frames are
// drawn into a real llvmpipe context; otherwise no context is current and
// the OpenGL calls end in the dispatch layer's no-op stubs.
#include "SilencedTrace.h"

#include <gui/Application.h>
#include <gui/FilterListModel.h>
#include <gui/ListView.h>
#include <gui/StringListModel.h>

#include <offscreen/OffscreenContext.h>
#include <support/FailingAllocator.h>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mox::GUI::Bench {
namespace {

// The list's size: 22 rows of the light theme in view.
const Rectangle ListArea{0, 0, 300, 486};

std::unique_ptr<offscreen::Context> ContextIf(bool gl)
{
    return gl ? std::make_unique<offscreen::Context>(320, 500) : nullptr;
}

// One string list of each size, built once for the whole run.
StringListModel& RowsOf(std::int64_t count)
{
    static std::vector<std::pair<std::int64_t, std::unique_ptr<StringListModel>>> made;
    for (const auto& [rows, model] : made) {
        if (rows == count) {
            return *model;
        }
    }
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (std::int64_t row = 0; row < count; ++row) {
        rows.push_back("Row " + std::to_string(row + 1));
    }
    made.emplace_back(count, std::make_unique<StringListModel>(std::move(rows)));
    return *made.back().second;
}

// What each iteration does, out of line, so that bench/instructions.sh
// counts it apart from what a benchmark builds before its loop.
[[gnu::noinline]] void BuildAndDraw(Application& app, StringListModel& model)
{
    ListView list(app, ListArea, 0, model);
    app.DrawGUI();
}

[[gnu::noinline]] void NotchAndDraw(Application& app, float notch)
{
    app.PointerScrolled(0, notch);
    app.DrawGUI();
}

[[gnu::noinline]] void RedrawTheRowsInView(Application& app)
{
    app.RequestRedraw();
    app.DrawGUI();
}

// fresh:1 builds a new application each time too, whose first frame
// rasterises the glyphs the rows show, as a program's first frame does.
void ListBuiltAndFirstFrame(benchmark::State& state)
{
    SilencedTrace silence;
    StringListModel& model = RowsOf(state.range(0));
    const auto context = ContextIf(state.range(1) != 0);
    const bool fresh = state.range(2) != 0;
    std::optional<Application> kept;
    kept.emplace();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = Testing::RequestedBytes();
        if (fresh) {
            kept.emplace();
        }
        BuildAndDraw(*kept, model);
        bytes = Testing::RequestedBytes() - before;
    }
    if (context) {
        glFinish();
    }
    state.counters["heap_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ListBuiltAndFirstFrame)
    ->ArgNames({"rows", "gl", "fresh"})
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A notch of the wheel scrolls three rows, in sweeps of 40 notches down
// from the middle and 40 back up, so that every notch but the turns brings
// three rows into view that have no widget yet: they are bound, laid out
// and drawn for the first time.
void ListWheelNotchAndFrame(benchmark::State& state)
{
    SilencedTrace silence;
    StringListModel& model = RowsOf(state.range(0));
    const auto context = ContextIf(state.range(1) != 0);
    Application app;
    ListView list(app, ListArea, 0, model);
    list.ScrollToRow(model.RowCount() / 2);
    app.PointerMoved(100, 100);
    app.DrawGUI();
    constexpr int NotchesPerSweep = 40;
    float notch = -1;
    int notches = 0;
    for (auto _ : state) {
        NotchAndDraw(app, notch);
        if (++notches == NotchesPerSweep) {
            notches = 0;
            notch = -notch;
        }
    }
    if (context) {
        glFinish();
    }
}
BENCHMARK(ListWheelNotchAndFrame)
    ->ArgNames({"rows", "gl"})
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The same list's frame at the same rows with nothing moved: what drawing
// the rows in view costs.
void ListRowsInViewDrawn(benchmark::State& state)
{
    SilencedTrace silence;
    StringListModel& model = RowsOf(state.range(0));
    const auto context = ContextIf(state.range(1) != 0);
    Application app;
    ListView list(app, ListArea, 0, model);
    list.ScrollToRow(model.RowCount() / 2);
    app.DrawGUI();
    for (auto _ : state) {
        RedrawTheRowsInView(app);
    }
    if (context) {
        glFinish();
    }
}
BENCHMARK(ListRowsInViewDrawn)
    ->ArgNames({"rows", "gl"})
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Ctrl+A on a multiple-selection list of a million rows, then a click that
// selects one row again, so that every iteration selects them all.
void ListSelectAll(benchmark::State& state)
{
    SilencedTrace silence;
    StringListModel& model = RowsOf(state.range(0));
    Application app;
    ListView list(app, ListArea, 0, model);
    list.SetSelectionMode(SelectionMode::Multiple);
    app.SetFocus(&list);
    std::size_t selected = 0;
    for (auto _ : state) {
        app.KeyPressed(Keys::A, Modifiers::Control);
        state.PauseTiming();
        selected = list.Selection().Count();
        list.ClearSelection();
        state.ResumeTiming();
    }
    state.counters["selected"] = static_cast<double>(selected);
}
BENCHMARK(ListSelectAll)->ArgNames({"rows"})->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Page Down through a million rows, from the top again once at the end:
// each press moves the current row a page and binds a page of rows.
void ListPageDown(benchmark::State& state)
{
    SilencedTrace silence;
    StringListModel& model = RowsOf(state.range(0));
    Application app;
    ListView list(app, ListArea, 0, model);
    app.SetFocus(&list);
    list.SetCurrentRow(0);
    for (auto _ : state) {
        app.KeyPressed(Keys::PageDown, 0);
        if (list.CurrentRow() == std::optional<std::size_t>(model.RowCount() - 1)) {
            state.PauseTiming();
            list.SetCurrentRow(0);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(ListPageDown)->ArgNames({"rows"})->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Typing "9" into the filter of a million rows shown by a list, at once:
// every row is tested, and the list is told. The filter is cleared again
// between iterations, untimed.
void ListFilterTyped(benchmark::State& state)
{
    SilencedTrace silence;
    StringListModel& model = RowsOf(state.range(0));
    Application app;
    FilterListModel filtered(model);
    ListView list(app, ListArea, 0, filtered);
    std::size_t matching = 0;
    for (auto _ : state) {
        filtered.SetFilter("9");
        state.PauseTiming();
        matching = filtered.RowCount();
        filtered.SetFilter("");
        state.ResumeTiming();
    }
    state.counters["matching"] = static_cast<double>(matching);
}
BENCHMARK(ListFilterTyped)->ArgNames({"rows"})->Arg(1000000)->Unit(benchmark::kMillisecond);

// Typing a second "9": only the rows that held the first are tested.
void ListFilterNarrowed(benchmark::State& state)
{
    SilencedTrace silence;
    StringListModel& model = RowsOf(state.range(0));
    Application app;
    FilterListModel filtered(model);
    ListView list(app, ListArea, 0, filtered);
    for (auto _ : state) {
        state.PauseTiming();
        filtered.SetFilter("9");
        state.ResumeTiming();
        filtered.SetFilter("99");
    }
    state.counters["matching"] = static_cast<double>(filtered.RowCount());
}
BENCHMARK(ListFilterNarrowed)->ArgNames({"rows"})->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same filter in slices from the timers: one slice, the longest the
// host waits before it handles input and draws again.
void ListFilterSlice(benchmark::State& state)
{
    SilencedTrace silence;
    StringListModel& model = RowsOf(state.range(0));
    Application app;
    FilterListModel filtered(model);
    filtered.SetIncremental(&app);
    ListView list(app, ListArea, 0, filtered);
    std::size_t slices = 0;
    for (auto _ : state) {
        if (!filtered.IsFiltering()) {
            state.PauseTiming();
            filtered.SetFilter(filtered.Filter() == "9" ? "" : "9");
            state.ResumeTiming();
        }
        app.FireTimers();
        ++slices;
    }
    state.counters["slices"] = static_cast<double>(slices);
}
BENCHMARK(ListFilterSlice)->ArgNames({"rows"})->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mox::GUI::Bench
