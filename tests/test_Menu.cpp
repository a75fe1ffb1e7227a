// Menus: their items, keyboard navigation, the pointer, their looks, and
// their lifetimes with their actions and submenus.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/WidgetTest.h"

#include <gui/Action.h>
#include <gui/ComboBox.h>
#include <gui/Layout.h>
#include <gui/Menu.h>
#include <gui/Painter.h>
#include <gui/ScrollArea.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Log = std::vector<std::string>;

// Drives menus through the application object as a user would, with keys, typed characters and
// pointer events, then checks the current item, the open state, the recorded signals and the drawn
// pixels. The fixture builds one menu of seven items from five actions and a submenu, and the
// tests name the items by index. Watched actions add lines to a log that TakeSignals() hands over
// for comparison. Time comes from a counter that the tests set by hand, so delays are exact and
// nothing sleeps. A derived fixture fills the submenu and adds helpers for its timing.
class MenuTest : public WidgetTest {
protected:
    MenuTest()
    {
        // The lambda reads Clock at each call, so assigning to Clock is enough to move the
        // application's time.
        App.SetTimeSource([this] { return Clock; });
        // Item 3 is thereby the disabled one, which the navigation, typing, pointer and drawing
        // tests all expect to be passed over or drawn apart.
        Cut.SetEnabled(false);
        Edit.AddAction(Undo);
        Edit.AddAction(Redo);
        Edit.AddSeparator();
        Edit.AddAction(Cut);
        Edit.AddAction(Copy);
        Edit.AddMenu(*Colours);
        Edit.AddAction(Paste);
        // The action's text becomes the name in the log, which is why the tests expect entries
        // such as "Redo Triggered".
        for (Action* action : {&Undo, &Redo, &Cut, &Copy, &Paste}) {
            Watch(*action, Action::Triggered, action->Text());
        }
    }

    // Opens the menu at (x, y), where it takes the focus.
    void Show(Menu& menu, float x = 10, float y = 10) { menu.Popup(x, y); }

    // The middle of an item's row.
    Point Middle(const Menu& menu, std::size_t item) const
    {
        // ItemArea() is in the same coordinates as the pointer events, so the tests pass this
        // point to PointerMoved() and PointerPressed() unchanged.
        const Rectangle row = menu.ItemArea(item);
        return {(row.Left + row.Right) / 2, (row.Top + row.Bottom) / 2};
    }

    clock_t Clock = 0;
    Action Undo{App, "Undo", "Ctrl+Z"};
    Action Redo{App, "Redo", "Ctrl+Shift+Z"};
    Action Cut{App, "Cut", "Ctrl+X"};
    Action Copy{App, "Copy", "Ctrl+C"};
    Action Paste{App, "Paste", "Ctrl+V"};
    // Declared after the actions and so destroyed before them at teardown; the tests where an
    // action goes first arrange that themselves.
    Menu Edit{App, "Edit"};
    // Held by pointer so that a test can destroy the submenu while Edit still lists it.
    std::unique_ptr<Menu> Colours = std::make_unique<Menu>(App, "Theme");
};

