// The GLFW host applies its layout: at once, when the window is resized and
// when an object asks for it. Runs on an X server (tests/run-under-x.sh).
#include "support/SizedObject.h"

#include <gui/Application.h>
#include <gui/GlfwHost.h>
#include <gui/Layout.h>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>

namespace mox::GUI::Testing {
namespace {

// Handles the window's events until done() is true or ten seconds pass.
template <class Done>
bool HandleEventsUntil(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        glfwWaitEventsTimeout(0.05);
    }
    return true;
}

TEST(GlfwHostTest, LayoutIsAppliedAtOnceOnEveryResizeAndWhenAnObjectAsks)
{
    Application app;
    GlfwHost::Options options;
    options.Title = "layout";
    options.Width = 200;
    options.Height = 100;
    GlfwHost host(app, options);
    SizedObject left(app, Wide(0, 50));
    SizedObject right(app, Wide(0, 50));
    Row row;
    row.Add(left, 1);
    row.Add(right, 1);

    host.SetLayout(row);
    EXPECT_EQ(EdgesOf(left.Area()), (Edges{0, 0, 100, 100}));
    EXPECT_EQ(EdgesOf(right.Area()), (Edges{100, 0, 200, 100}));
    EXPECT_FALSE(app.NeedsLayout());

    glfwSetWindowSize(host.Window(), 300, 150);
    ASSERT_TRUE(HandleEventsUntil([&] { return right.Area().Right == 300; })) << "the layout did not follow the resize";
    EXPECT_EQ(EdgesOf(left.Area()), (Edges{0, 0, 150, 150}));
    EXPECT_EQ(EdgesOf(right.Area()), (Edges{150, 0, 300, 150}));

    right.Given = Wide(0, 50, 50);
    right.RequestLayout();
    EXPECT_TRUE(app.NeedsLayout());
    host.Draw();
    EXPECT_FALSE(app.NeedsLayout());
    EXPECT_EQ(EdgesOf(left.Area()), (Edges{0, 0, 250, 150}));
    EXPECT_EQ(EdgesOf(right.Area()), (Edges{250, 0, 300, 150}));

    // Without a layout, a resize moves nothing.
    host.SetLayout(nullptr);
    glfwSetWindowSize(host.Window(), 400, 150);
    ASSERT_TRUE(HandleEventsUntil([&] {
        int width = 0;
        int height = 0;
        glfwGetWindowSize(host.Window(), &width, &height);
        return width == 400;
    }));
    host.Draw();
    EXPECT_EQ(EdgesOf(right.Area()), (Edges{250, 0, 300, 150}));
}

}  // namespace
}  // namespace mox::GUI::Testing
