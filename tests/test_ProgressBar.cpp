// The progress bar's range, share and text, and what it draws.
#include "support/OffscreenContext.h"
#include "support/WidgetTest.h"

#include <gui/ProgressBar.h>
#include <gui/Theme.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// The first tests set range and value and check the text, the signals and the redraw request; the
// later ones draw the bar into a context slightly larger than it and read the pixels back. At 202
// pixels wide with a one pixel frame the bar has 200 inside, two for each percent, which is where
// the expected columns come from. The bar belongs to the base fixture's App, whose DrawGUI draws
// it.
class ProgressBarTest : public WidgetTest {
protected:
    ProgressBar Bar{App, {0, 0, 202, 24}, 0};
};

TEST_F(ProgressBarTest, TheTextIsTheValuesShareOfTheRangeRounded)
{
    struct Case {
        int minimum, maximum, value;
        const char* text;
    };
    const Case cases[] = {
        {0, 100, 42, "42%"},
        {0, 100, 0, "0%"},
        {0, 100, 100, "100%"},
        {0, 100, 150, "100%"},
        {0, 100, -5, "0%"},
        {0, 8, 1, "13%"},
        {0, 200, 1, "1%"},
        {0, 1000, 5, "1%"},
        {0, 1000, 4, "0%"},
        {-50, 50, 0, "50%"},
        {10, 10, 10, "0%"},
        // A range that shrinks far below the value it held.
        {0, INT_MAX, INT_MAX, "100%"},
        {0, 1, 1, "100%"},
        {INT_MIN, INT_MAX, INT_MIN, "0%"},
        {0, 1, 0, "0%"},
    };
    for (const Case& c : cases) {
        Bar.SetRange(c.minimum, c.maximum);
        Bar.SetValue(c.value);
        EXPECT_EQ(Bar.Text(), c.text) << c.minimum << ".." << c.maximum << " at " << c.value;
    }
}

// The text drawn follows a new range that leaves the value as it was.
TEST_F(ProgressBarTest, TheTextDrawnFollowsANewRange)
{
    OffscreenContext gl(220, 30);
    const auto drawn = [&] {
        App.DrawGUI();
        return gl.ReadRows();
    };
    Bar.SetValue(50);
    Bar.SetRange(0, 200);
    ASSERT_EQ(Bar.Value(), 50);
    const std::vector<unsigned char> changed = drawn();
    Bar.SetVisible(false);
    ProgressBar fresh(App, {0, 0, 202, 24}, 0);
    fresh.SetRange(0, 200);
    fresh.SetValue(50);
    EXPECT_TRUE(drawn() == changed) << "both read " << fresh.Text();
}

TEST_F(ProgressBarTest, ValueChangedOncePerChangeAndARedraw)
{
    Watch(Bar, ProgressBar::ValueChanged);
    // Drawing first clears the pending redraw, so the next check sees what SetValue(0) alone does:
    // the value is 0 already, and nothing follows.
    App.DrawGUI();
    Bar.SetValue(0);
    EXPECT_FALSE(App.NeedsRedraw());
    Bar.SetValue(30);
    // Narrowing the range pulls 30 down to 20, which counts as the second change.
    Bar.SetRange(0, 20);
    EXPECT_EQ(Bar.Value(), 20);
    EXPECT_TRUE(App.NeedsRedraw());
    EXPECT_EQ(TakeSignals(), (std::vector<std::string>{"ValueChanged", "ValueChanged"}));
    EXPECT_FALSE(App.PointerPressed(10, 10, PointerButtons::Left)) << "no input";
    EXPECT_EQ(App.Focus(), nullptr) << "no focus";
}