// Items: 0 Undo, 1 Redo, 2 a separator, 3 Cut (disabled), 4 Copy, 5 Theme
// (a submenu), 6 Paste.
TEST_F(MenuTest, KeysMoveAmongTheEnabledItemsWrappingAndTriggerTheCurrentOne)
{
    struct Step {
        int key;
        int current;
    };
    struct Case {
        const char* what;
        // The item made current before the keys are sent, with -1 for none.
        int start;
        std::vector<Step> steps;
        Log signals;
    };
    // In the third case the start is Redo, item 1: Down passes the separator at 2 and the disabled
    // Cut at 3 to reach 4, then goes to 5 and 6, and past the end it wraps to 0.
    const Case cases[] = {
        {"Down from none goes to the first", -1, {{Keys::Down, 0}}, {}},
        {"Up from none goes to the last", -1, {{Keys::Up, 6}}, {}},
        {"Down skips the separator and the disabled item",
         1,
         {{Keys::Down, 4}, {Keys::Down, 5}, {Keys::Down, 6}, {Keys::Down, 0}},
         {}},
        {"Up wraps and skips them too", 0, {{Keys::Up, 6}, {Keys::Up, 5}, {Keys::Up, 4}, {Keys::Up, 1}}, {}},
        {"End and Home", 4, {{Keys::End, 6}, {Keys::Home, 0}}, {}},
        {"Enter triggers", 1, {{Keys::Enter, 1}}, {"Redo Triggered"}},
        {"Space triggers", 4, {{Keys::Space, 4}}, {"Copy Triggered"}},
        {"keypad Enter triggers", 6, {{Keys::KeypadEnter, 6}}, {"Paste Triggered"}},
        {"Enter with none current does nothing", -1, {{Keys::Enter, -1}}, {}},
    };
    for (const Case& c : cases) {
        Show(Edit);
        // Set after the menu is shown, so each case begins from its own item. A case that triggers
        // nothing leaves the menu open, and the next one then pops up a menu that is already open.
        Edit.SetCurrentItem(c.start);
        for (const Step& step : c.steps) {
            EXPECT_TRUE(App.KeyPressed(step.key, 0)) << c.what;
            // A key that triggers an item closes the menu, so the current item is compared only
            // while the menu is still open.
            if (Edit.IsOpen()) {
                EXPECT_EQ(Edit.CurrentItem(), step.current) << c.what << " " << step.key;
            }
        }
        EXPECT_EQ(TakeSignals(), c.signals) << c.what;
        EXPECT_EQ(Edit.IsOpen(), c.signals.empty()) << c.what << ": triggering closes the menu first";
    }
    Show(Edit);
    // KeyPressed() returns whether the key was taken; false here shows that an open menu does not
    // swallow keys it has no use for.
    EXPECT_FALSE(App.KeyPressed(Keys::Tab, Modifiers::Control)) << "other keys go on";
}

TEST_F(MenuTest, TypingJumpsToTheEnabledItemsByTheirStart)
{
    Show(Edit);
    struct Step {
        char32_t typed;
        clock_t at;
        int current;
    };
    // Typing c finds Copy, because Cut is disabled, and a second c soon after stays there. The
    // later letters come 900 or more clock units apart, so p is looked up alone and not as the end
    // of "ccp". T reaches the submenu through its title, and the lower-case letters match
    // capitalised texts.
    const Step steps[] = {{U'c', 0, 4}, {U'c', 100, 4}, {U'p', 1000, 6}, {U'r', 2000, 1}, {U'T', 3000, 5}};
    for (const Step& step : steps) {
        // The time has to be set before the character is sent, since the gap since the previous
        // character decides whether a new search begins.
        Clock = step.at;
        EXPECT_TRUE(App.TextEntered(step.typed));
        EXPECT_EQ(Edit.CurrentItem(), step.current) << static_cast<char>(step.typed) << " at " << step.at;
    }
    EXPECT_TRUE(TakeSignals().empty()) << "jumping triggers nothing";
}

TEST_F(MenuTest, ThePointerMakesItemsCurrentAndAReleaseTriggers)
{
    struct Case {
        const char* what;
        std::size_t item;
        int current;
        Log signals;
    };
    // Moving onto the separator or the disabled item leaves no item current, and a full click
    // there triggers nothing.
    const Case cases[] = {
        {"an item", 1, 1, {"Redo Triggered"}},
        {"the separator", 2, -1, {}},
        {"a disabled item", 3, -1, {}},
        {"another item", 6, 6, {"Paste Triggered"}},
    };
    for (const Case& c : cases) {
        Show(Edit);
        const Point at = Middle(Edit, c.item);
        App.PointerMoved(at.X, at.Y);
        EXPECT_EQ(Edit.CurrentItem(), c.current) << c.what;
        App.PointerPressed(at.X, at.Y, PointerButtons::Left);
        App.PointerReleased(at.X, at.Y, PointerButtons::Left);
        EXPECT_EQ(TakeSignals(), c.signals) << c.what;
    }
    Show(Edit);
    const Point at = Middle(Edit, 1);
    App.PointerMoved(at.X, at.Y);
    const Rectangle& area = Edit.Area();
    // Ten units right of the menu's edge is outside it, while the menu itself stays open.
    App.PointerMoved(area.Right + 10, area.Top);
    EXPECT_EQ(Edit.CurrentItem(), -1) << "leaving the menu leaves no item current";
}

