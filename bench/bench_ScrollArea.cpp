// A scroll area over N rows: scrolling by a line and drawing the frame that
// follows, against drawing the same rows in view as top-level objects with
// no scroll area. The rows out of view are not drawn; placing the contents
// again at each scroll walks the layout of all N.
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

void ScrollByALineAndDraw(benchmark::State& state)
{
    SilencedTrace silence;
    offscreen::Context context(320, 240);
    Application app;
    ScrollArea list(app, {0, 0, 300, 202}, 0);
    Column lines;
    std::vector<std::unique_ptr<ListRow>> rows;
    for (std::int64_t row = 0; row < state.range(0); ++row) {
        rows.push_back(std::make_unique<ListRow>(Rectangle{0, 0, 0, 0}, 0, list.Contents()));
        lines.Add(*rows.back());
    }
    list.SetContentLayout(lines);
    list.ScrollTo(0, RowHeight * static_cast<float>(state.range(0)) / 2);
    app.DrawGUI();
    float step = RowHeight;
    for (auto _ : state) {
        list.ScrollBy(0, step);
        step = -step;
        app.DrawGUI();
    }
    glFinish();
}
BENCHMARK(ScrollByALineAndDraw)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The eleven rows that a 200-pixel viewport shows, top-level, drawn alone.
void DrawTheRowsInViewAlone(benchmark::State& state)
{
    SilencedTrace silence;
    offscreen::Context context(320, 240);
    Application app;
    std::vector<std::unique_ptr<ListRow>> rows;
    for (int row = 0; row < 11; ++row) {
        const float top = RowHeight * static_cast<float>(row);
        rows.push_back(std::make_unique<ListRow>(app, Rectangle{1, top, 289, top + RowHeight}, 0));
    }
    app.DrawGUI();
    for (auto _ : state) {
        app.DrawGUI();
    }
    glFinish();
}
BENCHMARK(DrawTheRowsInViewAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mox::GUI::Bench
