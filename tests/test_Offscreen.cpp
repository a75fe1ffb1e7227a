// The offscreen example draws the picture shown in the README: it must redraw
// it pixel for pixel, and the picture must show the scene's rectangles.
#include "support/ChildProcess.h"

#include <common/Picture.h>
#include <offscreen/Scene.h>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace mox::GUI::Testing {
namespace {

using examples::Picture;
using examples::ReadPng;

// One test runs the example as a child process and compares the PNG it writes with the committed
// one; the other compares chosen pixels of the committed PNG with the fill colours in the scene's
// own table. Together they tie program, picture and scene to each other. Colours are looked up by
// panel name and follow the scene, while the sample points are fixed numbers that must move when a
// panel does.
const offscreen::PanelLayout& Panel(const char* name)
{
    for (const offscreen::PanelLayout& layout : offscreen::Panels) {
        if (std::strcmp(layout.Name, name) == 0) {
            return layout;
        }
    }
    throw std::invalid_argument(name);
}

TEST(OffscreenExampleTest, RedrawsTheCommittedPicture)
{
    const std::string output = std::string(MOXGUI_TEST_OUTPUT_DIR) + "/offscreen.png";
    const RunResult run = RunProgram(MOXGUI_OFFSCREEN_PATH, {output});
    // Fatal, because after a failed run the output path may hold no picture, or one from an
    // earlier run.
    ASSERT_EQ(run.ExitStatus, 0) << run.Output;

    const Picture drawn = ReadPng(output);
    const Picture committed = ReadPng(MOXGUI_COMMITTED_PICTURE);
    EXPECT_EQ(drawn.Width, committed.Width);
    EXPECT_EQ(drawn.Height, committed.Height);
    // Compared inside EXPECT_TRUE so that a mismatch prints the hint instead of two whole pixel
    // buffers.
    EXPECT_TRUE(drawn.Rgba == committed.Rgba) << "regenerate docs/offscreen.png with mox-gui-offscreen";
}

TEST(OffscreenExampleTest, CommittedPictureShowsTheScene)
{
    const Picture picture = ReadPng(MOXGUI_COMMITTED_PICTURE);
    // The size must match before sampling, as the points reach as far as (310, 190).
    ASSERT_EQ(picture.Width, offscreen::Width);
    ASSERT_EQ(picture.Height, offscreen::Height);
    const offscreen::Colour black{0, 0, 0};
    struct Sample {
        int x, y;
        offscreen::Colour expected;
        const char* why;
    };
    // The pairs 19/20 and 199/200 pin the window's edges: it covers columns 20 to 199.
    const Sample samples[] = {
        {100, 100, Panel("window").Fill, "inside the window"},
        {280, 60, Panel("sidebar").Fill, "the sidebar, outside the window"},
        {175, 60, Panel("window").Fill, "the window, on a lower plane, is drawn over the sidebar"},
        {100, 40, Panel("title").Fill, "a child is drawn over its parent"},
        {170, 135, Panel("badge").Fill, "the badge, inside the window"},
        {230, 135, Panel("badge").Fill, "the badge, outside its parent the window"},
        {10, 10, black, "the hidden overlay draws nothing"},
        {310, 190, black, "nothing drawn here"},
        {19, 100, black, "just left of the window"},
        {20, 100, Panel("window").Fill, "the window's left column"},
        {199, 100, Panel("window").Fill, "the window's right column"},
        {200, 100, Panel("sidebar").Fill, "just right of the window"},
    };
    for (const Sample& sample : samples) {
        EXPECT_EQ(picture.At(sample.x, sample.y), sample.expected)
            << "(" << sample.x << ", " << sample.y << "): " << sample.why;
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
