// The layout of a menu's items as a function of their measures alone.
#include <gui/MenuLayout.h>

#include <gtest/gtest.h>

#include <vector>

namespace mox::GUI::Testing {
namespace {

using Implementation::MenuMeasures;
using Implementation::MenuPlan;
using Implementation::MenuRow;
using Implementation::PlanMenu;

// A line of 17 pixels, a padding of 6 and a frame of 1, as the themes'.
constexpr MenuMeasures Measures{16.4F, 6, 1};

MenuRow Item(float text, float shortcut = 0, bool checkable = false, bool submenu = false)
{
    return {false, text, shortcut, checkable, submenu};
}

constexpr MenuRow Separator{true, 500, 500, true, true};

TEST(MenuLayoutTest, ColumnsMakeRoomForWhatTheItemsHave)
{
    struct Case {
        const char* what;
        std::vector<MenuRow> rows;
        float width;
        float textLeft;
        float shortcutRight;
        float arrowLeft;
    };
    // Width: frame 1 + padding 6, marks 17 + 6 when checkable, the widest
    // caption, a line 17 and the widest shortcut when there are some,
    // arrows 17 + 6 when there are submenus, padding 6 + frame 1; at least
    // six lines, 102.
    const Case cases[] = {
        {"captions alone", {Item(150.2F), Item(90)}, 7 + 151 + 7, 7, 165 - 7, 165 - 7 - 17},
        {"a short caption takes the least width", {Item(20)}, 102, 7, 102 - 7, 102 - 7 - 17},
        {"a checkable item", {Item(150), Item(90, 0, true)}, 7 + 23 + 150 + 7, 30, 187 - 7, 187 - 7 - 17},
        {"shortcuts", {Item(150, 40), Item(90, 60.5F)}, 7 + 150 + 17 + 61 + 7, 7, 242 - 7, 242 - 7 - 17},
        {"a submenu", {Item(150), Item(90, 0, false, true)}, 7 + 150 + 23 + 7, 7, 187 - 7 - 23, 187 - 7 - 17},
        {"everything",
         {Item(150, 40, true), Item(90, 0, false, true)},
         7 + 23 + 150 + 17 + 40 + 23 + 7,
         30,
         267 - 7 - 23,
         267 - 7 - 17},
        {"separators count for nothing across", {Item(150), Separator}, 164, 7, 157, 140},
    };
    for (const Case& c : cases) {
        MenuPlan plan;
        PlanMenu(c.rows, Measures, plan);
        EXPECT_EQ(plan.Whole.Width, c.width) << c.what;
        EXPECT_EQ(plan.IndicatorLeft, 7) << c.what;
        EXPECT_EQ(plan.TextLeft, c.textLeft) << c.what;
        EXPECT_EQ(plan.ShortcutRight, c.shortcutRight) << c.what;
        EXPECT_EQ(plan.ArrowLeft, c.arrowLeft) << c.what;
        EXPECT_EQ(plan.MarkSide, 17) << c.what;
    }
}

TEST(MenuLayoutTest, RowsStackInTheFrameAndAreFoundByHeight)
{
    MenuPlan plan;
    PlanMenu({Item(10), Separator, Item(10), Item(10)}, Measures, plan);
    // The frame and half the padding; items 23 high, a separator 7.
    EXPECT_EQ(plan.Tops, (std::vector<float>{4, 27, 34, 57, 80}));
    EXPECT_EQ(plan.Whole.Height, 84);
    struct Case {
        float y;
        int row;
    };
    const Case cases[] = {{3.9F, -1}, {4, 0}, {26.9F, 0}, {27, 1}, {33, 1}, {34, 2}, {79.9F, 3}, {80, -1}, {-5, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(plan.RowAt(c.y), c.row) << c.y;
    }

    PlanMenu({}, Measures, plan);
    EXPECT_EQ(plan.Tops, (std::vector<float>{4}));
    EXPECT_EQ(plan.Whole.Height, 8) << "an empty menu is its frame and padding";
    EXPECT_EQ(plan.RowAt(4), -1);
}

}  // namespace
}  // namespace mox::GUI::Testing
