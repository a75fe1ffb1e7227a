// The tab widget against Qt's QTabWidget: only the current page shown and
// laid out, Ctrl+Tab and Ctrl+Page Up/Down round the pages, the focus kept
// in view; its hint over every page, its looks in both themes, and its
// lifetime through its own signal and its pages' layouts.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/SizedObject.h"
#include "support/WidgetTest.h"

#include <gui/Layout.h>
#include <gui/PushButton.h>
#include <gui/TabWidget.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// An object that counts how often it is placed.
class Placed : public SizedObject {
public:
    using SizedObject::SizedObject;

    // Stays 0 until something places the object, which tells a page that was skipped from one laid
    // out again to the same area.
    int Placings = 0;

protected:
    void HandleAreaChange() override { ++Placings; }
};

// Three pages, each a button with a placed object below it in a column.
class TabWidgetTest : public WidgetTest {
protected:
    // The fixture owns the buttons, probes and columns; a page is only their parent, and the tab
    // widget only refers to the columns. They are held by pointer so that their addresses stay
    // fixed while the vectors grow.
    TabWidgetTest()
    {
        for (int index = 0; index < 3; ++index) {
            GraphicObject& page = Tabs.AddPage(Titles[index]);
            Buttons.push_back(std::make_unique<PushButton>(page, Titles[index]));
            // The second number is 100, 200 and 300 for the three pages, so the last page asks for
            // the most, which the test of the hint relies on.
            Probes.push_back(std::make_unique<Placed>(page, Wide(50, 100 + 100 * static_cast<float>(index))));
            Columns.push_back(std::make_unique<Column>());
            Columns.back()->Add(*Buttons.back());
            // The 1 lets the probe take the room left under the button, so its bottom edge meets
            // that of the page area.
            Columns.back()->Add(*Probes.back(), 1);
            Tabs.SetPageLayout(index, *Columns.back());
        }
        // Connected once the pages are in, so Seen starts empty: the first page becoming current
        // is not recorded.
        Tabs.Connect(TabWidget::CurrentChanged, [this] { Seen.push_back(Tabs.CurrentIndex()); });
    }

    std::vector<int> TakeSeen()
    {
        std::vector<int> taken;
        taken.swap(Seen);
        return taken;
    }

    const char* Titles[3] = {"Basics", "Data", "More"};
    // Declared before the vectors and so destroyed after them: columns go first, then the widgets
    // they place, then the pages that are the widgets' parents.
    TabWidget Tabs{App, {0, 0, 400, 300}, 0};
    std::vector<std::unique_ptr<PushButton>> Buttons;
    std::vector<std::unique_ptr<Placed>> Probes;
    std::vector<std::unique_ptr<Column>> Columns;
    std::vector<int> Seen;
};

TEST_F(TabWidgetTest, OnlyTheCurrentPageIsShownAndLaidOut)
{
    EXPECT_EQ(Tabs.CurrentIndex(), 0);
    EXPECT_EQ(Tabs.Tabs().Count(), 3);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(Tabs.Page(index).Visible, index == 0) << index;
    }
    const Rectangle page = Tabs.PageArea();
    EXPECT_EQ(Tabs.Page(0).Area().Top, page.Top);
    EXPECT_EQ(Buttons[0]->Area().Top, page.Top) << "the first page laid out over the page area";
    EXPECT_EQ(Probes[0]->Area().Bottom, page.Bottom);
    const int placed = Probes[1]->Placings;
    EXPECT_EQ(placed, 0) << "a hidden page is not laid out";
    Tabs.SetArea({0, 0, 500, 400});
    EXPECT_EQ(Probes[1]->Placings, 0) << "nor when the tab widget moves";
    EXPECT_EQ(Probes[0]->Area().Right, Tabs.PageArea().Right);

    Tabs.SetCurrentIndex(1);
    EXPECT_EQ(TakeSeen(), std::vector<int>{1});
    EXPECT_FALSE(Tabs.Page(0).Visible);
    EXPECT_TRUE(Tabs.Page(1).Visible);
    EXPECT_EQ(Probes[1]->Area().Bottom, Tabs.PageArea().Bottom) << "laid out as it is shown";
    // Both pages fill the same area and a hidden button keeps the place it last had, so this point
    // lies on button 0 and button 1 alike; only visibility decides which is hit.
    const Rectangle button = Buttons[0]->Area();
    EXPECT_EQ(App.ObjectAt((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2), Buttons[1].get())
        << "the hidden page's button is not hit";
    App.SetFocus(Buttons[1].get());
    App.KeyPressed(Keys::Tab, 0);
    EXPECT_EQ(App.Focus(), &Tabs.Tabs()) << "Tab passes over the hidden pages' buttons";
}