TEST_F(MenuTest, ItemsFollowTheirActions)
{
    Show(Edit);
    const float before = Edit.Hint().Preferred.Width;
    // The hint is read again with no frame drawn in between, so the new text has to count at once.
    Undo.SetText("Undo the last change made to the text");
    EXPECT_GT(Edit.Hint().Preferred.Width, before + 50) << "a longer text widens the menu";
    // Copy is made current first, so that disabling it has a current item to clear.
    Edit.SetCurrentItem(4);
    Copy.SetEnabled(false);
    EXPECT_EQ(Edit.CurrentItem(), -1) << "an item disabled stops being current";
    EXPECT_FALSE(Edit.IsSelectable(4));
    // A new title changes neither the item that holds the submenu nor the submenu's link to its
    // parent.
    Colours->SetTitle("Colours");
    EXPECT_EQ(Edit.ItemMenu(5), Colours.get());
    EXPECT_EQ(Colours->ParentMenu(), &Edit);
}

TEST_F(MenuTest, ActionsAndSubmenusMayGoWhileTheMenuShowsThem)
{
    Show(Edit);
    auto doomed = std::make_unique<Action>(App, "Doomed");
    // The new action becomes item 7, the eighth. Destroying it brings the count back to 7, and
    // because it was the current item, none is current afterwards.
    Edit.AddAction(*doomed);
    Edit.SetCurrentItem(7);
    doomed.reset();
    EXPECT_EQ(Edit.ItemCount(), 7u);
    EXPECT_EQ(Edit.CurrentItem(), -1);

    Edit.SetCurrentItem(6);
    auto submenu = std::make_unique<Menu>(App, "Sub");
    Edit.AddMenu(*submenu);
    Edit.SetCurrentItem(5);
    // With Sub added there are eight items. Destroying the submenu at index 5 leaves seven and
    // moves Paste from 6 to 5, so the current index 5 must not go on standing for the item that
    // went.
    Colours.reset();
    EXPECT_EQ(Edit.ItemCount(), 7u) << "a submenu destroyed leaves its item";
    EXPECT_EQ(Edit.ItemAction(5), &Paste);
    submenu.reset();
    EXPECT_EQ(Edit.ItemCount(), 6u);

    // This menu outlives its parent, so the link back to the parent has to be cleared when the
    // parent is destroyed.
    Menu other(App, "Other");
    auto parent = std::make_unique<Menu>(App, "Parent");
    parent->AddMenu(other);
    parent.reset();
    EXPECT_EQ(other.ParentMenu(), nullptr) << "a parent destroyed lets its submenus go";
}

TEST_F(MenuTest, AnActionMayDestroyTheMenuThatTriggersIt)
{
    auto menu = std::make_unique<Menu>(App, "File");
    Action quit(App, "Quit");
    menu->AddAction(quit);
    Show(*menu);
    // The handler runs inside KeyPressed() and destroys the menu that is still handling the key.
    // After sending the signal neither the menu nor the application may touch that menu again, and
    // the key must still be reported as taken.
    quit.Connect(Action::Triggered, [&menu] { menu.reset(); });
    menu->SetCurrentItem(0);
    EXPECT_TRUE(App.KeyPressed(Keys::Enter, 0));
    EXPECT_EQ(menu, nullptr);
}

