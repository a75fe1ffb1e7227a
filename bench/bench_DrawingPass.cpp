// One drawing pass over visible objects, against a hand-written loop that
// makes the same twelve OpenGL calls per object over a flat array, with no
// registry and no adapter: the limit. With the trace on, the loop writes the
// same trace bytes the same way; with the trace silenced, it writes nothing.
#include "DiscardedOutput.h"
#include "SilencedTrace.h"

#include <gui/Application.h>
#include <gui/Button.h>

#include <offscreen/OffscreenContext.h>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

namespace mox::GUI::Bench {
namespace {

using Rect = Implementation::Rectangle<float>;

// With range(1) set, the pass draws into a real llvmpipe context, as a
// host's would; otherwise no context is current and the OpenGL calls end in
// the dispatch layer's no-op stubs, which leaves the CPU cost of the pass.
std::unique_ptr<offscreen::Context> MaybeContext(const benchmark::State& state)
{
    return state.range(1) != 0 ? std::make_unique<offscreen::Context>(64, 64) : nullptr;
}

// With range(2) set, the trace is on and written to a buffer that drops its
// bytes; otherwise it is silenced.
class TraceSetting {
public:
    explicit TraceSetting(const benchmark::State& state)
    {
        if (IsTraced(state)) {
            Discard.emplace();
        } else {
            Silence.emplace();
        }
    }

    static bool IsTraced(const benchmark::State& state) { return state.range(2) != 0; }

private:
    std::optional<DiscardedOutput> Discard;
    std::optional<SilencedTrace> Silence;
};

Rect AreaOf(std::int64_t index)
{
    const auto offset = static_cast<float>(index % 32);
    return {offset, offset, offset + 16, offset + 16};
}

using Buttons = std::vector<std::unique_ptr<Button>>;

constexpr std::int64_t RowsInView = 20;

// Times passes over the range(0) buttons that build puts on an application.
template <class Build>
void MeasurePasses(benchmark::State& state, Build build)
{
    const auto context = MaybeContext(state);
    const TraceSetting trace(state);
    const std::int64_t count = state.range(0);
    Application app;
    Buttons buttons;
    build(app, buttons, count);
    // The first pass after objects came builds the drawing order, which the
    // timed passes reuse; made through DrawGUI, it does not count under
    // Wait either when bench/instructions.sh counts a pass.
    app.DrawGUI();
    for (auto _ : state) {
        app.Wait();
    }
    state.counters["per_object"] = PerItem(static_cast<double>(count));
}

void TopLevelPass(benchmark::State& state)
{
    MeasurePasses(state, [](Application& app, Buttons& buttons, std::int64_t count) {
        for (std::int64_t index = 0; index < count; ++index) {
            buttons.push_back(std::make_unique<Button>(app, AreaOf(index), static_cast<unsigned>(index % 4)));
        }
    });
}

// A tree: one top-level root, every object with up to eight children,
// filled breadth first.
void TreePass(benchmark::State& state)
{
    MeasurePasses(state, [](Application& app, Buttons& buttons, std::int64_t count) {
        buttons.push_back(std::make_unique<Button>(app, AreaOf(0), 0));
        for (std::int64_t index = 1; index < count; ++index) {
            Button& parent = *buttons[static_cast<std::size_t>((index - 1) / 8)];
            buttons.push_back(std::make_unique<Button>(AreaOf(index), static_cast<unsigned>(index % 4), parent));
        }
    });
}

// The same tree, its objects built depth first: each subtree lies together in
// memory, as when a host builds a window's widgets one panel at a time, so a
// pass jumps between pages once per subtree instead of every few objects.
void TreeBuiltDepthFirstPass(benchmark::State& state)
{
    MeasurePasses(state, [](Application& app, Buttons& buttons, std::int64_t count) {
        buttons.resize(static_cast<std::size_t>(count));
        std::vector<std::int64_t> pending{0};
        while (!pending.empty()) {
            const std::int64_t index = pending.back();
            pending.pop_back();
            auto& slot = buttons[static_cast<std::size_t>(index)];
            if (index == 0) {
                slot = std::make_unique<Button>(app, AreaOf(0), 0);
            } else {
                Button& parent = *buttons[static_cast<std::size_t>((index - 1) / 8)];
                slot = std::make_unique<Button>(AreaOf(index), static_cast<unsigned>(index % 4), parent);
            }
            for (std::int64_t child = std::min(8 * index + 8, count - 1); child > 8 * index; --child) {
                pending.push_back(child);
            }
        }
    });
}

struct BaselineObject {
    const char* Name;
    GLdouble Equations[4][4];
};

// Not inlined, so that an instruction count per call can be read off it.
template <bool Traced>
[[gnu::noinline]] void BaselineDraw(const std::vector<BaselineObject>& objects)
{
    for (const BaselineObject& object : objects) {
        if constexpr (Traced) {
            std::cout << "\nObjectTypeForEach=" << object.Name;
            std::cout << "\nCalling " << object.Name;
        }
        for (GLenum plane = 0; plane < 4; ++plane) {
            glEnable(GL_CLIP_PLANE0 + plane);
            glClipPlane(GL_CLIP_PLANE0 + plane, object.Equations[plane]);
        }
        if constexpr (Traced) {
            std::cout << "\nDerived Draw Called";
        }
        for (GLenum plane = 0; plane < 4; ++plane) {
            glDisable(GL_CLIP_PLANE0 + plane);
        }
    }
}

void BaselinePass(benchmark::State& state)
{
    const auto context = MaybeContext(state);
    const TraceSetting trace(state);
    const std::int64_t count = state.range(0);
    std::vector<BaselineObject> objects;
    for (std::int64_t index = 0; index < count; ++index) {
        const Rect r = AreaOf(index);
        objects.push_back({typeid(Button).name(),
                           {{1, 0, 0, -r.Left}, {-1, 0, 0, r.Right}, {0, 1, 0, -r.Top}, {0, -1, 0, r.Bottom}}});
    }
    const auto draw = TraceSetting::IsTraced(state) ? BaselineDraw<true> : BaselineDraw<false>;
    for (auto _ : state) {
        draw(objects);
    }
    state.counters["per_object"] = PerItem(static_cast<double>(count));
}

void PassSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"objects", "gl", "trace"})->ArgsProduct({{1000, 4096, 10000, 100000}, {0, 1}, {0, 1}});
}