// Ctrl+Tab and Ctrl+Page Down go to the next page, round from the last;
// with Shift, or Page Up, to the one before. The focus on the page that
// goes moves to the bar.
TEST_F(TabWidgetTest, CtrlTabAndCtrlPageUpAndDownGoRoundThePages)
{
    const unsigned control = Modifiers::Control;
    const unsigned shift = Modifiers::Shift;
    struct Case {
        int key;
        unsigned modifiers;
        int current;
    };
    // A chain from page 0. Both Ctrl+Tab and the page keys are taken round each end: from 2 on to
    // 0, and from 0 back to 2.
    const Case cases[] = {
        {Keys::Tab, control, 1},         {Keys::Tab, control, 2},    {Keys::Tab, control, 0},
        {Keys::Tab, control | shift, 2}, {Keys::PageUp, control, 1}, {Keys::PageDown, control, 2},
        {Keys::PageDown, control, 0},    {Keys::PageUp, control, 2}, {Keys::Tab, control | shift, 1},
    };
    // The first key therefore has to move the focus as well as the page. In the later cases the
    // bar already has the focus, and the keys must work from there too.
    App.SetFocus(Buttons[0].get());
    for (const Case& c : cases) {
        EXPECT_TRUE(App.KeyPressed(c.key, c.modifiers)) << c.key << " " << c.modifiers;
        EXPECT_EQ(Tabs.CurrentIndex(), c.current) << c.key << " " << c.modifiers;
        EXPECT_EQ(App.Focus(), &Tabs.Tabs()) << "the focus left the hidden page for the bar";
    }
    EXPECT_EQ(TakeSeen(), (std::vector<int>{1, 2, 0, 2, 1, 2, 0, 2, 1}));
    // The chain ended on page 1, so this button is on the page that is shown.
    App.SetFocus(Buttons[1].get());
    EXPECT_FALSE(App.KeyPressed(Keys::PageDown, Modifiers::Alt | control)) << "Ctrl+Alt is not the tab widget's";
    EXPECT_EQ(App.Focus(), Buttons[1].get());
    // The higher index goes first: with page 0 removed before it, the last page would have become
    // page 1. The middle page is the one left.
    Tabs.RemovePage(2);
    Tabs.RemovePage(0);
    EXPECT_FALSE(App.KeyPressed(Keys::PageDown, control)) << "one page left: nothing to go round";
}

TEST_F(TabWidgetTest, APressOnATabShowsItsPage)
{
    // Switches through the pointer and the bar instead of SetCurrentIndex; the page has to follow
    // the bar, and the change is reported once.
    const Rectangle more = Tabs.Tabs().TabArea(2);
    Click((more.Left + more.Right) / 2, (more.Top + more.Bottom) / 2);
    EXPECT_EQ(Tabs.CurrentIndex(), 2);
    EXPECT_TRUE(Tabs.Page(2).Visible);
    EXPECT_EQ(TakeSeen(), std::vector<int>{2});
}