TEST_F(MenuTest, LooksComeFromTheThemeWithMarksShortcutsAndArrows)
{
    Action wrap(App, "Word wrap");
    wrap.SetCheckable(true);
    wrap.SetChecked(true);
    // Becomes item 7, checkable and checked, to be compared with Undo, which is not checkable. It
    // is destroyed before Edit, which then drops its item.
    Edit.AddAction(wrap);
    // The context must exist before DrawGUI() is called, and the pixels are read back from it
    // after each frame.
    OffscreenContext gl(320, 260);
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        Show(Edit);
        // Redo is current so that one frame shows a highlighted row beside plain ones.
        Edit.SetCurrentItem(1);
        App.DrawGUI();
        const Pixels pixels(gl);
        const Rectangle& area = Edit.Area();
        // Ten below the top corner, this pixel lies on the frame's left side.
        EXPECT_EQ(pixels.At(area.Left, area.Top + 10), theme.Frame) << "the frame";
        const Rectangle undo = Edit.ItemArea(0);
        EXPECT_EQ(pixels.At(undo.Left + 3, undo.Top + 3), theme.Base) << "an item";
        const Rectangle redo = Edit.ItemArea(1);
        EXPECT_EQ(pixels.At(redo.Left + 3, redo.Top + 3), theme.Highlight) << "the current item";
        EXPECT_GT(pixels.Count(redo.Right - 90, redo.Top, redo.Right, redo.Bottom, theme.HighlightedText), 10)
            << "its shortcut, on the right";
        // The separator gives only the vertical range; the left and right ends come from an
        // ordinary item's row.
        const Rectangle separator = Edit.ItemArea(2);
        EXPECT_GT(pixels.Count(undo.Left, separator.Top, undo.Right, separator.Bottom, theme.Frame), 100)
            << "the separator's line";
        // Both counts are needed: no pixel in the normal text colour, and more than ten in the
        // disabled one, so a row with no text at all would fail.
        const Rectangle cut = Edit.ItemArea(3);
        EXPECT_EQ(pixels.Count(cut.Left, cut.Top, cut.Right, cut.Bottom, theme.Text), 0) << "a disabled item";
        EXPECT_GT(pixels.Count(cut.Left, cut.Top, cut.Right, cut.Bottom, theme.DisabledText), 10);
        const Rectangle submenu = Edit.ItemArea(5);
        EXPECT_GT(pixels.Count(submenu.Right - 30, submenu.Top, submenu.Right, submenu.Bottom, theme.Text), 10)
            << "the submenu's arrow";
        // The first 25 units of a row are the column for marks. Undo has no text-coloured pixel
        // there, which shows that labels start further right and that the pixels found here belong
        // to the tick.
        const Rectangle checked = Edit.ItemArea(7);
        EXPECT_GT(pixels.Count(checked.Left, checked.Top, checked.Left + 25, checked.Bottom, theme.Text), 5)
            << "the tick of a checked item";
        EXPECT_EQ(pixels.Count(undo.Left, undo.Top, undo.Left + 25, undo.Bottom, theme.Text), 0)
            << "no mark on an item that is not checkable";
    }
}

// A combo box in a scroll area that clips it, near the area's bottom: its
// list and a context menu opened over it reach past the area, uncut.
TEST_F(MenuTest, AMenuAndAListOverAClippingScrollAreaAreNotCut)
{
    OffscreenContext gl(320, 260);
    // The same size as the context, so what lies outside the scroll area is still inside the
    // picture.
    App.SetWindowArea({0, 0, 320, 260});
    ScrollArea area(App, {10, 10, 210, 110}, 0);
    Column lines;
    std::vector<std::unique_ptr<ComboBox>> rows;
    for (int row = 0; row < 8; ++row) {
        rows.push_back(std::make_unique<ComboBox>(area.Contents()));
        for (const char* item : {"Small", "Medium", "Large"}) {
            rows.back()->AddItem(item);
        }
        lines.Add(*rows.back());
    }
    area.SetContentLayout(lines);
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        area.SetArea({10, 10, 210, 110});
        const Rectangle viewport = area.Viewport();
        // The rows run downwards, so the last match wins: the lowest row whose top is more than 5
        // above the viewport's bottom. Its list has to cross the edge when it opens downwards.
        ComboBox* lowest = nullptr;
        for (const std::unique_ptr<ComboBox>& row : rows) {
            if (row->Area().Top < viewport.Bottom - 5) {
                lowest = row.get();
            }
        }
        ASSERT_NE(lowest, nullptr);
        lowest->ShowPopup();
        App.DrawGUI();
        const Rectangle list = lowest->PopupList()->Viewport();
        // A precondition of the pixel checks: if the list ended inside the viewport, they would
        // say nothing about clipping.
        ASSERT_GT(list.Bottom, viewport.Bottom + 20) << "the list reaches past the scroll area";
        const Pixels listed(gl);
        EXPECT_EQ(listed.At(list.Right - 3, list.Bottom - 3), theme.Base) << "drawn below the clip, uncut";
        EXPECT_GT(listed.CountOther(list.Left, viewport.Bottom + 2, list.Right, list.Bottom, theme.Base), 10)
            << "its rows' text below the clip";
        // Closed before the menu opens, so the second picture shows the menu without the list.
        lowest->HidePopup();

        // The menu starts 20 left of and 10 above the viewport's lower right corner, so it covers
        // that corner and reaches out both to the right and below.
        Show(Edit, viewport.Right - 20, viewport.Bottom - 10);
        App.DrawGUI();
        const Rectangle menu = Edit.Area();
        ASSERT_GT(menu.Bottom, viewport.Bottom + 40);
        const Pixels menus(gl);
        // Paste is the last item and lies furthest below the clip. Its background, the frame
        // beside it and its text are checked in turn.
        const Rectangle paste = Edit.ItemArea(6);
        EXPECT_EQ(menus.At(paste.Left + 2, paste.Bottom - 2), theme.Base) << "a menu over the edge, uncut";
        EXPECT_EQ(menus.At(menu.Left, paste.Top), theme.Frame);
        EXPECT_GT(menus.CountOther(paste.Left, paste.Top, paste.Right, paste.Bottom, theme.Base), 10);
        // The menu must not stay open into the next theme's pass.
        Edit.Close();
    }
}

