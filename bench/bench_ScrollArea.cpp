// A scroll area over N rows: scrolling by a line and drawing the frame that
// follows, against drawing the same rows in view as top-level objects with
// no scroll area. The rows out of view are neither drawn nor moved by a
// scroll. With gl set, the frame is drawn into a real llvmpipe context;
// otherwise no context is current and the OpenGL calls end in the dispatch
// layer's no-op stubs, which leaves the toolkit's own cost.
#include "SilencedTrace.h"

#include <gui/Application.h>
#include <gui/Layout.h>
#include <gui/Painter.h>
#include <gui/ScrollArea.h>

#include <offscreen/OffscreenContext.h>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace mox::GUI::Bench {
namespace {

constexpr float RowHeight = 20;
constexpr Colour RowColour{90, 120, 200};

// A row 200 by 20 at its preferred size, drawn as one rectangle.
class ListRow : public GraphicObject {
public:
    using GraphicObject::GraphicObject;

    SizeHint Hint() const override { return {{0, RowHeight}, {200, RowHeight}, {1000, RowHeight}}; }

protected:
    void Draw() override { Painter::FillRectangle(Area(), RowColour); }
};

std::unique_ptr<offscreen::Context> ContextIf(bool gl)
{
    return gl ? std::make_unique<offscreen::Context>(320, 240) : nullptr;
}

// What one iteration does, out of line, so that bench/instructions.sh counts
// it apart from what a benchmark builds before its loop.
[[gnu::noinline]] void ScrollAndDraw(ScrollArea& list, Application& app, float step)
{
    list.ScrollBy(0, step);
    app.DrawGUI();
}

[[gnu::noinline]] void DrawAFrame(Application& app)
{
    app.DrawGUI();
}

// A 300 by 202 scroll area over rows laid out by a column, scrolled to
// their middle and drawn once.
struct LongList {
    explicit LongList(std::int64_t count)
    {
        for (std::int64_t row = 0; row < count; ++row) {
            Rows.push_back(std::make_unique<ListRow>(Rectangle{0, 0, 0, 0}, 0, List.Contents()));
            Lines.Add(*Rows.back());
        }
        List.SetContentLayout(Lines);
        List.ScrollTo(0, RowHeight * static_cast<float>(count) / 2);
        App.DrawGUI();
    }

    Application App;
    ScrollArea List{App, {0, 0, 300, 202}, 0};
    Column Lines;
    std::vector<std::unique_ptr<ListRow>> Rows;
};

void ScrollByALineAndDraw(benchmark::State& state)
{
    SilencedTrace silence;
    const auto context = ContextIf(state.range(1) != 0);
    LongList list(state.range(0));
    float step = RowHeight;
    for (auto _ : state) {
        ScrollAndDraw(list.List, list.App, step);
        step = -step;
    }
    if (context) {
        glFinish();
    }
}
BENCHMARK(ScrollByALineAndDraw)
    ->ArgNames({"rows", "gl"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The same scroll area drawn again without a scroll: what its frame costs.
void DrawTheScrollAreaAlone(benchmark::State& state)
{
    SilencedTrace silence;
    const auto context = ContextIf(state.range(1) != 0);
    LongList list(state.range(0));
    for (auto _ : state) {
        DrawAFrame(list.App);
    }
    if (context) {
        glFinish();
    }
}
BENCHMARK(DrawTheScrollAreaAlone)
    ->ArgNames({"rows", "gl"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The eleven rows that a 200-pixel viewport shows, top-level, drawn alone.
void DrawTheRowsInViewAlone(benchmark::State& state)
{
    SilencedTrace silence;
    const auto context = ContextIf(state.range(0) != 0);
    Application app;
    std::vector<std::unique_ptr<ListRow>> rows;
    for (int row = 0; row < 11; ++row) {
        const float top = RowHeight * static_cast<float>(row);
        rows.push_back(std::make_unique<ListRow>(app, Rectangle{1, top, 289, top + RowHeight}, 0));
    }
    app.DrawGUI();
    for (auto _ : state) {
        DrawAFrame(app);
    }
    if (context) {
        glFinish();
    }
}
BENCHMARK(DrawTheRowsInViewAlone)->ArgNames({"gl"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mox::GUI::Bench
