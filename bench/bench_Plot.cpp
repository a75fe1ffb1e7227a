// The plot drawn into a real llvmpipe context (gl:1) or into none (gl:0,
// the toolkit's own work alone): a frame of a series of a million points,
// reduced to a least and greatest y (with the first and last) per column of
// device pixels, beside a frame with no points and a flat loop that draws
// the same reduced line as one strip; and a live series that takes 100
// points a frame, at 10,000 to 1,000,000 points held, appended alone and
// with the frame that shows them.
#include "SilencedTrace.h"

#include <gui/Application.h>
#include <gui/Plot.h>

#include <offscreen/OffscreenContext.h>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace mox::GUI::Bench {
namespace {

const Rectangle PlotArea{0, 0, 700, 400};
constexpr int Million = 1000000;
constexpr int PointsPerFrame = 100;

// A sine with noise and a spike every 100,000 points, as a sampled signal is.
PlotPoint Sample(std::int64_t index)
{
    const double x = static_cast<double>(index) * 1e-4;
    const double noise = static_cast<double>((index * 7919) % 101) / 500;
    const double spike = index % 100000 == 50000 ? 1 : 0;
    return {x, std::sin(x) + noise + spike};
}

std::vector<PlotPoint> Samples(std::int64_t from, std::int64_t count)
{
    std::vector<PlotPoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (std::int64_t index = from; index < from + count; ++index) {
        points.push_back(Sample(index));
    }
    return points;
}

// A plot of held points, drawn once so that its labels are laid out and
// its glyphs rasterised before anything is timed.
struct Scene {
    explicit Scene(std::int64_t held, bool gl = true)
        : Gl(gl ? std::make_unique<offscreen::Context>(720, 420) : nullptr)
    {
        Series = Chart.AddSeries("signal");
        Chart.Append(Series, Samples(0, held));
        Held = held;
        App.DrawGUI();
    }

    SilencedTrace Quiet;
    // Without it, no context is current and the OpenGL calls end in the
    // dispatch layer's no-op stubs: what is left is the toolkit's own work.
    std::unique_ptr<offscreen::Context> Gl;
    Application App;
    Plot Chart{App, PlotArea, 0};
    int Series = 0;
    std::int64_t Held = 0;
};

[[gnu::noinline]] void DrawFrame(Scene& scene)
{
    scene.Chart.RequestRedraw();
    scene.App.DrawGUI();
    glFinish();
}

void PlotOfAMillionPoints(benchmark::State& state)
{
    Scene scene(Million, state.range(0) != 0);
    for (auto _ : state) {
        DrawFrame(scene);
    }
    state.counters["points"] = static_cast<double>(scene.Chart.Series(scene.Series).Size());
    state.counters["vertices"] = static_cast<double>(scene.Chart.DrawnVertices());
}
BENCHMARK(PlotOfAMillionPoints)->ArgName("gl")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The frame's share that is not the series: axes, labels, grid and legend.
void PlotOfNoPoints(benchmark::State& state)
{
    Scene scene(0, state.range(0) != 0);
    for (auto _ : state) {
        DrawFrame(scene);
    }
}
BENCHMARK(PlotOfNoPoints)->ArgName("gl")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The reduced line of the million points, worked out before the loop as the
// plot reduces it (the first, least, greatest and last y of each column of
// pixels), drawn as one strip with no plot around it: what the line alone
// costs the driver.
std::vector<float> ReducedLine(const Scene& scene)
{
    const Implementation::PlotSeries& points = scene.Chart.Series(scene.Series);
    const Rectangle area = scene.Chart.DataArea();
    const PlotRange view = scene.Chart.View();
    const auto columns = static_cast<std::size_t>(std::ceil(area.Right - area.Left));
    const double width = (view.XMax - view.XMin) / static_cast<double>(columns);
    std::vector<float> vertices;
    const auto put = [&](float x, double y) {
        vertices.push_back(x);
        vertices.push_back(scene.Chart.ToScreen({view.XMin, y}).Y);
    };
    std::size_t first = 0;
    for (std::size_t column = 0; column < columns; ++column) {
        const std::size_t last = points.LowerBound(view.XMin + width * static_cast<double>(column + 1));
        if (last <= first) {
            continue;
        }
        const float x = area.Left + static_cast<float>(column) + 0.5f;
        const PlotPoint extent = points.YExtent(first, last);
        put(x, points.At(first).Y);
        put(x, extent.X);
        put(x, extent.Y);
        put(x, points.At(last - 1).Y);
        first = last;
    }
    return vertices;
}

void FlatLoopOfTheReducedSegments(benchmark::State& state)
{
    Scene scene(Million);
    const std::vector<float> vertices = ReducedLine(scene);
    const auto count = static_cast<GLsizei>(vertices.size() / 2);
    for (auto _ : state) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, vertices.data());
        glDrawArrays(GL_LINE_STRIP, 0, count);
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
    }
    state.counters["vertices"] = static_cast<double>(count);
}
BENCHMARK(FlatLoopOfTheReducedSegments)->Unit(benchmark::kMicrosecond);

// The next frame's points, made outside the time measured.
std::vector<PlotPoint> NextBatch(benchmark::State& state, std::int64_t& next)
{
    state.PauseTiming();
    std::vector<PlotPoint> points = Samples(next, PointsPerFrame);
    next += PointsPerFrame;
    state.ResumeTiming();
    return points;
}

[[gnu::noinline]] void AppendPoints(Scene& scene, const std::vector<PlotPoint>& points)
{
    scene.Chart.Append(scene.Series, points);
}

// 100 points appended to a series of held points, which the view follows:
// the same cost whatever the series holds.
void AppendToALiveSeries(benchmark::State& state)
{
    Scene scene(state.range(0));
    std::int64_t next = scene.Held;
    for (auto _ : state) {
        AppendPoints(scene, NextBatch(state, next));
    }
    state.SetItemsProcessed(state.iterations() * PointsPerFrame);
}
BENCHMARK(AppendToALiveSeries)->Arg(10000)->Arg(100000)->Arg(Million)->Unit(benchmark::kMicrosecond);

// A frame of a live series: 100 points appended, then the frame that shows
// them.
void AppendAndDrawALiveSeries(benchmark::State& state)
{
    Scene scene(state.range(0));
    std::int64_t next = scene.Held;
    for (auto _ : state) {
        AppendPoints(scene, NextBatch(state, next));
        DrawFrame(scene);
    }
    state.counters["vertices"] = static_cast<double>(scene.Chart.DrawnVertices());
}
BENCHMARK(AppendAndDrawALiveSeries)->Arg(10000)->Arg(100000)->Arg(Million)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mox::GUI::Bench