// The submenu "Theme" holds Light and Dark, an exclusive group.
class SubmenuTest : public MenuTest {
protected:
    SubmenuTest()
    {
        Colours->AddAction(Light);
        Colours->AddAction(Dark);
        Group.Add(Light);
        Group.Add(Dark);
        Watch(Dark, Action::Triggered, "Dark");
        App.SetWindowArea({0, 0, 640, 480});
    }

    // The clock is set before the timers are fired, because they are judged by the time the
    // application then reads. The time is absolute; callers add to Clock for a relative step.
    void At(clock_t time)
    {
        Clock = time;
        App.FireTimers();
    }
    void MoveTo(Point point) { App.PointerMoved(point.X, point.Y); }

    Action Light{App, "Light"};
    Action Dark{App, "Dark"};
    // Declared after its actions, so the group is destroyed before them.
    ActionGroup Group;
};

TEST_F(SubmenuTest, RightOpensASubmenuOnItsFirstItemLeftAndEscapeCloseIt)
{
    Show(Edit);
    Edit.SetCurrentItem(5);
    EXPECT_TRUE(App.KeyPressed(Keys::Right, 0));
    ASSERT_TRUE(Colours->IsOpen());
    EXPECT_EQ(Edit.OpenSubmenu(), Colours.get());
    EXPECT_EQ(Colours->CurrentItem(), 0);
    EXPECT_EQ(App.Focus(), Colours.get());
    EXPECT_EQ(Colours->Area().Left, Edit.Area().Right) << "beside the menu";
    EXPECT_EQ(Colours->ItemArea(0).Top, Edit.ItemArea(5).Top) << "its first item beside its item";
    EXPECT_TRUE(App.KeyPressed(Keys::Left, 0));
    EXPECT_FALSE(Colours->IsOpen());
    EXPECT_EQ(App.Focus(), &Edit);
    EXPECT_EQ(Edit.CurrentItem(), 5) << "its item stays current";
    // Left closed the submenu but kept item 5 current, so Enter acts on that same item.
    App.KeyPressed(Keys::Enter, 0);
    EXPECT_TRUE(Colours->IsOpen()) << "Enter opens it too";
    App.KeyPressed(Keys::Escape, 0);
    EXPECT_FALSE(Colours->IsOpen()) << "Escape closes one level";
    EXPECT_TRUE(Edit.IsOpen());
    // Right opens the submenu on Light, Down moves to Dark, and Enter triggers it. The log holds
    // one entry, so opening the submenu counts as no trigger.
    App.KeyPressed(Keys::Right, 0);
    App.KeyPressed(Keys::Down, 0);
    App.KeyPressed(Keys::Enter, 0);
    EXPECT_EQ(TakeSignals(), (Log{"Dark Triggered"}));
    EXPECT_FALSE(Edit.IsOpen()) << "triggering closes the whole chain";
    EXPECT_FALSE(Colours->IsOpen());
    EXPECT_TRUE(Dark.IsChecked());
    Show(Edit);
    // Copy has no submenu, and Popup() opened this menu directly, so Right and Left have nothing
    // to open, close or switch to.
    Edit.SetCurrentItem(4);
    EXPECT_FALSE(App.KeyPressed(Keys::Right, 0)) << "Right and Left go on in a menu that no bar or parent opened";
    EXPECT_FALSE(App.KeyPressed(Keys::Left, 0));
}

