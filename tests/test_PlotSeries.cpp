// A plot's series and its axes' ticks, on their own: the extents of runs
// of points from the block summaries against a plain scan, the searches by
// x, and ticks on 1, 2 and 5 times a power of ten with their labels.
#include <gui/PlotSeries.h>
#include <gui/PlotTicks.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Implementation::AxisTicks;
using Implementation::PlotSeries;

// Runs of every length near the blocks' edges, and random ones, against a
// scan of the points themselves.
TEST(PlotSeriesTest, TheExtentOfAnyRunIsThatOfItsPoints)
{
    PlotSeries series("noise");
    // The fixed seed draws the same points and runs at each execution on a given standard library,
    // so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1000, 1000);
    std::vector<double> ys;
    for (int index = 0; index < 70000; ++index) {
        // The y is kept twice, and since these points are finite, index i means the same point in
        // ys and in the series.
        ys.push_back(value(random));
        series.Append({static_cast<double>(index), ys.back()});
    }
    // Returns the lowest y as X and the highest as Y, so the PlotPoint here is a pair of limits,
    // not a position. The run excludes last and must not be empty, because the results are
    // dereferenced.
    const auto scan = [&](std::size_t first, std::size_t last) {
        return PlotPoint{
            *std::min_element(ys.begin() + static_cast<long>(first), ys.begin() + static_cast<long>(last)),
            *std::max_element(ys.begin() + static_cast<long>(first), ys.begin() + static_cast<long>(last))};
    };
    // The lengths and starts sit on and beside 16, 256, 4096 and 65536. For example {15, 17} takes
    // one point from either side of an edge.
    std::vector<std::pair<std::size_t, std::size_t>> runs = {
        {0, 1},      {0, 16},    {0, 17},    {15, 17},       {16, 32},      {0, 256},   {1, 256},
        {255, 4097}, {0, 65536}, {0, 70000}, {69999, 70000}, {4096, 65537}, {3, 69998},
    };
    std::uniform_int_distribution<std::size_t> place(0, 69999);
    for (int run = 0; run < 100; ++run) {
        std::size_t first = place(random);
        std::size_t last = place(random);
        if (first > last) {
            std::swap(first, last);
        }
        // Adding one keeps the run non-empty when both draws are equal, and 69999 + 1 still ends
        // exactly at the size.
        runs.emplace_back(first, last + 1);
    }
    for (const auto& [first, last] : runs) {
        const PlotPoint found = series.YExtent(first, last);
        const PlotPoint wanted = scan(first, last);
        ASSERT_EQ(found.X, wanted.X) << first << " to " << last;
        ASSERT_EQ(found.Y, wanted.Y) << first << " to " << last;
    }
}

TEST(PlotSeriesTest, PointsThatAreNotFiniteAreLeftOutAndOrderIsTracked)
{
    PlotSeries series("samples");
    const double infinity = std::numeric_limits<double>::infinity();
    for (const PlotPoint point :
         {PlotPoint{0, 1}, PlotPoint{std::nan(""), 2}, PlotPoint{1, infinity}, PlotPoint{2, -3}, PlotPoint{2, 5}}) {
        series.Append(point);
    }
    EXPECT_EQ(series.Size(), 3U);
    EXPECT_TRUE(series.IsSorted()) << "an equal x keeps the order";
    ASSERT_TRUE(series.Bounds().has_value());
    EXPECT_EQ(series.Bounds()->XMax, 2);
    EXPECT_EQ(series.Bounds()->YMin, -3);
    EXPECT_EQ(series.Bounds()->YMax, 5);
    // The x values kept are 0, 2, 2. The search gives the first index whose x is not below the
    // argument: 1 for 1.5, 1 for the first of the equal twos, and the size when nothing qualifies.
    EXPECT_EQ(series.LowerBound(1.5), 1U);
    EXPECT_EQ(series.LowerBound(2), 1U);
    EXPECT_EQ(series.LowerBound(9), 3U);
    series.Append({1, 0});
    EXPECT_FALSE(series.IsSorted()) << "x went back";
    series.Clear();
    EXPECT_FALSE(series.Bounds().has_value());
    EXPECT_TRUE(series.IsSorted());
}

TEST(PlotTicksTest, TicksFallOnOneTwoOrFiveTimesAPowerOfTen)
{
    struct Case {
        double lowest, highest;
        int most;
        double step;
        std::vector<double> values;
    };
    // The wanted step is the smallest 1, 2 or 5 times a power of ten not below the span divided by
    // most. For -0.33 to 0.71 that is 1.04 / 6 = 0.173, hence 0.2. A most of 0 counts as 1.
    const Case cases[] = {
        {0, 10, 5, 2, {0, 2, 4, 6, 8, 10}},
        {0, 10, 10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0, 10, 2, 5, {0, 5, 10}},
        {-0.33, 0.71, 6, 0.2, {-0.2, 0, 0.2, 0.4, 0.6}},
        {1e6, 1.00042e6, 4, 200, {1e6, 1.0002e6, 1.0004e6}},
        {0.001, 0.0052, 4, 0.002, {0.002, 0.004}},
        {-5, -1, 1, 5, {-5}},
        {0, 1, 0, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        const AxisTicks ticks = AxisTicks::Between(c.lowest, c.highest, c.most);
        EXPECT_DOUBLE_EQ(ticks.Step, c.step) << c.lowest << ".." << c.highest;
        ASSERT_EQ(ticks.Values.size(), c.values.size()) << c.lowest << ".." << c.highest;
        for (std::size_t index = 0; index < c.values.size(); ++index) {
            EXPECT_NEAR(ticks.Values[index], c.values[index], c.step * 1e-9) << c.lowest << ".." << c.highest;
        }
        // A span cut into n steps can hold n + 1 ticks, as 0 to 10 by 2 holds six for a most of 5.
        EXPECT_LE(static_cast<int>(ticks.Values.size()), std::max(1, c.most) + 1);
    }
    // An empty, a reversed and a NaN range give no ticks at all.
    for (const auto& [lowest, highest] : {std::pair{1.0, 1.0}, std::pair{2.0, 1.0}, std::pair{0.0, std::nan("")}}) {
        EXPECT_TRUE(AxisTicks::Between(lowest, highest, 5).Values.empty()) << lowest << ".." << highest;
    }
}

TEST(PlotTicksTest, LabelsHaveTheDecimalsOfTheStep)
{
    struct Case {
        double step, value;
        const char* label;
    };
    // Rounding noise must not show: -1e-17 becomes "0" without a sign. Steps of 1e6 and 1e-5
    // switch to exponents, while a step of 100 stays plain.
    const Case cases[] = {
        {1, 3, "3"},          {2, -4, "-4"},      {0.5, 1.5, "1.5"},      {0.2, 0.6000000001, "0.6"},
        {0.05, 0.15, "0.15"}, {0.2, -1e-17, "0"}, {1e6, 3e6, "3.00e+06"}, {1e-5, 2e-5, "2.00e-05"},
        {100, 1200, "1200"},
    };
    for (const Case& c : cases) {
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        EXPECT_EQ((AxisTicks{c.step, {}}.Label(c.value)), c.label) << c.step << " " << c.value;
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
