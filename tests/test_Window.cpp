// The window example, used as a person would under a virtual X server by
// drive-window.sh: the lines it writes must tell exactly what the clicks and
// keys did, and its last frame must show the state they left, laid out for
// the window's last size, with the captions in their places. Its scene and
// dialog are also drawn and driven offscreen, for what the last frame does
// not show.
#include "support/ChildProcess.h"
#include "support/OffscreenContext.h"
#include "support/ScreenSpots.h"

#include <common/Picture.h>
#include <gui/Application.h>
#include <gui/Trace.h>
#include <window/Design.h>
#include <window/Scene.h>
#include <window/Widgets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using examples::Colour;
using examples::Picture;

// The number of a "timer tick N" line.
std::optional<unsigned> TickNumber(const std::string& line)
{
    const std::string prefix = "timer tick ";
    if (line.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    return static_cast<unsigned>(std::stoul(line.substr(prefix.size())));
}

// The size that drive-window.sh gives the window before it closes it.
constexpr float FinalWidth = 800;
constexpr float FinalHeight = 560;

int MiddleY(window::Box box)
{
    return static_cast<int>((box.Top + box.Bottom) / 2);
}

// The last state's boxes, as the window's layouts place them at its last
// size, the info panel shown again.
// The info panel's caption, wrapped at the panel's width.
float FinalCaption()
{
    return window::InfoCaptionHeight(FinalWidth);
}

window::Box FinalMain()
{
    return window::MainArea(FinalWidth, FinalHeight, true, FinalCaption());
}

window::Box FinalInfo()
{
    return window::InfoArea(FinalWidth, FinalHeight, FinalCaption());
}

window::Box FinalTrack()
{
    return window::TrackArea(FinalMain());
}

// Where the bar is: the left column of the bar colour along the track's middle row.
std::optional<int> BarLeft(const Picture& frame)
{
    const window::Box track = FinalTrack();
    const int row = MiddleY(track);
    for (int x = static_cast<int>(track.Left); x < static_cast<int>(track.Right); ++x) {
        if (frame.At(x, row) == window::BarColour) {
            return x;
        }
    }
    return std::nullopt;
}

struct Sample {
    float x, y;
    Colour expected;
    std::string why;
};

// The pixels just inside the corners of a box.
std::vector<Sample> Corners(window::Box box, Colour expected, const std::string& what)
{
    return {{box.Left + 1, box.Top + 1, expected, what + ", top left"},
            {box.Right - 2, box.Top + 1, expected, what + ", top right"},
            {box.Left + 1, box.Bottom - 2, expected, what + ", bottom left"},
            {box.Right - 2, box.Bottom - 2, expected, what + ", bottom right"}};
}

// The final state that drive-window.sh leaves, but for where the bar is and
// the captions: the window at its last size with every object where the
// layouts put it, the dialog gone, the timer button hovered and the toggle
// button focused.
void ExpectFinalState(const Picture& frame)
{
    using namespace window;
    ASSERT_EQ(frame.Width, static_cast<int>(FinalWidth));
    ASSERT_EQ(frame.Height, static_cast<int>(FinalHeight));
    const Box main = FinalMain();
    const Box info = FinalInfo();
    const Box title = TitleArea(main);
    const Box track = FinalTrack();
    std::vector<Sample> samples = {
        {main.Left + 1, title.Bottom + 1, MainColour, "the main panel, below its title strip"},
        {main.Right - 2, main.Bottom - 2, MainColour, "the main panel, above the info panel"},
        {track.Right, static_cast<float>(MiddleY(track)), MainColour, "the main panel, right of its track"},
        {main.Left - 1, main.Top, BackColour, "the back panel, left of the main panel"},
        {main.Right, main.Top, BackColour, "the back panel, right of the main panel"},
        {main.Left, main.Bottom, BackColour, "the back panel, between the main and info panels"},
        {info.Left, info.Bottom, BackColour, "the back panel, below the info panel"},
        {FinalWidth - 1, FinalHeight - 1, BackColour, "the back panel to the window's corner"},
        {130, 420, SidebarColour, "the dialog is gone from over the sidebar"},
        {300, 500, InfoColour, "the dialog is gone from over the info panel"},
    };
    const std::vector<Sample> boxes[] = {
        Corners(SidebarArea(FinalHeight), SidebarColour, "the sidebar, the window's height"),
        Corners(title, TitleColour, "the title strip"),
        Corners(track, TrackColour, "the track"),
        Corners(info, InfoColour, "the info panel"),
        Corners(ButtonArea(0), ButtonPalette.Focus, "the toggle button's focus frame"),
        Corners(ButtonArea(1), ButtonPalette.Hovered, "the timer button, hovered, with no focus frame"),
        Corners(ButtonArea(2), ButtonPalette.Normal, "the reset button"),
    };
    for (const std::vector<Sample>& box : boxes) {
        samples.insert(samples.end(), box.begin(), box.end());
    }
    const Box toggle = ButtonArea(0);
    samples.push_back({toggle.Left + FocusFrame + 1, toggle.Top + FocusFrame + 1, ButtonPalette.Normal,
                       "the toggle button inside its frame, neither hovered nor down"});
    for (const Sample& sample : samples) {
        const int x = static_cast<int>(sample.x);
        const int y = static_cast<int>(sample.y);
        EXPECT_EQ(frame.At(x, y), sample.expected) << "(" << x << ", " << y << "): " << sample.why;
    }
}

// Where the pixels of one colour lie within a box: how many, and the box
// that bounds them.
struct Ink {
    int Count = 0;
    window::Box Bounds{0, 0, 0, 0};
};

// The pixels of the box that pass the test, from top left to bottom right.
template <class Counts>
Ink PixelsWithin(const Picture& frame, window::Box box, Counts counts)
{
    Ink ink;
    for (int y = static_cast<int>(box.Top); y < static_cast<int>(box.Bottom); ++y) {
        for (int x = static_cast<int>(box.Left); x < static_cast<int>(box.Right); ++x) {
            if (!counts(frame.At(x, y))) {
                continue;
            }
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            ink.Bounds = ink.Count == 0
                ? window::Box{fx, fy, fx + 1, fy + 1}
                : window::Box{std::min(ink.Bounds.Left, fx), std::min(ink.Bounds.Top, fy),
                              std::max(ink.Bounds.Right, fx + 1), std::max(ink.Bounds.Bottom, fy + 1)};
            ++ink.Count;
        }
    }
    return ink;
}

Ink InkWithin(const Picture& frame, window::Box box, Colour colour)
{
    return PixelsWithin(frame, box, [colour](Colour pixel) { return pixel == colour; });
}

// The pixels of text in colour over a plain background that the text
// covers at least half: every channel as near the text's as the
// background's. How many pixels are exactly the text's colour depends on the
// characters and where they fall (a "3" of the captions has three), and
// many more are half covered.
Ink TextWithin(const Picture& frame, window::Box box, Colour colour, Colour background)
{
    const auto nearer = [](unsigned char pixel, unsigned char text, unsigned char back) {
        return std::abs(pixel - text) <= std::abs(pixel - back);
    };
    return PixelsWithin(frame, box, [=](Colour pixel) {
        return nearer(pixel.Red, colour.Red, background.Red) && nearer(pixel.Green, colour.Green, background.Green) &&
            nearer(pixel.Blue, colour.Blue, background.Blue);
    });
}

// Each caption's text is drawn in its box, beginning at its left edge and
// centred on its middle row, and nothing of it outside the box within the
// object that holds it.
void ExpectCaptions(const Picture& frame)
{
    using namespace window;
    struct Case {
        Box holder;
        Box caption;
        Colour background;
        const char* what;
    };
    const Box title = TitleArea(FinalMain());
    const Case cases[] = {
        {ButtonArea(0), ButtonCaptionArea(ButtonArea(0)), ButtonPalette.Normal, ButtonCaptions[0]},
        {ButtonArea(1), ButtonCaptionArea(ButtonArea(1)), ButtonPalette.Hovered, ButtonCaptions[1]},
        {ButtonArea(2), ButtonCaptionArea(ButtonArea(2)), ButtonPalette.Normal, ButtonCaptions[2]},
        {title, TitleCaptionArea(title), TitleColour, TitleCaption},
        {FinalInfo(), InfoCaptionArea(FinalInfo(), FinalCaption()), InfoColour, InfoCaption},
        {FinalInfo(), FactArea(FinalInfo(), 0, false, FinalCaption()), InfoColour, FactNames[0]},
        {FinalInfo(), FactArea(FinalInfo(), 0, true, FinalCaption()), InfoColour, "the ticks' number"},
        {FinalInfo(), FactArea(FinalInfo(), 1, false, FinalCaption()), InfoColour, FactNames[1]},
        {FinalInfo(), FactArea(FinalInfo(), 1, true, FinalCaption()), InfoColour, "the window's size"},
    };
    for (const Case& c : cases) {
        const Ink inside = TextWithin(frame, c.caption, CaptionColour, c.background);
        ASSERT_GE(inside.Count, 10) << "\"" << c.what << "\": no text in its caption's box";

        EXPECT_LE(inside.Bounds.Left - c.caption.Left, 3) << "\"" << c.what << "\" begins at the left";
        const float middle = (c.caption.Top + c.caption.Bottom) / 2;
        EXPECT_NEAR((inside.Bounds.Top + inside.Bounds.Bottom) / 2, middle, 4)
            << "\"" << c.what << "\" is centred on its box's middle row";
    }
    // Within each object that holds captions, the text lies in their boxes alone.
    for (const Case& holder : cases) {
        int inBoxes = 0;
        for (const Case& c : cases) {
            inBoxes += c.holder.Left == holder.holder.Left && c.holder.Top == holder.holder.Top
                ? InkWithin(frame, c.caption, CaptionColour).Count
                : 0;
        }
        EXPECT_EQ(InkWithin(frame, holder.holder, CaptionColour).Count, inBoxes)
            << "text outside the captions' boxes in the holder of \"" << holder.what << "\"";
    }
}

TEST(WindowExampleTest, ClicksKeysTimerAndResizeDoWhatTheySay)
{
    const std::string screenshot = std::string(MOXGUI_TEST_OUTPUT_DIR) + "/window.png";
    const std::string log = std::string(MOXGUI_TEST_OUTPUT_DIR) + "/window.log";
    const RunResult run =
        RunProgram(MOXGUI_DRIVE_WINDOW, {MOXGUI_WINDOW_PATH, MOXGUI_CLOSE_WINDOW_PATH, screenshot, log});
    ASSERT_EQ(run.ExitStatus, 0) << "drive-window.sh failed; its messages are above";

    // The button signals and focus changes in order; the ticks, counted from
    // 1 and again from 1 after the reset, all come while the timer runs,
    // between its two clicks; the layouts, the last at the window's last size.
    std::vector<std::string> signals;
    std::vector<std::string> layouts;
    unsigned ticks = 0;
    int timerClicks = 0;
    for (const std::string& line : ReadLines(log)) {
        if (const std::optional<unsigned> tick = TickNumber(line)) {
            EXPECT_EQ(*tick, ticks + 1) << "ticks out of order";
            EXPECT_EQ(timerClicks, 1) << "a tick while the timer is stopped";
            ticks = *tick;
            continue;
        }
        if (line.compare(0, 7, "layout ") == 0) {
            layouts.push_back(line);
            continue;
        }
        timerClicks += line == "clicked timer" ? 1 : 0;
        ticks = line == "clicked reset" ? 0 : ticks;
        signals.push_back(line);
    }
    const std::vector<std::string> expected = {
        "focus toggle",   "pressed toggle",  "released toggle", "clicked toggle",  // hides the info panel
        "focus timer",    "pressed timer",   "released timer",  "clicked timer",  // starts the timer
        "focus reset",    "pressed reset",   "released reset",  "clicked reset",  // the bar starts again
        "focus close",    "pressed close",   "released close",  "clicked close",  // destroys the dialog
        "focus timer",    "pressed timer",   "released timer",  "clicked timer",  // stops the timer
        "focus toggle",   "pressed toggle",  "released toggle",  // released off the button: no click
        "pressed toggle", "released toggle",  // Escape cancels the press: no click
        "focus timer",    "focus reset",     "focus toggle",  // Tab in creation order, wrapping
        "focus reset",  // Shift+Tab
        "pressed reset",  "released reset",  // Space held, Escape: no click when Space comes up
        "focus toggle",  // Tab
        "pressed toggle", "released toggle", "clicked toggle",  // Space: shows the info panel again
    };
    EXPECT_EQ(signals, expected);
    EXPECT_GE(ticks, 1u);
    ASSERT_FALSE(layouts.empty());
    EXPECT_EQ(std::count(layouts.begin(), layouts.end(), "layout 640x480"), 3)
        << "at the start and when the info panel hides and shows; a tick changes no size";
    EXPECT_EQ(layouts.back(), "layout 800x560");

    const Picture frame = examples::ReadPng(screenshot);
    ExpectFinalState(frame);
    ExpectCaptions(frame);
    EXPECT_EQ(BarLeft(frame), static_cast<int>(window::BarArea(FinalTrack(), ticks).Left))
        << "the bar after " << ticks << " ticks";
}

// The trace silenced, for the tests that draw or drive the scene in process.
class OffscreenWindowTest : public ::testing::Test {
protected:
    OffscreenWindowTest() { SetTraceOutput(nullptr); }
    ~OffscreenWindowTest() override { SetTraceOutput(&std::cout); }
};

// The dialog's close button has no caption: its cross stands whole in its
// middle, not where the other buttons have their glyphs.
TEST_F(OffscreenWindowTest, TheCloseButtonHasItsCrossWholeInItsMiddle)
{
    const OffscreenContext context(window::Width, window::Height);
    Application app;
    const window::Dialog dialog(app);
    app.DrawGUI();
    const Picture frame{context.Width(), context.Height(), context.ReadRows()};

    const window::Box close = window::CloseArea;
    const Ink cross = InkWithin(frame, close, window::ButtonPalette.Glyph);
    ASSERT_GE(cross.Count, 50) << "no cross on the close button";
    EXPECT_NEAR((cross.Bounds.Left + cross.Bounds.Right) / 2, (close.Left + close.Right) / 2, 1);
    EXPECT_NEAR((cross.Bounds.Top + cross.Bounds.Bottom) / 2, (close.Top + close.Bottom) / 2, 1);
    EXPECT_GE(cross.Bounds.Right - cross.Bounds.Left, 22) << "the cross is cut";
}

// The timer's ticks change the count shown in the info panel, which keeps
// its size: they ask for a redraw and no layout, and so does the reset.
TEST_F(OffscreenWindowTest, TheTimerAndTheResetAskForNoLayout)
{
    const OffscreenContext context(window::Width, window::Height);
    clock_t now = 0;
    Application app;
    app.SetTimeSource([&now] { return now; });
    std::ostringstream log;
    window::Scene scene(app, log);
    scene.Apply(mox::GUI::Rectangle(0, 0, window::Width, window::Height));
    const auto click = [&app](window::Box button) {
        const float x = (button.Left + button.Right) / 2;
        const float y = (button.Top + button.Bottom) / 2;
        app.PointerMoved(x, y);
        app.PointerPressed(x, y, PointerButtons::Left);
        app.PointerReleased(x, y, PointerButtons::Left);
    };
    click(window::ButtonArea(1));
    app.ClearLayoutRequest();
    for (int tick = 1; tick <= 3; ++tick) {
        now += static_cast<clock_t>(window::TickSeconds * 1000);
        app.DrawGUI();
        app.FireTimers();
        EXPECT_TRUE(app.NeedsRedraw()) << "tick " << tick;
        EXPECT_FALSE(app.NeedsLayout()) << "tick " << tick;
    }
    click(window::ButtonArea(2));
    EXPECT_FALSE(app.NeedsLayout()) << "the reset";
    EXPECT_NE(log.str().find("timer tick 3\n"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("clicked reset\n"), std::string::npos) << log.str();
}

TEST(WindowExampleTest, CommittedScreenshotShowsTheFinalState)
{
    const Picture frame = examples::ReadPng(MOXGUI_COMMITTED_SCREENSHOT);
    ExpectFinalState(frame);
    ExpectCaptions(frame);
    EXPECT_TRUE(BarLeft(frame).has_value()) << "no bar on the track";
}

}  // namespace
}  // namespace mox::GUI::Testing