TEST_F(SubmenuTest, RestingOnAnItemOpensItsSubmenuAndAMoveTowardsItKeepsItOpen)
{
    Show(Edit, 10, 10);
    MoveTo(Middle(Edit, 5));
    // One unit short of the delay nothing may open; the next step, at exactly the delay, must open
    // it.
    At(Menu::SubmenuDelay.count() - 1);
    EXPECT_FALSE(Colours->IsOpen());
    At(Menu::SubmenuDelay.count());
    ASSERT_TRUE(Colours->IsOpen()) << "after the delay";
    EXPECT_EQ(Colours->CurrentItem(), -1) << "no item current when the pointer opened it";

    // Towards the submenu's near edge, across Paste: the submenu stays, and
    // the pointer gets into it.
    const Rectangle theme = Edit.ItemArea(5);
    const Rectangle target = Colours->Area();
    App.PointerMoved(theme.Right - 40, (theme.Top + theme.Bottom) / 2);
    // This point is 20 further right and just below the Theme row, so it lies over Paste. Without
    // allowance for the direction of the move, Paste would become current and the submenu would be
    // on its way to closing.
    App.PointerMoved(theme.Right - 20, theme.Bottom + 4);
    EXPECT_EQ(Edit.CurrentItem(), 5) << "a move towards the submenu keeps its item";
    At(Clock + 100);
    App.PointerMoved(target.Left + 10, target.Top + 30);
    // A full delay after the pointer arrived, so a closing still pending from the way across Paste
    // would have happened by now.
    At(Clock + Menu::SubmenuDelay.count());
    EXPECT_TRUE(Colours->IsOpen()) << "the pointer went into it";
    EXPECT_EQ(Colours->CurrentItem(), 1);

    // Back onto another item of the menu: the submenu closes after the delay.
    MoveTo(Middle(Edit, 0));
    EXPECT_EQ(Edit.CurrentItem(), 0);
    // Undo became current at once, but the submenu gets the full delay before it closes: still
    // open one unit before, closed on the unit itself.
    At(Clock + Menu::SubmenuDelay.count() - 1);
    EXPECT_TRUE(Colours->IsOpen());
    At(Clock + 1);
    EXPECT_FALSE(Colours->IsOpen());
    EXPECT_TRUE(Edit.IsOpen());

    // A click on the submenu's item opens it at once.
    const Point item = Middle(Edit, 5);
    // The clock stands still from here on, so it is the click and not the delay that opens the
    // submenu.
    App.PointerMoved(item.X, item.Y);
    App.PointerPressed(item.X, item.Y, PointerButtons::Left);
    App.PointerReleased(item.X, item.Y, PointerButtons::Left);
    EXPECT_TRUE(Colours->IsOpen());
}

TEST_F(SubmenuTest, APressOutsideClosesTheChainAndMenusMayGoWhileOpen)
{
    Show(Edit);
    Edit.SetCurrentItem(5);
    App.KeyPressed(Keys::Right, 0);
    // Inside the window of 640 by 480 but far from both menus.
    App.PointerPressed(630, 470, PointerButtons::Left);
    EXPECT_FALSE(Colours->IsOpen());
    EXPECT_FALSE(Edit.IsOpen());

    Show(Edit);
    Edit.SetCurrentItem(5);
    App.KeyPressed(Keys::Right, 0);
    // The submenu has the focus when it is destroyed. The menu forgets it at once, while the focus
    // returns only with the next event, which the pointer move below supplies.
    Colours.reset();
    EXPECT_EQ(Edit.OpenSubmenu(), nullptr) << "an open submenu destroyed leaves its item and its menu";
    EXPECT_EQ(Edit.ItemCount(), 6u);
    App.PointerMoved(1, 1);
    EXPECT_EQ(App.Focus(), &Edit) << "the focus came back at the next event";

    auto parent = std::make_unique<Menu>(App, "Parent");
    Menu child(App, "Child");
    Action inside(App, "Inside");
    child.AddAction(inside);
    parent->AddMenu(child);
    parent->Popup(10, 10);
    parent->SetCurrentItem(0);
    App.KeyPressed(Keys::Right, 0);
    ASSERT_TRUE(child.IsOpen());
    // The child outlives its parent but was opened from it, so it closes with it. Edit, opened
    // earlier, is then the innermost popup again.
    parent.reset();
    EXPECT_FALSE(child.IsOpen()) << "a menu destroyed closes its submenus";
    App.PointerMoved(2, 2);
    EXPECT_EQ(App.InnermostPopup(), &Edit) << "the menu still open from before";
}

}  // namespace
}  // namespace mox::GUI::Testing
