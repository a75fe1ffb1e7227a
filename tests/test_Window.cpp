// The window example, used as a person would under a virtual X server by
// drive-window.sh: the lines it writes must tell exactly what the clicks and
// keys did, and its last frame must show the state they left.
#include "support/ChildProcess.h"

#include <common/Picture.h>
#include <window/Layout.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using examples::Colour;
using examples::Picture;

std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The number of a "timer tick N" line.
std::optional<unsigned> TickNumber(const std::string& line)
{
    const std::string prefix = "timer tick ";
    if (line.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    return static_cast<unsigned>(std::stoul(line.substr(prefix.size())));
}

int MiddleX(window::Box box)
{
    return static_cast<int>((box.Left + box.Right) / 2);
}

int MiddleY(window::Box box)
{
    return static_cast<int>((box.Top + box.Bottom) / 2);
}

// Where the bar is: the left column of the bar colour along the track's middle row.
std::optional<int> BarLeft(const Picture& frame)
{
    const int row = MiddleY(window::TrackArea);
    for (int x = static_cast<int>(window::TrackArea.Left); x < static_cast<int>(window::TrackArea.Right); ++x) {
        if (frame.At(x, row) == window::BarColour) {
            return x;
        }
    }
    return std::nullopt;
}

// The final state that drive-window.sh leaves, but for where the bar is: the
// info panel hidden, the dialog gone, the timer button hovered and the toggle
// button focused, over the scene's panels.
void ExpectFinalState(const Picture& frame)
{
    using namespace window;
    ASSERT_EQ(frame.Width, Width);
    ASSERT_EQ(frame.Height, Height);
    struct Sample {
        int x, y;
        Colour expected;
        const char* why;
    };
    const Sample samples[] = {
        {MiddleX(InfoArea), MiddleY(InfoArea), BackColour, "the info panel is hidden: the back panel shows"},
        {150, 420, SidebarColour, "the dialog is gone from over the sidebar"},
        {230, 420, Background, "the dialog is gone: nothing is drawn where it was"},
        {300, 420, BackColour, "the dialog is gone from over the back panel"},
        {MiddleX(CloseArea), MiddleY(CloseArea), BackColour, "its close button went with it"},
        {190, 150, MainColour, "the main panel is drawn over the sidebar"},
        {400, 45, TitleColour, "the title strip, a child, over its panel"},
        {626, 20, BadgeColour, "the badge, sticking out of its panel"},
        {100, 20, SidebarColour, "the sidebar"},
        {40, 70, ButtonPalette.Normal, "the toggle button, neither hovered nor down"},
        {31, 85, ButtonPalette.Focus, "the toggle button's focus frame"},
        {40, 140, ButtonPalette.Hovered, "the timer button, hovered"},
        {31, 155, ButtonPalette.Hovered, "the timer button has no focus frame"},
    };
    for (const Sample& sample : samples) {
        EXPECT_EQ(frame.At(sample.x, sample.y), sample.expected)
            << "(" << sample.x << ", " << sample.y << "): " << sample.why;
    }
}

TEST(WindowExampleTest, ClicksKeysAndTimerDoWhatTheySay)
{
    const std::string screenshot = std::string(MOXGUI_TEST_OUTPUT_DIR) + "/window.png";
    const std::string log = std::string(MOXGUI_TEST_OUTPUT_DIR) + "/window.log";
    const RunResult run =
        RunProgram(MOXGUI_DRIVE_WINDOW, {MOXGUI_WINDOW_PATH, MOXGUI_CLOSE_WINDOW_PATH, screenshot, log});
    ASSERT_EQ(run.ExitStatus, 0) << "drive-window.sh failed; its messages are above";

    // The button signals in order; the ticks, counted from 1, all come while
    // the timer runs, between its two clicks.
    std::vector<std::string> signals;
    unsigned ticks = 0;
    int timerClicks = 0;
    for (const std::string& line : ReadLines(log)) {
        if (const std::optional<unsigned> tick = TickNumber(line)) {
            EXPECT_EQ(*tick, ticks + 1) << "ticks out of order";
            EXPECT_EQ(timerClicks, 1) << "a tick while the timer is stopped";
            ticks = *tick;
            continue;
        }
        timerClicks += line == "clicked timer" ? 1 : 0;
        signals.push_back(line);
    }
    const std::vector<std::string> expected = {
        "pressed toggle", "released toggle", "clicked toggle",  // hides the info panel
        "pressed timer",  "released timer",  "clicked timer",  // starts the timer
        "pressed close",  "released close",  "clicked close",  // destroys the dialog
        "pressed timer",  "released timer",  "clicked timer",  // Tab, Tab, Space: stops the timer
        "pressed toggle", "released toggle",  // released off the button: no click
    };
    EXPECT_EQ(signals, expected);
    EXPECT_GE(ticks, 3u);

    const Picture frame = examples::ReadPng(screenshot);
    ExpectFinalState(frame);
    EXPECT_EQ(BarLeft(frame), static_cast<int>(window::BarArea(ticks).Left)) << "the bar after " << ticks << " ticks";
}

TEST(WindowExampleTest, CommittedScreenshotShowsTheFinalState)
{
    const Picture frame = examples::ReadPng(MOXGUI_COMMITTED_SCREENSHOT);
    ExpectFinalState(frame);
    const std::optional<int> bar = BarLeft(frame);
    ASSERT_TRUE(bar.has_value()) << "no bar on the track";
    EXPECT_NE(*bar, static_cast<int>(window::BarArea(0).Left)) << "the bar has not moved";
}

}  // namespace
}  // namespace mox::GUI::Testing
