// The plot: a view that follows the data until the wheel, a drag or the keys
// move it and a double click brings it back; the point under the pointer;
// a million points reduced to columns without losing a spike; its looks in
// both themes, and its lifetime through its own signal.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/Probe.h"
#include "support/WidgetTest.h"

#include <gui/Painter.h>
#include <gui/Plot.h>
#include <gui/TextLayout.h>
#include <gui/TextPainter.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace mox::GUI::Testing {
namespace {

class PlotTest : public WidgetTest {
protected:
    PlotTest()
    {
        App.SetTimeSource([this] { return Now; });
        Line = Chart.AddSeries("line");
        for (int x = 0; x <= 100; ++x) {
            Chart.Append(Line, {static_cast<double>(x), static_cast<double>(x) / 10});
        }
        Chart.Connect(Plot::ViewChanged, [this] { ++Changes; });
    }

    // The data area's middle, on the screen.
    Point Middle() const
    {
        const Rectangle area = Chart.DataArea();
        return {std::round((area.Left + area.Right) / 2), std::round((area.Top + area.Bottom) / 2)};
    }

    Plot Chart{App, {0, 0, 400, 300}, 0};
    int Line = 0;
    int Changes = 0;
    clock_t Now = 0;
};

// Following the data, the view is the points' x and their y with a twentieth
// to spare above and below, on ticks of round numbers.
TEST_F(PlotTest, TheViewFollowsTheDataWithTicksOnRoundNumbers)
{
    EXPECT_TRUE(Chart.FollowsData());
    const PlotRange view = Chart.View();
    EXPECT_EQ(view.XMin, 0);
    EXPECT_EQ(view.XMax, 100);
    EXPECT_DOUBLE_EQ(view.YMin, -0.5);
    EXPECT_DOUBLE_EQ(view.YMax, 10.5);
    for (const Implementation::AxisTicks* ticks : {&Chart.XTicks(), &Chart.YTicks()}) {
        ASSERT_GE(ticks->Values.size(), 2U);
        const double power = std::pow(10.0, std::floor(std::log10(ticks->Step)));
        const double multiple = ticks->Step / power;
        EXPECT_TRUE(std::abs(multiple - 1) < 1e-9 || std::abs(multiple - 2) < 1e-9 || std::abs(multiple - 5) < 1e-9)
            << ticks->Step;
    }
    const Rectangle area = Chart.DataArea();
    EXPECT_GT(area.Left, 0) << "room for the y labels";
    EXPECT_LT(area.Bottom, 300) << "and for the x labels";
    const Point origin = Chart.ToScreen({0, -0.5});
    EXPECT_FLOAT_EQ(origin.X, area.Left);
    EXPECT_FLOAT_EQ(origin.Y, area.Bottom);
    Chart.Append(Line, {200, 30});
    EXPECT_EQ(Chart.View().XMax, 200) << "new points widen the view";
}

// However large the plot, its ticks are a few dozen along each axis, a
// label each, laid out at every frame; and a frame costs its points, not
// its columns of pixels, most of which have none: each of the 101 points
// here has a column of its own.
TEST_F(PlotTest, APlotOfAnySizeHasAFewDozenTicksAlongEachAxisAndDrawsItsPoints)
{
    const OffscreenContext gl(100, 100);
    for (const float size : {1e4f, 1e7f, 1e9f, 3e38f}) {
        Chart.SetArea({0, 0, size, size});
        for (const Implementation::AxisTicks* ticks : {&Chart.XTicks(), &Chart.YTicks()}) {
            EXPECT_GE(ticks->Values.size(), 2U) << size;
            EXPECT_LE(ticks->Values.size(), 65U) << size;
        }
        EXPECT_NO_THROW(App.DrawGUI()) << size;
        EXPECT_EQ(Chart.DrawnVertices(), 101U) << size;
    }
}

// The wheel zooms round the pointer, which stays over the same point of the
// data; a double click follows the data again.
TEST_F(PlotTest, TheWheelZoomsRoundThePointerAndADoubleClickFollowsTheDataAgain)
{
    const Point at{Middle().X - 50, Middle().Y + 20};
    App.PointerMoved(at.X, at.Y);
    const PlotPoint under = Chart.FromScreen(at.X, at.Y);
    const PlotRange before = Chart.View();
    EXPECT_TRUE(App.PointerScrolled(0, 1));
    EXPECT_FALSE(Chart.FollowsData());
    EXPECT_EQ(Changes, 1);
    const PlotRange zoomed = Chart.View();
    EXPECT_NEAR((zoomed.XMax - zoomed.XMin) * 1.25, before.XMax - before.XMin, 1e-9) << "in by a quarter";
    const PlotPoint still = Chart.FromScreen(at.X, at.Y);
    EXPECT_NEAR(still.X, under.X, 1e-6);
    EXPECT_NEAR(still.Y, under.Y, 1e-6);
    App.PointerScrolled(0, -2);
    EXPECT_NEAR(Chart.View().XMax - Chart.View().XMin, (before.XMax - before.XMin) * 1.25, 1e-9) << "out by two";

    Chart.Append(Line, {500, 1});
    EXPECT_LT(Chart.View().XMax, 500) << "a chosen view stays as the data grow";
    App.PointerPressed(at.X, at.Y, PointerButtons::Left);
    App.PointerReleased(at.X, at.Y, PointerButtons::Left);
    Now += 200;
    App.PointerPressed(at.X, at.Y, PointerButtons::Left);
    App.PointerReleased(at.X, at.Y, PointerButtons::Left);
    EXPECT_TRUE(Chart.FollowsData());
    EXPECT_EQ(Chart.View().XMax, 500);
    EXPECT_EQ(Changes, 3);
    Now += 1000;
    Click(at.X, at.Y);
    Now += 500;
    Click(at.X, at.Y);
    EXPECT_EQ(Changes, 3) << "two clicks too far apart in time move nothing";
}

TEST_F(PlotTest, ADragPansTheDataWithThePointer)
{
    const Point from = Middle();
    const PlotPoint grabbed = Chart.FromScreen(from.X, from.Y);
    Drag(from.X, from.Y, from.X + 40, from.Y - 30);
    const Point now = Chart.ToScreen(grabbed);
    EXPECT_NEAR(now.X, from.X + 40, 1e-3);
    EXPECT_NEAR(now.Y, from.Y - 30, 1e-3);
    EXPECT_FALSE(Chart.FollowsData());
    EXPECT_EQ(Changes, 1);
}

TEST_F(PlotTest, WithTheFocusTheKeysPanZoomAndFollowTheData)
{
    App.SetFocus(&Chart);
    const PlotRange start = Chart.View();
    const double width = start.XMax - start.XMin;
    const double height = start.YMax - start.YMin;
    struct Case {
        int key;
        double xMin, width, yMin;
    };
    const Case cases[] = {
        {Keys::Right, start.XMin + width / 10, width, start.YMin},
        {Keys::Left, start.XMin, width, start.YMin},
        {Keys::Up, start.XMin, width, start.YMin + height / 10},
        {Keys::Down, start.XMin, width, start.YMin},
        {Keys::PageUp, start.XMin + width * 0.1, width / 1.25, start.YMin + height * 0.1},
        {Keys::Home, start.XMin, width, start.YMin},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(App.KeyPressed(c.key, 0)) << c.key;
        const PlotRange view = Chart.View();
        EXPECT_NEAR(view.XMin, c.xMin, 1e-9) << c.key;
        EXPECT_NEAR(view.XMax - view.XMin, c.width, 1e-9) << c.key;
        EXPECT_NEAR(view.YMin, c.yMin, 1e-9) << c.key;
    }
    EXPECT_TRUE(Chart.FollowsData()) << "Home";
    EXPECT_EQ(Changes, 6);
    EXPECT_FALSE(App.KeyPressed(Keys::Enter, 0));
}

TEST_F(PlotTest, AViewThatIsEmptyInvertedOrNotFiniteIsRefused)
{
    for (const PlotRange range : {PlotRange{0, 0, 0, 1}, PlotRange{2, 1, 0, 1}, PlotRange{0, 1, std::nan(""), 1},
                                  PlotRange{0, std::numeric_limits<double>::infinity(), 0, 1}}) {
        EXPECT_THROW(Chart.SetView(range), std::invalid_argument);
    }
    EXPECT_TRUE(Chart.FollowsData());
    Chart.SetView({10, 20, 0, 1});
    EXPECT_EQ(Chart.View().XMin, 10);
    EXPECT_EQ(Changes, 0) << "only the user's moves tell";
}

// The point nearest the pointer on the screen, of whichever series, within
// a line of text; none farther.
TEST_F(PlotTest, ThePointNearestThePointerIsMarkedWithItsValue)
{
    const int scattered = Chart.AddSeries("scattered");
    for (const PlotPoint point : {PlotPoint{50, 9}, PlotPoint{20, 1}, PlotPoint{80, 2}}) {
        Chart.Append(scattered, point);
    }
    ASSERT_FALSE(Chart.Series(scattered).IsSorted());
    struct Case {
        PlotPoint near;
        int series;
        std::size_t index;
    };
    const Case cases[] = {{{30.2, 3}, 0, 30}, {{50, 8.8}, 1, 0}, {{80.3, 2.1}, 1, 2}, {{70, 7}, 0, 70}};
    for (const Case& c : cases) {
        const Point at = Chart.ToScreen(c.near);
        App.PointerMoved(at.X + 1, at.Y);
        const std::optional<Plot::Hit> hit = Chart.PointerValue();
        ASSERT_TRUE(hit.has_value()) << c.near.X << ", " << c.near.Y;
        EXPECT_EQ(hit->Series, c.series) << c.near.X << ", " << c.near.Y;
        EXPECT_EQ(hit->Index, c.index) << c.near.X << ", " << c.near.Y;
    }
    const Point far = Chart.ToScreen({10, 9});
    App.PointerMoved(far.X, far.Y);
    EXPECT_FALSE(Chart.PointerValue().has_value()) << "nothing within reach";
    App.PointerMoved(399, 299);
    EXPECT_FALSE(Chart.PointerValue().has_value());
}

// A million points flat at 0 but one: drawn from the columns, the spike
// reaches its height, in a few vertices per column.
TEST_F(PlotTest, AMillionPointsAreDrawnByColumnsWithoutLosingASpike)
{
    Plot big(App, {0, 400, 640, 800}, 0);
    const int series = big.AddSeries("million");
    std::vector<PlotPoint> points;
    points.reserve(1000000);
    for (int index = 0; index < 1000000; ++index) {
        points.push_back({static_cast<double>(index), index == 654321 ? 1.0 : 0.0});
    }
    big.Append(series, points);
    big.SetView({0, 1000000, -0.5, 1.5});
    OffscreenContext gl(640, 800);
    App.DrawGUI();
    const Rectangle area = big.DataArea();
    EXPECT_LE(big.DrawnVertices(), 4 * static_cast<std::size_t>(std::ceil(area.Right - area.Left)) + 2);
    const Pixels pixels(gl);
    const Point top = big.ToScreen({654321, 1.0});
    const Point base = big.ToScreen({654321, 0.0});
    const Colour colour = big.SeriesColour(series);
    int lit = 0;
    for (float y = top.Y + 1; y < base.Y - 1; ++y) {
        for (float x = top.X - 1; x <= top.X + 1; ++x) {
            if (pixels.At(x, y) == colour) {
                ++lit;
                break;
            }
        }
    }
    EXPECT_GE(lit, static_cast<int>(base.Y - top.Y) - 3) << "the spike drawn from 0 to 1";
}

// The data on the base colour, the axes in the frame's, each series in the
// theme's series colour; disabled, the window's colour and the disabled
// text's.
TEST_F(PlotTest, DrawsTheDataTheAxesAndTheLegendFromTheThemeInEachState)
{
    Chart.SetGridVisible(false);
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        for (const bool enabled : {true, false}) {
            Chart.SetEnabled(enabled);
            OffscreenContext gl(400, 300);
            App.DrawGUI();
            const Pixels pixels(gl);
            const Rectangle area = Chart.DataArea();
            const Point onLine = Chart.ToScreen({20, 2});
            const Colour line = enabled ? theme.Series[0] : theme.DisabledText;
            EXPECT_GT(pixels.Count(static_cast<int>(onLine.X) - 1, static_cast<int>(onLine.Y) - 2,
                                   static_cast<int>(onLine.X) + 2, static_cast<int>(onLine.Y) + 3, line),
                      0)
                << "the line, " << enabled;
            EXPECT_EQ(pixels.At(area.Left + 3, area.Top + 3), enabled ? theme.Base : theme.Window) << enabled;
            EXPECT_EQ(pixels.At(area.Left - 1, (area.Top + area.Bottom) / 2), theme.Frame) << "the y axis";
            EXPECT_EQ(pixels.At((area.Left + area.Right) / 2, area.Bottom), theme.Frame) << "the x axis";
            EXPECT_GT(pixels.Count(static_cast<int>(area.Right) - 80, static_cast<int>(area.Top),
                                   static_cast<int>(area.Right), static_cast<int>(area.Top) + 30, theme.Frame),
                      20)
                << "the legend's frame, " << enabled;
        }
        Chart.SetEnabled(true);
        Chart.SetLegendVisible(false);
        OffscreenContext gl(400, 300);
        App.DrawGUI();
        const Rectangle area = Chart.DataArea();
        EXPECT_EQ(Pixels(gl).Count(static_cast<int>(area.Right) - 80, static_cast<int>(area.Top),
                                   static_cast<int>(area.Right), static_cast<int>(area.Top) + 30, theme.Frame),
                  0)
            << "no legend";
        Chart.SetLegendVisible(true);
    }
}

