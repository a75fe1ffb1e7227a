/*
 * Fills a tab with number boxes, plot options, a computed picture and a sine curve that grows on a
 * timer. The constructor sets the starting values and adds a first batch of points before it
 * connects any handler. After that, switching tabs starts or stops the timer, and each tick
 * appends the next batch. The sample counter carries the curve on from batch to batch, and a flag
 * decides whether the view still follows its end.
 */
#include <gallery/MorePage.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <ostream>
#include <vector>

namespace gallery {

namespace {

constexpr float Margin = 10;
constexpr float Spacing = 10;
// The picture: a disc of colours, drawn at twice its size in units, so that
// it is sharp on a screen of content scale 2.
constexpr int PictureSide = 128;
constexpr float PictureScale = 2;
// The sine's samples: so many a turn; and how many turns scroll by.
constexpr double SamplesPerTurn = 2000;
// At 2000 samples a turn and 100 points a tick, a turn takes 20 ticks, or 0.8 seconds at 40 ms
// each.
constexpr double ShownTurns = 4;

// Clamping comes first because callers pass shares below 0 and above 1, which would not fit in a
// byte. A share of 0.5 gives 127.5, which rounds to 128.
std::uint8_t Channel(double share)
{
    return static_cast<std::uint8_t>(std::lround(255 * std::clamp(share, 0.0, 1.0)));
}

// Hues round a disc, paler towards its middle, transparent outside it.
std::vector<std::uint8_t> ColourDisc()
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(PictureSide) * PictureSide * 4);
    const double half = PictureSide / 2.0;
    const double turn = 2 * std::acos(-1.0);
    for (int y = 0; y < PictureSide; ++y) {
        for (int x = 0; x < PictureSide; ++x) {
            // Adding 0.5 measures from the pixel's centre, which keeps the disc symmetrical: x = 0
            // gives -63.5 / 64 and x = 127 gives 63.5 / 64.
            const double dx = (x + 0.5 - half) / half;
            const double dy = (y + 0.5 - half) / half;
            const double radius = std::sqrt(dx * dx + dy * dy);
            const double angle = std::atan2(dy, dx);
            const double pale = 1 - std::min(1.0, radius);
            // The three channels are cosines a third of a turn apart. At angle 0 on the rim, red
            // is 1 while green and blue are 0.25. In the middle, pale nears 1 and lifts all three
            // towards white.
            const auto hue = [&](double offset) { return 0.5 + 0.5 * std::cos(angle - offset * turn / 3); };
            rgba.push_back(Channel(hue(0) + pale));
            rgba.push_back(Channel(hue(1) + pale));
            rgba.push_back(Channel(hue(2) + pale));
            // This is the distance inside the rim in pixels, used as opacity. It passes 1 one
            // pixel in and is negative outside, so clamping leaves a soft edge one pixel wide:
            // half a pixel inside gives 0.5.
            rgba.push_back(Channel((1 - radius) * half));
        }
    }
    return rgba;
}

}  // namespace

MorePage::MorePage(mox::GUI::TabWidget& tabs, std::ostream& log)
    : Page(tabs.AddPage("More")),
      CountLabel(Page, "Count"),
      Count(Page),
      ScaleLabel(Page, "Scale"),
      Scale(Page),
      Options(Page, "Options"),
      Grid(Options.Contents(), "Grid"),
      Legend(Options.Contents(), "Legend"),
      Panes(Page),
      Picture(Panes),
      Wave(Panes),
      Sine(Wave.AddSeries("sine")),
      Growing(Page.App()),
      Log(log),
      Index(tabs.Count() - 1)
{
    Count.SetRange(0, 100);
    Count.SetValue(50);
    Scale.SetRange(0.25, 4);
    Scale.SetStep(0.25);
    Scale.SetSuffix(" \u00d7");
    Scale.SetValue(1);
    Grid.SetChecked(true);
    Legend.SetChecked(true);
    Picture.SetPixels(PictureSide, PictureSide, ColourDisc(), PictureScale);
    // What a screen reader says of them, which show no text of their own.
    Picture.SetAccessibleName("Colour disc");
    Wave.SetAccessibleName("Wave");
    // The first 100 points give the plot something to show before the timer has ever run.
    Grow();
    BuildLayout();
    tabs.SetPageLayout(Index, Whole);
    Connect(tabs);
}

