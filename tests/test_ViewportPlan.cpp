// Where a view over rows puts its rows and its bars: each bar only when
// the content needs it, the one bar's room bringing in the other, a header
// cut to the room there is.
#include <gui/ViewportPlan.h>

#include <gtest/gtest.h>

#include <vector>

namespace mox::GUI::Testing {
namespace {

bool Same(const Rectangle& a, const Rectangle& b)
{
    // Exact comparison suits these cases, whose edges are whole numbers.
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// A room of 100 by 80 at (10, 20), bars 10 thick.
TEST(ViewportPlan, EachBarShowsWhenTheContentNeedsIt)
{
    // Header is the height asked for above the rows. Viewport gives the expected edges in the
    // order left, top, right, bottom.
    struct Case {
        const char* What;
        float Header;
        double ContentHeight;
        float ContentWidth;
        bool Vertical;
        bool Horizontal;
        Rectangle Viewport;
    };
    // The room is 100 wide and 80 high, and each bar shown takes 10. Content 75 high fits until a
    // width of 101 brings in the horizontal bar: 70 is left, so the vertical bar comes too. A
    // header of 200 is cut to 80, which puts the viewport's top at 100, on its bottom.
    const std::vector<Case> cases = {
        {"it fits", 0, 80, 100, false, false, {10, 20, 110, 100}},
        {"taller", 0, 81, 0, true, false, {10, 20, 100, 100}},
        {"wider", 0, 50, 101, false, true, {10, 20, 110, 90}},
        {"both", 0, 500, 500, true, true, {10, 20, 100, 90}},
        {"as wide as the room the vertical bar leaves", 0, 81, 90, true, false, {10, 20, 100, 100}},
        {"a pixel wider than that", 0, 81, 91, true, true, {10, 20, 100, 90}},
        {"the horizontal bar's room makes it too tall", 0, 75, 101, true, true, {10, 20, 100, 90}},
        {"and not when it still fits", 0, 70, 101, false, true, {10, 20, 110, 90}},
        {"a header above the rows", 30, 50, 0, false, false, {10, 50, 110, 100}},
        {"a header makes the content too tall", 30, 60, 0, true, false, {10, 50, 100, 100}},
        {"a header taller than the room", 200, 0, 0, false, false, {10, 100, 110, 100}},
    };
    for (const Case& test : cases) {
        const auto plan =
            Implementation::PlanViewport({10, 20, 110, 100}, test.Header, 10, test.ContentHeight, test.ContentWidth);
        EXPECT_EQ(plan.Vertical, test.Vertical) << test.What;
        EXPECT_EQ(plan.Horizontal, test.Horizontal) << test.What;
        EXPECT_TRUE(Same(plan.Viewport, test.Viewport)) << test.What;
        const Rectangle& view = plan.Viewport;
        // The bars are checked even when hidden: each spans the strip between the viewport and the
        // room's edge, which then has no thickness. With both shown, neither covers the corner.
        EXPECT_TRUE(Same(plan.VerticalBar, {view.Right, view.Top, 110, view.Bottom})) << test.What;
        EXPECT_TRUE(Same(plan.HorizontalBar, {view.Left, view.Bottom, view.Right, 100})) << test.What;
    }
}

TEST(ViewportPlan, NoRoomLeavesAnEmptyViewport)
{
    // The right and bottom edges lie 5 before the left and top ones, so the extents may come out
    // negative as well as zero.
    const auto plan = Implementation::PlanViewport({10, 20, 5, 15}, 4, 10, 100, 100);
    EXPECT_LE(plan.Viewport.Right - plan.Viewport.Left, 0);
    EXPECT_LE(plan.Viewport.Bottom - plan.Viewport.Top, 0);
    EXPECT_TRUE(plan.Vertical && plan.Horizontal);
}

}  // namespace
}  // namespace mox::GUI::Testing
