// Hit tests in crowded scenes: objects of 20 x 20 at random places (2.5 over
// a point on average, at 1,000 objects as at 100,000), tiled edge to edge,
// or at random places in a tree of up to eight children per object; each
// asked at random points. Against a plain uniform grid over the same
// rectangles, cells of the objects' size, which finds the topmost of the
// rectangles in the point's cell.
#include "SilencedTrace.h"

#include <gui/Application.h>
#include <gui/Button.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace mox::GUI::Bench {
namespace {

using Rect = Implementation::Rectangle<float>;

constexpr float Side = 20;
constexpr std::size_t Points = 1024;

enum class Layout { Random, Tiled, Tree };

// The rectangles of a scene of count objects, in the order they are built,
// and the side of the square they lie in.
struct Rectangles {
    std::vector<Rect> Areas;
    float Extent;
};

Rectangles RectanglesOf(Layout layout, std::int64_t count)
{
    std::mt19937 random(7);
    Rectangles scene;
    if (layout == Layout::Tiled) {
        const auto columns = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (std::int64_t index = 0; index < count; ++index) {
            const std::int64_t row = index / columns;
            const auto left = static_cast<float>(index % columns) * Side;
            const auto top = static_cast<float>(row) * Side;
            scene.Areas.emplace_back(left, top, left + Side, top + Side);
        }
        scene.Extent = static_cast<float>(columns) * Side;
        return scene;
    }
    // 4,000 on a side for 100,000 objects: 2.5 over a point.
    scene.Extent = 4000 * static_cast<float>(std::sqrt(static_cast<double>(count) / 100000));
    std::uniform_real_distribution<float> place(0, scene.Extent - Side);
    for (std::int64_t index = 0; index < count; ++index) {
        const float left = std::floor(place(random));
        const float top = std::floor(place(random));
        scene.Areas.emplace_back(left, top, left + Side, top + Side);
    }
    return scene;
}

std::vector<std::pair<float, float>> PointsIn(float extent)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(0, extent);
    std::vector<std::pair<float, float>> points(Points);
    for (auto& point : points) {
        point = {coordinate(random), coordinate(random)};
    }
    return points;
}

Layout LayoutOf(const benchmark::State& state)
{
    return static_cast<Layout>(state.range(0));
}

// The scene's objects on one application.
class Crowd {
public:
    explicit Crowd(const benchmark::State& state) : Scene(RectanglesOf(LayoutOf(state), state.range(1)))
    {
        const bool tree = LayoutOf(state) == Layout::Tree;
        for (std::size_t index = 0; index < Scene.Areas.size(); ++index) {
            Buttons.push_back(tree && index > 0
                                  ? std::make_unique<Button>(Scene.Areas[index], 0, *Buttons[(index - 1) / 8])
                                  : std::make_unique<Button>(App, Scene.Areas[index], 0));
        }
    }

    Application& Host() { return App; }
    float Extent() const { return Scene.Extent; }

private:
    const SilencedTrace Silence;
    const Rectangles Scene;
    Application App;
    std::vector<std::unique_ptr<Button>> Buttons;
};

void CrowdedObjectAt(benchmark::State& state)
{
    Crowd crowd(state);
    const Application& app = crowd.Host();
    const std::vector<std::pair<float, float>> points = PointsIn(crowd.Extent());
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [x, y] = points[next++ % Points];
        benchmark::DoNotOptimize(app.ObjectAt(x, y));
    }
}

// The pointer moving from one random point to the next: a hit test and a
// change of hover at most moves.
void CrowdedPointerMove(benchmark::State& state)
{
    Crowd crowd(state);
    Application& app = crowd.Host();
    const std::vector<std::pair<float, float>> points = PointsIn(crowd.Extent());
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [x, y] = points[next++ % Points];
        app.PointerMoved(x, y);
    }
}

// A uniform grid of cells the objects' size over the same rectangles, each
// cell listing the rectangles that meet it in drawing order's reverse; the
// first that holds the point is the topmost.
class UniformGrid {
public:
    explicit UniformGrid(const Rectangles& scene)
        : Columns(static_cast<std::size_t>(std::ceil(scene.Extent / Side)) + 1),
          Cells(Columns * Columns),
          Areas(scene.Areas)
    {
        for (std::size_t index = 0; index < Areas.size(); ++index) {
            const Rect& area = Areas[index];
            for (std::size_t row = CellOf(area.Top); row <= CellOf(area.Bottom - 0.001F); ++row) {
                for (std::size_t column = CellOf(area.Left); column <= CellOf(area.Right - 0.001F); ++column) {
                    Cells[row * Columns + column].push_back(static_cast<std::uint32_t>(index));
                }
            }
        }
    }

    const Rect* At(float x, float y) const
    {
        for (const std::uint32_t index : Cells[CellOf(y) * Columns + CellOf(x)]) {
            const Rect& area = Areas[index];
            if (area.Left <= x && x < area.Right && area.Top <= y && y < area.Bottom) {
                return &area;
            }
        }
        return nullptr;
    }

private:
    std::size_t CellOf(float coordinate) const
    {
        return std::min(static_cast<std::size_t>(std::max(coordinate, 0.0F) / Side), Columns - 1);
    }

    std::size_t Columns;
    std::vector<std::vector<std::uint32_t>> Cells;
    std::vector<Rect> Areas;
};

void UniformGridAt(benchmark::State& state)
{
    const Rectangles scene = RectanglesOf(LayoutOf(state), state.range(1));
    const UniformGrid grid(scene);
    const std::vector<std::pair<float, float>> points = PointsIn(scene.Extent);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [x, y] = points[next++ % Points];
        benchmark::DoNotOptimize(grid.At(x, y));
    }
}

void Scenes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"scene", "objects"});
    for (const std::int64_t layout : {0, 1, 2}) {
        benchmark->Args({layout, 100000});
    }
    benchmark->Args({0, 1000});
}

}  // namespace

BENCHMARK(UniformGridAt)->Apply(Scenes);
BENCHMARK(CrowdedObjectAt)->Apply(Scenes);
BENCHMARK(CrowdedPointerMove)->Apply(Scenes);

}  // namespace mox::GUI::Bench