void MorePage::BuildLayout()
{
    Numbers.SetSpacing(Spacing);
    Numbers.Add(CountLabel, 0, 0);
    Numbers.Add(Count, 0, 1);
    Numbers.Add(ScaleLabel, 1, 0);
    Numbers.Add(Scale, 1, 1);
    Checks.Add(Grid);
    Checks.Add(Legend);
    Options.SetContentLayout(Checks);

    Top.SetSpacing(2 * Spacing);
    Top.Add(Numbers);
    Top.Add(Options);
    Top.AddStretch();

    Panes.Add(Picture);
    Panes.Add(Wave);
    Panes.SetSizes({160, 420});

    Whole.SetMargins(Margin, Margin, Margin, Margin);
    Whole.SetSpacing(Spacing);
    Whole.Add(Top);
    Whole.Add(Panes, 1);
}

void MorePage::Connect(mox::GUI::TabWidget& tabs)
{
    Count.Connect(mox::GUI::SpinBox::ValueChanged, [this] { Log << "ValueChanged Count " << Count.Value() << "\n"; });
    Scale.Connect(mox::GUI::DoubleSpinBox::ValueChanged, [this] {
        // Fixed notation with the box's own number of decimals keeps trailing zeros, so with two
        // decimals a value of 1 is logged as 1.00.
        Log << "ValueChanged Scale " << std::fixed << std::setprecision(Scale.Decimals()) << Scale.Value() << "\n";
    });
    Grid.Connect(mox::GUI::CheckBox::Toggled, [this] {
        Log << "Toggled Grid " << Grid.IsChecked() << "\n";
        Wave.SetGridVisible(Grid.IsChecked());
    });
    Legend.Connect(mox::GUI::CheckBox::Toggled, [this] {
        Log << "Toggled Legend " << Legend.IsChecked() << "\n";
        Wave.SetLegendVisible(Legend.IsChecked());
    });
    Panes.Connect(mox::GUI::Splitter::SplitterMoved,
                  [this] { Log << "SplitterMoved " << std::lround(Panes.Sizes()[0]) << "\n"; });
    Wave.Connect(mox::GUI::Plot::ViewChanged, [this] {
        // Nothing sets this back to true, so from here on points are still appended but the view
        // stays where it was left. Were SetView in Grow to raise this signal, the scrolling would
        // end at the first tick.
        Scrolling = false;
        Log << "ViewChanged Plot\n";
    });
    // The sine grows while its tab is shown, and costs nothing otherwise.
    tabs.Connect(mox::GUI::TabWidget::CurrentChanged, [this, &tabs] {
        if (tabs.CurrentIndex() != Index) {
            // Samples is kept when the timer stops, so the curve resumes where it paused, without
            // a gap.
            Growing.Stop();
        } else if (!Growing.IsActive()) {
            Growing.Start(std::chrono::milliseconds(SineTickMilliseconds), [this] { Grow(); });
        }
    });
}

void MorePage::Grow()
{
    std::vector<mox::GUI::PlotPoint> points;
    points.reserve(SinePointsPerTick);
    const double turn = 2 * std::acos(-1.0);
    for (int point = 0; point < SinePointsPerTick; ++point, ++Samples) {
        // Computing x from the running count, not by adding a small step each time, keeps rounding
        // errors from building up.
        const double x = Samples / SamplesPerTurn;
        points.push_back({x, std::sin(x * turn)});
    }
    Wave.Append(Sine, points);
    // The last turns scroll by until the user moves the view.
    if (Scrolling) {
        const double end = Samples / SamplesPerTurn;
        // After the first batch, end is 0.05, so the view runs from -3.95 to 0.05 and the curve
        // enters at the right edge. The limits of 1.2 leave room above and below the sine's peaks.
        Wave.SetView({end - ShownTurns, end, -1.2, 1.2});
    }
}

}  // namespace gallery