// The label of a tick at the end of an axis stays whole inside the plot,
// clear of its focus frame, rather than centred on the tick and cut: the
// last x label ("100") has all the ink of the same text drawn alone.
TEST_F(PlotTest, TheLabelsAtTheEndsOfTheAxesAreDrawnWhole)
{
    const Theme& theme = Theme::Of(App);
    const float labelsTop = Chart.DataArea().Bottom + std::round(theme.Padding / 2);
    const float alone = 320;
    TextLayout last(theme.Font, "100");
    TextPainter painter;
    Probe window(App, {0, 0, 400, 360}, 1);
    window.OnDraw = [&] { Painter::FillRectangle(window.Area(), theme.Window); };
    Probe reference(App, {0, alone, 400, alone + 40}, 0);
    reference.OnDraw = [&] { painter.Draw(App, last, 10, alone + 10, theme.Text); };
    ASSERT_EQ(Chart.XTicks().Values.back(), 100);
    OffscreenContext gl(400, 360);
    App.SetFocus(&Chart);
    App.DrawGUI();
    const Pixels pixels(gl);
    const int ink = pixels.CountOther(0, static_cast<int>(alone), 400, static_cast<int>(alone) + 40, theme.Window);
    ASSERT_GT(ink, 20);
    const int right = static_cast<int>(Chart.Area().Right - 2 * theme.FrameWidth);
    EXPECT_EQ(pixels.CountOther(right - 40, static_cast<int>(labelsTop), right, 300 - 2, theme.Window), ink);
}