TEST_F(ProgressBarTest, FillsItsShareInsideTheFrame)
{
    OffscreenContext gl(220, 30);
    // Text would cover some of the pixels sampled below.
    Bar.SetTextVisible(false);
    Bar.SetValue(25);
    App.DrawGUI();
    const std::vector<unsigned char> rows = gl.ReadRows();
    const Theme& theme = Theme::Of(App);
    const auto at = [&](int x, int y) {
        const std::size_t offset = (static_cast<std::size_t>(y) * 220 + static_cast<std::size_t>(x)) * 4;
        return Colour{rows[offset], rows[offset + 1], rows[offset + 2]};
    };
    // Row 10 is clear of the top and bottom frame. Columns 1 to 50 are filled at 25 of 100, and 51
    // is the first beyond them.
    EXPECT_EQ(at(0, 10), theme.Frame);
    EXPECT_EQ(at(1, 10), theme.Highlight);
    EXPECT_EQ(at(50, 10), theme.Highlight) << "a quarter of the 200 pixels inside";
    EXPECT_EQ(at(51, 10), theme.Base);
    EXPECT_EQ(at(201, 10), theme.Frame);
}

// Every pixel of a full bar's inside is the highlight, its text colour or a
// blend of the two; of an empty bar, the base, the text or a blend: the text
// reads in the colour that fits what lies under it.
TEST_F(ProgressBarTest, ItsTextTakesTheColourThatReadsOnWhatLiesUnderIt)
{
    const Theme& theme = Theme::Of(App);
    struct Case {
        int value;
        Colour under;
        Colour text;
    };
    for (const Case& c : {Case{100, theme.Highlight, theme.HighlightedText}, Case{0, theme.Base, theme.Text}}) {
        OffscreenContext gl(220, 30);
        Bar.SetValue(c.value);
        App.DrawGUI();
        const std::vector<unsigned char> rows = gl.ReadRows();
        int inked = 0;
        // Leaves out the frame and one more pixel on every side.
        for (int y = 2; y < 22; ++y) {
            for (int x = 2; x < 200; ++x) {
                const std::size_t offset = (static_cast<std::size_t>(y) * 220 + static_cast<std::size_t>(x)) * 4;
                const Colour pixel{rows[offset], rows[offset + 1], rows[offset + 2]};
                // The share of the text colour, from the channel that tells the two apart most.
                const auto share = [&](auto channel) {
                    const int span = channel(c.text) - channel(c.under);
                    return span == 0 ? 0.0 : static_cast<double>(channel(pixel) - channel(c.under)) / span;
                };
                // Red gives the share, and green and blue must then fit that same share. From 40
                // under the text to 240 in it, a red of 140 gives 0.5.
                const double t = share([](const Colour& colour) { return int{colour.Red}; });
                const auto blend = [&](auto channel) {
                    return channel(c.under) + t * (channel(c.text) - channel(c.under));
                };
                ASSERT_NEAR(pixel.Green, blend([](const Colour& colour) { return int{colour.Green}; }), 3)
                    << "value " << c.value << " at " << x << ' ' << y;
                ASSERT_NEAR(pixel.Blue, blend([](const Colour& colour) { return int{colour.Blue}; }), 3)
                    << "value " << c.value << " at " << x << ' ' << y;
                // Bare background passes the blend checks with a share of 0, so counting pixels
                // that are mostly text shows that text was drawn at all.
                inked += t > 0.5 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 20) << "the text is drawn at value " << c.value;
    }
}

// With an empty range the bar is busy: a block a quarter of it wide sweeps
// across and back, in either theme, and no share or text is drawn.
TEST_F(ProgressBarTest, ABusyBarSweepsABlockToAndFroInEitherTheme)
{
    clock_t now = 0;
    App.SetTimeSource([&now] { return now; });
    Bar.SetRange(0, 0);
    ASSERT_TRUE(Bar.IsBusy());
    struct Case {
        clock_t time;
        float left;
    };
    // The inside is 200 pixels: the block is 50 wide and travels 150.
    const Case cases[] = {{0, 1}, {500, 76}, {1000, 151}, {1500, 76}, {2000, 1}, {2250, 39}};
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        for (const Case& c : cases) {
            now = c.time;
            OffscreenContext gl(220, 30);
            App.DrawGUI();
            const std::vector<unsigned char> rows = gl.ReadRows();
            const auto at = [&](float x) {
                const std::size_t offset = (std::size_t{10} * 220 + static_cast<std::size_t>(x)) * 4;
                return Colour{rows[offset], rows[offset + 1], rows[offset + 2]};
            };
            EXPECT_EQ(Bar.BusyBlock().Left, c.left) << "at " << c.time << " ms";
            EXPECT_EQ(at(c.left), theme.Highlight) << "at " << c.time << " ms";
            EXPECT_EQ(at(c.left + 49), theme.Highlight) << "at " << c.time << " ms";
            if (c.left > 1) {
                EXPECT_EQ(at(c.left - 1), theme.Base) << "at " << c.time << " ms";
            }
            if (c.left < 151) {
                EXPECT_EQ(at(c.left + 50), theme.Base) << "at " << c.time << " ms";
            }
        }
    }
    Bar.SetEnabled(false);
    OffscreenContext gl(220, 30);
    App.DrawGUI();
    const std::vector<unsigned char> rows = gl.ReadRows();
    const std::size_t offset = (std::size_t{10} * 220 + 60) * 4;
    EXPECT_EQ((Colour{rows[offset], rows[offset + 1], rows[offset + 2]}), Theme::Of(App).DisabledText)
        << "a disabled busy bar";
}