// As Qt's stacked pages: the tab widget asks for the largest page, hidden
// ones included, so that switching does not resize it.
TEST_F(TabWidgetTest, TheHintIsTheBarOverTheLargestPageWithTheFrame)
{
    const Theme& theme = Theme::Of(App);
    const SizeHint hint = Tabs.Hint();
    // Asked of the column itself while its page is hidden, since page 0 is the current one.
    const SizeHint largest = Columns[2]->Hint();
    const SizeHint bar = Tabs.Tabs().Hint();
    EXPECT_EQ(hint.Preferred.Width, std::max(bar.Preferred.Width, largest.Preferred.Width + 2 * theme.FrameWidth));
    // The frame counts twice in the width, for its two sides, but once in the height, for the
    // bottom: the line above the page is the bar's own last row.
    EXPECT_EQ(hint.Preferred.Height, bar.Preferred.Height + theme.FrameWidth + largest.Preferred.Height);
    Tabs.SetCurrentIndex(2);
    EXPECT_EQ(Tabs.Hint().Preferred.Width, hint.Preferred.Width);
}

TEST_F(TabWidgetTest, APageAndItsLayoutMayGoInEitherOrder)
{
    // Shows page 1 so that its probe has been placed, and the resize below would place it again if
    // the layout were still there.
    Tabs.SetCurrentIndex(1);
    const int placings = Probes[1]->Placings;
    Columns[1].reset();
    Tabs.SetArea({0, 0, 300, 200});
    EXPECT_EQ(Probes[1]->Placings, placings) << "a page whose layout is gone places nothing";
    // Here the page goes first; its button and column belong to the fixture and outlive it.
    Tabs.RemovePage(2);
    EXPECT_EQ(Tabs.Count(), 2);
    EXPECT_EQ(Buttons[2]->ParentObject(), nullptr) << "a destroyed page leaves its widgets detached";
    Column elsewhere;
    EXPECT_NO_THROW(elsewhere.Add(*Columns[2])) << "and its layout free";
    // Page 1 is current and by now the last, so the page to its left takes over and is shown.
    Tabs.RemovePage(1);
    EXPECT_EQ(Tabs.CurrentIndex(), 0);
    EXPECT_TRUE(Tabs.Page(0).Visible);
    EXPECT_THROW(Tabs.Page(1), std::out_of_range);
    Column another;
    // Columns[0] already lays out page 0, and setting it there a second time is refused too.
    EXPECT_THROW(Tabs.SetPageLayout(0, *Columns[0]), std::logic_error) << "a layout in one place only";
    // The column is a free one, so that only the index is at fault.
    EXPECT_THROW(Tabs.SetPageLayout(5, another), std::out_of_range);
}

TEST_F(TabWidgetTest, ATabWidgetDestroyedFromItsOwnSignalEndsItsInput)
{
    struct Case {
        const char* what;
        std::function<void(TabWidget&, PushButton&)> act;
    };
    const Case cases[] = {
        {"Ctrl+Tab",
         [&](TabWidget&, PushButton& button) {
             // The button is a descendant of the tab widget, so the chord is handled, and the
             // widget destroyed, while the focus lies inside it.
             App.SetFocus(&button);
             Press(Keys::Tab, Modifiers::Control);
         }},
        {"a press on a tab",
         [&](TabWidget& tabs, PushButton&) {
             const Rectangle tab = tabs.Tabs().TabArea(1);
             Click(tab.Left + 5, tab.Top + 10);
         }},
        {"SetCurrentIndex", [&](TabWidget& tabs, PushButton&) { tabs.SetCurrentIndex(1); }},
        {"RemovePage", [&](TabWidget& tabs, PushButton&) { tabs.RemovePage(0); }},
    };
    for (const Case& c : cases) {
        // Lies below the fixture's tab widget, which ends at 300, so a click reaches this one.
        auto tabs = std::make_unique<TabWidget>(App, Rectangle{0, 400, 300, 600}, 0);
        // The button and the column belong to this round and outlive the tab widget that the
        // handler destroys.
        PushButton button(tabs->AddPage("One"), "OK");
        Column column;
        column.Add(button);
        tabs->SetPageLayout(0, column);
        tabs->AddPage("Two");
        bool destroyed = false;
        // Connected after both pages are in, so that adding them cannot set it off.
        tabs->Connect(TabWidget::CurrentChanged, [&] {
            destroyed = true;
            tabs.reset();
        });
        c.act(*tabs, button);
        EXPECT_TRUE(destroyed) << c.what;
        // The chord once more, now that the widget is gone: the application must not hand it on to
        // what was destroyed.
        Press(Keys::Tab, Modifiers::Control);
    }
}