// A scroll area: a viewport that clips its children, with range(0) rows
// stacked below each other, of which the first 20 are in view.
void ClippedRowsPass(benchmark::State& state)
{
    MeasurePasses(state, [](Application& app, Buttons& buttons, std::int64_t count) {
        buttons.push_back(std::make_unique<Button>(app, Rect(0, 0, 100, 20 * RowsInView), 0));
        buttons.front()->SetClipsChildren(true);
        for (std::int64_t row = 0; row < count; ++row) {
            const auto top = static_cast<float>(20 * row);
            buttons.push_back(std::make_unique<Button>(Rect(0, top, 100, top + 20), 0, *buttons.front()));
        }
    });
}

// What the scroll area's pass draws, as plain top-level objects.
void InViewPass(benchmark::State& state)
{
    MeasurePasses(state, [](Application& app, Buttons& buttons, std::int64_t) {
        for (std::int64_t row = 0; row <= RowsInView; ++row) {
            const auto top = static_cast<float>(20 * row);
            buttons.push_back(std::make_unique<Button>(app, Rect(0, top, 100, top + 20), 0));
        }
    });
}

// Moves every one of range(0) rows of a scroll area, as a layout or a
// scroll does, each pass of the loop to the other of two places.
void SetAreaOnEveryRow(benchmark::State& state)
{
    const SilencedTrace silence;
    const std::int64_t count = state.range(0);
    Application app;
    Button viewport(app, Rect(0, 0, 100, 400), 0);
    viewport.SetClipsChildren(true);
    Buttons rows;
    for (std::int64_t row = 0; row < count; ++row) {
        const auto top = static_cast<float>(20 * row);
        rows.push_back(std::make_unique<Button>(Rect(0, top, 100, top + 20), 0, viewport));
    }
    float shift = 0;
    for (auto _ : state) {
        shift = 10 - shift;
        for (const std::unique_ptr<Button>& row : rows) {
            const Rect& area = row->Area();
            row->SetArea(Rect(area.Left, area.Top + shift, area.Right, area.Bottom + shift));
        }
    }
    state.counters["per_object"] = PerItem(static_cast<double>(count));
}

BENCHMARK(BaselinePass)->Apply(PassSizes);
BENCHMARK(TopLevelPass)->Apply(PassSizes);
BENCHMARK(TreePass)->Apply(PassSizes);
BENCHMARK(TreeBuiltDepthFirstPass)->ArgNames({"objects", "gl", "trace"})->ArgsProduct({{4096, 100000}, {0}, {0}});
BENCHMARK(ClippedRowsPass)->ArgNames({"rows", "gl", "trace"})->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0}});
BENCHMARK(InViewPass)->ArgNames({"objects", "gl", "trace"})->ArgsProduct({{RowsInView + 1}, {0, 1}, {0}});
BENCHMARK(SetAreaOnEveryRow)->ArgName("rows")->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace mox::GUI::Bench
