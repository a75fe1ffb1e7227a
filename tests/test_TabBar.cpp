// The tab bar against Qt's QTabBar: which tab a press, the keys and the
// wheel make current, which one takes a removed tab's place, how tabs that
// do not fit scroll; its looks in both themes, and its lifetime through its
// own signal.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/WidgetTest.h"

#include <gui/TabBar.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// Drives a bar of three tabs with presses, keys and wheel turns, and checks both the index that
// results and the signals that announced it. The fixture connects to CurrentChanged before it adds
// a tab, so Seen also holds the change made by the first AddTab; a test that counts signals
// empties it with TakeSeen just before the step it measures. Positions are asked of the bar
// through TabArea and the scroll areas, since tab widths follow the titles. The drawing tests
// render into an offscreen context and compare single pixels with the theme's colours.
class TabBarTest : public WidgetTest {
protected:
    TabBarTest()
    {
        // The index is read back from the bar, so an entry is what CurrentIndex() answers while
        // the signal is being delivered.
        Tabs.Connect(TabBar::CurrentChanged, [this] { Seen.push_back(Tabs.CurrentIndex()); });
        for (const char* title : {"Basics", "Data", "More"}) {
            Tabs.AddTab(title);
        }
    }

    // Aims at the middle of the tab and does not scroll first, so the tab must be in view.
    void ClickTab(int index)
    {
        const Rectangle tab = Tabs.TabArea(index);
        Click((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    }
    // Swaps instead of copying, so the record is empty afterwards and the next call returns only
    // what came since.
    std::vector<int> TakeSeen()
    {
        std::vector<int> taken;
        taken.swap(Seen);
        return taken;
    }

    TabBar Tabs{App, {0, 0, 400, 30}, 0};
    // One entry for each CurrentChanged, in order; -1 stands for a bar without tabs.
    std::vector<int> Seen;
};

TEST_F(TabBarTest, TheFirstTabBecomesCurrentAndATabIsAsWideAsItsTitle)
{
    EXPECT_EQ(TakeSeen(), std::vector<int>{0}) << "only the first AddTab changes the current tab";
    EXPECT_EQ(Tabs.Count(), 3);
    EXPECT_EQ(Tabs.TabText(2), "More");
    EXPECT_THROW(Tabs.TabText(3), std::out_of_range);
    EXPECT_FALSE(Tabs.Scrolls());
    // Carries the right edge of the tab before, so the loop proves that the tabs touch without gap
    // or overlap. After it, left is the sum of the widths, which the preferred width must equal.
    float left = 0;
    for (int index = 0; index < Tabs.Count(); ++index) {
        const Rectangle tab = Tabs.TabArea(index);
        EXPECT_EQ(tab.Left, left) << index;
        EXPECT_GT(tab.Right - tab.Left, 30) << index;
        left = tab.Right;
    }
    EXPECT_EQ(Tabs.Hint().Preferred.Width, left);
    EXPECT_EQ(Tabs.Hint().Preferred.Height, Tabs.Hint().Maximum.Height) << "a tab high, no more";
}

TEST_F(TabBarTest, APressTheKeysAndTheWheelChooseTheTabWithoutGoingRound)
{
    // Drops the 0 from the fixture's first AddTab, so that the list checked below starts with the
    // first case.
    TakeSeen();
    struct Case {
        const char* what;
        std::function<void()> act;
        int current;
    };
    // The cases form a chain: each starts from the tab the one before left current, so moving one
    // changes what the later ones expect. The wheel cases move no pointer themselves and rely on
    // the first click having put it over the bar.
    const Case cases[] = {
        {"a press on More", [&] { ClickTab(2); }, 2},
        {"Right at the last", [&] { Press(Keys::Right); }, 2},
        {"Left", [&] { Press(Keys::Left); }, 1},
        {"Home", [&] { Press(Keys::Home); }, 0},
        {"Left at the first", [&] { Press(Keys::Left); }, 0},
        {"End", [&] { Press(Keys::End); }, 2},
        {"Ctrl+Left is not the bar's", [&] { Press(Keys::Left, Modifiers::Control); }, 2},
        {"the wheel up, to the tab before", [&] { App.PointerScrolled(0, 1); }, 1},
        {"half a notch down", [&] { App.PointerScrolled(0, -0.5f); }, 1},
        {"and another half", [&] { App.PointerScrolled(0, -0.5f); }, 2},
        {"ten notches up", [&] { App.PointerScrolled(0, 10); }, 0},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(Tabs.CurrentIndex(), c.current) << c.what;
    }
    EXPECT_EQ(App.Focus(), &Tabs) << "a press focuses the bar";
    // Seven entries for eleven cases: the four that leave the tab as it was are silent, and ten
    // notches up from 2 report a single 0, without a stop at 1.
    EXPECT_EQ(TakeSeen(), (std::vector<int>{2, 1, 0, 2, 1, 2, 0}));
    EXPECT_FALSE(App.KeyPressed(Keys::Left, Modifiers::Control));
}

// As Qt's default, the tab to the right of a removed current one takes its
// place, or the one to its left for the last.
TEST_F(TabBarTest, ARemovedCurrentTabGivesItsPlaceToTheOneOnItsRight)
{
    struct Case {
        int current, removed;
        int after;
        std::vector<int> seen;
    };
    // Read as current, removed, index afterwards, signals. In {1, 0, 0, {0}} the current tab stays
    // and only its index falls, which is signalled. In {1, 1, 1, {1}} the index stays but names
    // another tab, which is signalled too. Index 5 is no tab, and removing it changes nothing.
    const Case cases[] = {
        {1, 0, 0, {0}}, {1, 1, 1, {1}}, {2, 2, 1, {1}}, {0, 2, 0, {}}, {1, 5, 1, {}},
    };
    for (const Case& c : cases) {
        // Refills what the case before removed, so that each starts with three tabs.
        while (Tabs.Count() < 3) {
            Tabs.AddTab("Again");
        }
        Tabs.SetCurrentIndex(c.current);
        // SetCurrentIndex may have signalled as well; only the removal is to be measured.
        TakeSeen();
        Tabs.RemoveTab(c.removed);
        EXPECT_EQ(Tabs.CurrentIndex(), c.after) << c.current << " removing " << c.removed;
        EXPECT_EQ(TakeSeen(), c.seen) << c.current << " removing " << c.removed;
    }
    while (Tabs.Count() > 0) {
        Tabs.RemoveTab(0);
    }
    EXPECT_EQ(Tabs.CurrentIndex(), -1);
    EXPECT_EQ(Seen.back(), -1);
}

// Ten tabs in a bar narrower than they are: the arrows scroll by a tab, no
// further than fills the bar, and the current tab is always in view.
TEST_F(TabBarTest, TabsThatDoNotFitScrollWithTheArrowsAndTheCurrentOneStaysInView)
{
    for (int index = 3; index < 10; ++index) {
        Tabs.AddTab("Page " + std::to_string(index));
    }
    Tabs.SetArea({0, 0, 300, 30});
    ASSERT_TRUE(Tabs.Scrolls());
    EXPECT_EQ(Tabs.FirstShown(), 0);
    const Rectangle right = Tabs.ScrollRightArea();
    const Rectangle left = Tabs.ScrollLeftArea();
    EXPECT_EQ(right.Right, 300);
    EXPECT_EQ(left.Right, right.Left);
    EXPECT_EQ(Tabs.TabAt(left.Left + 2, 15), -1) << "a tab behind the arrows is not hit";

    int last = 0;
    // Twenty presses are more than ten tabs can need, so the surplus ones prove that scrolling
    // stops at the end.
    for (int press = 0; press < 20; ++press) {
        Click(right.Left + 4, 15);
        last = Tabs.FirstShown();
    }
    EXPECT_GT(last, 0);
    EXPECT_LE(Tabs.TabArea(9).Right, left.Left) << "scrolled to the end, the last tab shows whole";
    // Tab last - 1 is the one just scrolled out. If the gap between tab 9 and the arrows could
    // hold it, one press fewer would have been enough.
    EXPECT_GT(Tabs.TabArea(9).Right, left.Left - (Tabs.TabArea(last - 1).Right - Tabs.TabArea(last - 1).Left))
        << "and no further than that";
    EXPECT_EQ(Tabs.CurrentIndex(), 0) << "the arrows do not change the current tab";

    Tabs.SetCurrentIndex(1);
    EXPECT_EQ(Tabs.FirstShown(), 1) << "the current tab scrolled back into view";
    Press(Keys::End);
    EXPECT_EQ(Tabs.FirstShown(), last);
    // Starts fully scrolled and walks back, so the bar has to scroll on the way; neither edge of
    // the current tab may be cut off.
    for (int index = 9; index >= 0; --index) {
        Tabs.SetCurrentIndex(index);
        const Rectangle tab = Tabs.TabArea(index);
        EXPECT_GE(tab.Left, 0) << index;
        EXPECT_LE(tab.Right, left.Left) << index;
    }
    // The offset has to fall back by itself: without arrows nothing would bring the first tabs
    // into view again.
    Tabs.SetArea({0, 0, 2000, 30});
    EXPECT_FALSE(Tabs.Scrolls());
    EXPECT_EQ(Tabs.FirstShown(), 0) << "a bar that grew shows every tab";
}

// The handler deletes the bar while the bar's own input code is still running, so that code may
// not touch the bar once it has signalled.
TEST_F(TabBarTest, ABarDestroyedFromItsOwnSignalEndsItsInput)
{
    struct Case {
        const char* what;
        std::function<void(TabBar&)> act;
    };
    const Case cases[] = {
        {"a press",
         [&](TabBar& bar) {
             const Rectangle tab = bar.TabArea(1);
             Click(tab.Left + 5, tab.Top + 10);
         }},
        {"a key",
         [&](TabBar& bar) {
             App.SetFocus(&bar);
             Press(Keys::Right);
         }},
        {"the wheel",
         [&](TabBar& bar) {
             App.PointerMoved(bar.Area().Left + 5, bar.Area().Top + 10);
             App.PointerScrolled(0, -1);
         }},
        {"a removal", [&](TabBar& bar) { bar.RemoveTab(0); }},
    };
    for (const Case& c : cases) {
        // Lies below the fixture's bar, which ends at 30, so the pointer meets only this one.
        auto bar = std::make_unique<TabBar>(App, Rectangle{0, 100, 400, 130}, 0);
        bar->AddTab("One");
        bar->AddTab("Two");
        bool destroyed = false;
        // Connected after both tabs are in, as the first AddTab would otherwise signal and destroy
        // the bar before the case runs.
        bar->Connect(TabBar::CurrentChanged, [&] {
            destroyed = true;
            bar.reset();
        });
        c.act(*bar);
        EXPECT_TRUE(destroyed) << c.what;
        // Input after the end: the application may no longer hold the bar as its focus or as the
        // object under the pointer.
        Press(Keys::Left);
        App.PointerScrolled(0, 1);
    }
}

// The current tab in the window's colour, open at the bottom onto the line
// under the bar; the others lower, on the button's face; disabled, every
// face and every title in the disabled colours.
TEST_F(TabBarTest, DrawsTheCurrentTabOpenOntoThePageAndTheOthersLowerInEachTheme)
{
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        // Leaves tab 0 as the lower tab to compare with.
        Tabs.SetCurrentIndex(1);
        for (const bool enabled : {true, false}) {
            Tabs.SetEnabled(enabled);
            // A fresh context for each pass, made before DrawGUI; pixels that nothing draws on
            // stay black.
            OffscreenContext gl(400, 40);
            App.DrawGUI();
            const Pixels pixels(gl);
            const Rectangle first = Tabs.TabArea(0);
            const Rectangle current = Tabs.TabArea(1);
            const Colour face = enabled ? theme.Button : theme.Window;
            EXPECT_EQ(pixels.At(first.Left + 3, first.Top + 1), (Colour{0, 0, 0})) << "above a lower tab, nothing";
            EXPECT_EQ(pixels.At(first.Left + 3, first.Top + 4), face) << enabled;
            EXPECT_EQ(pixels.At(current.Left + 3, current.Top + 4), theme.Window) << enabled;
            EXPECT_EQ(pixels.At(current.Left, current.Top + 10), theme.Frame) << enabled;
            // Row 29 is the last of the bar. The line runs along it under the other tabs and on
            // towards the right end, and breaks only under the current one.
            EXPECT_EQ(pixels.At(current.Left + 3, 29), theme.Window) << "the current tab opens downwards";
            EXPECT_EQ(pixels.At(first.Left + 3, 29), theme.Frame) << "the line under the bar";
            EXPECT_EQ(pixels.At(390, 29), theme.Frame);
            const Colour ink = enabled ? theme.Text : theme.DisabledText;
            // Counts pixels in the exact ink instead of testing one, as where the strokes fall
            // depends on the font.
            EXPECT_GT(pixels.Count(static_cast<int>(current.Left), 0, static_cast<int>(current.Right), 30, ink), 10)
                << "the title in the ink of the state";
        }
        // The inner loop ends with the bar disabled.
        Tabs.SetEnabled(true);
        App.SetFocus(&Tabs);
        OffscreenContext gl(400, 40);
        App.DrawGUI();
        const Rectangle current = Tabs.TabArea(1);
        EXPECT_EQ(Pixels(gl).At(current.Left + 2, current.Top + 2), theme.FocusFrame) << "the focus on the current tab";
        App.SetFocus(nullptr);
    }
}

TEST_F(TabBarTest, ScrollingArrowsShowWhichWayThereIsMoreInEachTheme)
{
    for (int index = 3; index < 10; ++index) {
        Tabs.AddTab("Page " + std::to_string(index));
    }
    Tabs.SetArea({0, 0, 300, 30});
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        OffscreenContext gl(300, 30);
        App.DrawGUI();
        const Pixels pixels(gl);
        const Rectangle left = Tabs.ScrollLeftArea();
        const Rectangle right = Tabs.ScrollRightArea();
        // Each arrow is looked for in the middle of its area and the button's face near the
        // corner. Both areas share this row.
        const float middle = (left.Top + left.Bottom) / 2;
        EXPECT_EQ(pixels.At(left.Left + 2, left.Top + 2), theme.Button);
        EXPECT_EQ(pixels.At((left.Left + left.Right) / 2, middle), theme.DisabledText) << "nothing to the left";
        EXPECT_EQ(pixels.At((right.Left + right.Right) / 2, middle), theme.Text) << "more to the right";
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