// A page's member that destroys the tab widget as it is placed: by a
// resize, or by a switch to its page, which then tells nobody.
TEST_F(TabWidgetTest, APagesMemberMayDestroyTheTabWidgetAsItIsPlaced)
{
    struct Case {
        const char* what;
        std::function<void(TabWidget&)> act;
    };
    const Case cases[] = {
        {"a resize",
         [](TabWidget& tabs) {
             // Only the bottom moves, from 600 to 650; that lays the current page out again and so
             // reaches its member.
             tabs.SetArea({0, 400, 300, 650});
         }},
        {"a switch", [](TabWidget& tabs) { tabs.SetCurrentIndex(1); }},
    };
    for (const Case& c : cases) {
        auto tabs = std::make_unique<TabWidget>(App, Rectangle{0, 400, 300, 600}, 0);
        ReactingObject doomed(tabs->AddPage("One"), Wide(10, 100));
        ReactingObject other(tabs->AddPage("Two"), Wide(10, 100));
        Column first;
        Column second;
        first.Add(doomed);
        second.Add(other);
        tabs->SetPageLayout(0, first);
        tabs->SetPageLayout(1, second);
        int heard = 0;
        tabs->Connect(TabWidget::CurrentChanged, [&heard] { ++heard; });
        // Set once both layouts are in: SetPageLayout places the members of the current page at
        // once, which would destroy the widget before the case runs.
        doomed.OnAreaChange = [&tabs] { tabs.reset(); };
        other.OnAreaChange = [&tabs] { tabs.reset(); };
        c.act(*tabs);
        EXPECT_EQ(tabs, nullptr) << c.what;
        // A switch places the new page before it signals. Once that has destroyed the widget, the
        // signal must not follow.
        EXPECT_EQ(heard, 0) << c.what;
        Press(Keys::Tab, Modifiers::Control);
    }
}

// The page inside a frame, in the window's colour, which the current tab
// opens into.
TEST_F(TabWidgetTest, DrawsThePageInAFrameThatTheCurrentTabOpensIntoInEachTheme)
{
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        OffscreenContext gl(400, 300);
        App.DrawGUI();
        const Pixels pixels(gl);
        const Rectangle page = Tabs.PageArea();
        const Rectangle current = Tabs.Tabs().TabArea(0);
        const Rectangle other = Tabs.Tabs().TabArea(1);
        // PageArea leaves the frame out. Right and Bottom are the first pixels past the area, so
        // the frame is met at exactly those two, but at Left - 1 on the other side.
        EXPECT_EQ(pixels.At(page.Left - 1, page.Bottom - 5), theme.Frame);
        EXPECT_EQ(pixels.At(page.Right, page.Bottom - 5), theme.Frame);
        EXPECT_EQ(pixels.At(page.Right - 5, page.Bottom), theme.Frame);
        EXPECT_EQ(pixels.At(page.Right - 5, page.Bottom - 5), theme.Window);
        EXPECT_EQ(pixels.At(other.Left + 5, page.Top - 1), theme.Frame) << "the frame's top under another tab";
        EXPECT_EQ(pixels.At(current.Left + 5, page.Top - 1), theme.Window) << "open under the current tab";
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