TEST_F(PlotTest, APlotDestroyedFromItsOwnSignalEndsItsInput)
{
    struct Case {
        const char* what;
        std::function<void(Plot&)> act;
    };
    const Case cases[] = {
        {"the wheel",
         [&](Plot& plot) {
             const Rectangle area = plot.DataArea();
             App.PointerMoved(area.Left + 20, area.Top + 20);
             App.PointerScrolled(0, 1);
         }},
        {"a drag",
         [&](Plot& plot) {
             const Rectangle area = plot.DataArea();
             Drag(area.Left + 20, area.Top + 20, area.Left + 40, area.Top + 40);
         }},
        {"a key",
         [&](Plot& plot) {
             App.SetFocus(&plot);
             Press(Keys::Left);
         }},
    };
    for (const Case& c : cases) {
        auto plot = std::make_unique<Plot>(App, Rectangle{0, 400, 400, 700}, 0);
        plot->Append(plot->AddSeries("doomed"), std::vector<PlotPoint>{{0, 0}, {1, 1}});
        bool destroyed = false;
        plot->Connect(Plot::ViewChanged, [&] {
            destroyed = true;
            plot.reset();
        });
        c.act(*plot);
        EXPECT_TRUE(destroyed) << c.what;
        App.PointerMoved(30, 450);
        App.PointerScrolled(0, 1);
        Press(Keys::Right);
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