// The busy bar's timer runs only while passes draw it, so that a window
// with no busy bar in view asks for no frame.
TEST_F(ProgressBarTest, TheBusyTimerRunsOnlyWhilePassesDrawTheBar)
{
    clock_t now = 0;
    App.SetTimeSource([&now] { return now; });
    OffscreenContext gl(220, 30);
    const auto tick = [&] {
        now += 40;
        App.FireTimers();
    };
    App.DrawGUI();
    EXPECT_FALSE(App.TimeToNextTimer().has_value()) << "a bar that is not busy has no timer";

    Bar.SetRange(5, 5);
    EXPECT_TRUE(App.NeedsRedraw());
    App.DrawGUI();
    ASSERT_TRUE(App.TimeToNextTimer().has_value()) << "drawn busy, it pulses";
    for (int frame = 0; frame < 3; ++frame) {
        tick();
        EXPECT_TRUE(App.NeedsRedraw()) << "frame " << frame;
        App.DrawGUI();
    }

    Bar.SetVisible(false);
    App.DrawGUI();
    tick();
    App.DrawGUI();
    tick();
    EXPECT_FALSE(App.NeedsRedraw()) << "hidden, it asks for no frame a tick after the last pass that drew it";
    EXPECT_FALSE(App.TimeToNextTimer().has_value()) << "and its timer stopped";
    tick();
    EXPECT_FALSE(App.NeedsRedraw());

    Bar.SetVisible(true);
    App.DrawGUI();
    EXPECT_TRUE(App.TimeToNextTimer().has_value()) << "shown again, it pulses again";
    Bar.SetRange(0, 100);
    App.DrawGUI();
    tick();
    EXPECT_FALSE(App.NeedsRedraw()) << "no longer busy";
    EXPECT_FALSE(App.TimeToNextTimer().has_value());
}

TEST(ProgressBarLifetime, ABusyBarDestroyedWhilePulsingStopsItsTimer)
{
    SetTraceOutput(nullptr);
    Application app;
    {
        OffscreenContext gl(220, 30);
        ProgressBar bar(app, {0, 0, 202, 24}, 0);
        bar.SetRange(0, 0);
        app.DrawGUI();
        ASSERT_TRUE(app.TimeToNextTimer().has_value());
    }
    EXPECT_FALSE(app.TimeToNextTimer().has_value());
    app.FireTimers();
    SetTraceOutput(&std::cout);
}

}  // namespace
}  // namespace mox::GUI::Testing
