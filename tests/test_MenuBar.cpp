// The menu bar: its titles, the pointer over them, and the keyboard that
// Alt alone and F10 give it.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/WidgetTest.h"

#include <gui/ComboBox.h>
#include <gui/Menu.h>
#include <gui/MenuBar.h>
#include <gui/PushButton.h>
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

// Exercises a bar of three menus with the pointer and the keyboard, checking which menu is open,
// which title is current, who has the focus and what was triggered. Most tests walk a table of
// cases whose steps act on the shared bar, and in several tables each case starts from the state
// the one before left. A button has the focus at the start, so the tests can see whether the bar
// gives it back. The last tests destroy menus and bars in various orders, even while a menu is
// opening.
class MenuBarTest : public WidgetTest {
protected:
    MenuBarTest()
    {
        // The order fixes the indices used throughout: 0 File, 1 Edit, 2 View. The menus are still
        // empty here; their items are added afterwards.
        for (Menu* menu : {&File, &Edit, &View}) {
            Bar.AddMenu(*menu);
        }
        File.AddAction(New);
        File.AddAction(Quit);
        Edit.AddAction(Undo);
        View.AddAction(Zoom);
        for (Action* action : {&New, &Quit, &Undo, &Zoom}) {
            Watch(*action, Action::Triggered, action->Text());
        }
        App.SetWindowArea({0, 0, 640, 480});
        // The focus the bar has to return when it gives up the keyboard or its menu closes.
        App.SetFocus(&Ok);
    }

    // A height of 10 is inside the bar, which is 30 high, and the horizontal position follows the
    // title even when its width changes.
    void ClickTitle(std::size_t index)
    {
        const Rectangle title = Bar.TitleArea(index);
        Click((title.Left + title.Right) / 2, 10);
    }

    MenuBar Bar{App, {0, 0, 400, 30}, 0};
    Menu File{App, "File"};
    Menu Edit{App, "Edit"};
    Menu View{App, "View"};
    PushButton Ok{App, {0, 100, 100, 130}, 0, "OK"};
    ComboBox Size{App, {0, 150, 100, 180}, 0};
    Action New{App, "New"};
    Action Quit{App, "Quit", "Ctrl+Q"};
    Action Undo{App, "Undo"};
    Action Zoom{App, "Zoom"};
};

TEST_F(MenuBarTest, AClickOpensATitlesMenuUnderItAndThePointerSwitchesMenusWhileOneIsOpen)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        Menu* open;
    };
    // The cases form one sequence and cannot be reordered: the pointer switches menus only because
    // the first click opened one, and the same move opens nothing once the menu is closed again.
    const Case cases[] = {
        {"a click on File", [&] { ClickTitle(0); }, &File},
        {"the pointer onto Edit", [&] { App.PointerMoved(Bar.TitleArea(1).Left + 3, 10); }, &Edit},
        {"onto View", [&] { App.PointerMoved(Bar.TitleArea(2).Left + 3, 10); }, &View},
        {"a click on the open one closes it", [&] { ClickTitle(2); }, nullptr},
        {"the pointer over the bar opens nothing then", [&] { App.PointerMoved(Bar.TitleArea(0).Left + 3, 10); },
         nullptr},
        {"a click on Edit", [&] { ClickTitle(1); }, &Edit},
        {"a press outside closes it", [&] { Click(300, 300); }, nullptr},
    };
    for (const Case& c : cases) {
        c.act();
        for (Menu* menu : {&File, &Edit, &View}) {
            EXPECT_EQ(menu->IsOpen(), menu == c.open) << c.what << ": " << menu->Title();
        }
        // Turns the expected menu into its index in the bar, with -1 when none should be open.
        EXPECT_EQ(Bar.OpenIndex(), c.open == nullptr ? -1 : c.open == &File ? 0 : c.open == &Edit ? 1 : 2) << c.what;
        if (c.open != nullptr) {
            const Rectangle title = Bar.TitleArea(static_cast<std::size_t>(Bar.OpenIndex()));
            EXPECT_EQ(c.open->Area().Left, title.Left) << c.what << ": under its title";
            EXPECT_EQ(c.open->Area().Top, title.Bottom) << c.what;
            EXPECT_EQ(App.Focus(), c.open) << c.what;
        }
    }
    // The last case closed Edit by a press on empty space, so the focus went from the menu back to
    // the button that had it at the start.
    EXPECT_EQ(App.Focus(), &Ok) << "the focus came back";
    ClickTitle(0);
    const Rectangle quit = File.ItemArea(1);
    // Choosing an item with a click ends the same way as a press outside, with the menu closed,
    // but leaves its signal in the log.
    Click(quit.Left + 10, quit.Top + 5);
    EXPECT_EQ(TakeSignals(), (Log{"Quit Triggered"}));
    EXPECT_FALSE(File.IsOpen());
}

// A press on a title dragged into its menu works the menu as the pointer
// there would, and the release on an item triggers it, as in Qt: through a
// submenu too, and after the pointer switched to another title. Released on
// the bar or on a disabled item, the menu stays open, as after a click;
// elsewhere it closes.
TEST_F(MenuBarTest, APressOnATitleDraggedIntoItsMenuTriggersTheItemReleasedOn)
{
    clock_t now = 0;
    // Only the submenu case moves this clock, so in the other cases no delay can run out during a
    // drag.
    App.SetTimeSource([&now] { return now; });
    Menu recent(App, "Recent");
    Action doc(App, "Doc");
    recent.AddAction(doc);
    // Recent becomes item 2 of File, after New and Quit, and Redo below becomes item 1 of Edit,
    // after Undo.
    File.AddMenu(recent);
    Watch(doc, Action::Triggered, "Doc");
    Action redo(App, "Redo");
    redo.SetEnabled(false);
    Edit.AddAction(redo);
    Watch(redo, Action::Triggered, "Redo");
    // Presses without releasing, so that the case itself decides where the drag goes and ends.
    const auto pressTitle = [&](std::size_t index) {
        const Rectangle title = Bar.TitleArea(index);
        App.PointerMoved((title.Left + title.Right) / 2, 10);
        App.PointerPressed((title.Left + title.Right) / 2, 10, PointerButtons::Left);
    };
    const auto onItem = [](const Menu& menu, std::size_t item) {
        const Rectangle row = menu.ItemArea(item);
        return Point{row.Left + 10, (row.Top + row.Bottom) / 2};
    };
    const auto moveTo = [&](Point at) { App.PointerMoved(at.X, at.Y); };
    const auto releaseAt = [&](Point at) { App.PointerReleased(at.X, at.Y, PointerButtons::Left); };
    // On the bar but to the right of the last title, so that no title is under the pointer.
    const Point offTheTitles{Bar.TitleArea(2).Right + 20, 10};
    struct Case {
        const char* what;
        std::function<void()> drag;
        Log triggered;
        // The menu expected to be open after the release, or null when the drag should have closed
        // it.
        Menu* open;
    };
    // Unlike the other tables, these cases stand alone: the loop below closes whatever a case
    // leaves open. Those that end with a menu open cover a release on the bar, on a disabled item
    // or on the pressed title, a drag ended by Escape, and the right button.
    const Case cases[] = {
        {"released on Quit",
         [&] {
             pressTitle(0);
             moveTo(onItem(File, 1));
             EXPECT_EQ(File.CurrentItem(), 1) << "the item under the pointer is current";
             releaseAt(onItem(File, 1));
         },
         {"Quit Triggered"},
         nullptr},
        {"switched to Edit on the way",
         [&] {
             pressTitle(0);
             moveTo({Bar.TitleArea(1).Left + 3, 10});
             moveTo(onItem(Edit, 0));
             releaseAt(onItem(Edit, 0));
         },
         {"Undo Triggered"},
         nullptr},
        {"through a submenu",
         [&] {
             pressTitle(0);
             moveTo(onItem(File, 2));
             now += Menu::SubmenuDelay.count();
             App.FireTimers();
             // A failed ASSERT leaves only this lambda, not the test: the release is then skipped,
             // and the loop still makes its checks and goes on to the next case.
             ASSERT_TRUE(recent.IsOpen());
             moveTo(onItem(recent, 0));
             releaseAt(onItem(recent, 0));
         },
         {"Doc Triggered"},
         nullptr},
        {"out of the menu",
         [&] {
             pressTitle(0);
             moveTo(onItem(File, 0));
             // Off the menu and off the bar, so the current item is cleared first and the release
             // then closes the menu with nothing triggered.
             moveTo({500, 400});
             EXPECT_EQ(File.CurrentItem(), -1) << "no item is current off the menu";
             releaseAt({500, 400});
         },
         {},
         nullptr},
        {"back onto the bar",
         [&] {
             pressTitle(0);
             moveTo(onItem(File, 0));
             moveTo(offTheTitles);
             releaseAt(offTheTitles);
         },
         {},
         &File},
        {"released on a disabled item",
         [&] {
             pressTitle(1);
             moveTo(onItem(Edit, 1));
             releaseAt(onItem(Edit, 1));
         },
         {},
         &Edit},
        {"Escape while dragging ends the drag: the menu opened next ignores the release",
         [&] {
             pressTitle(0);
             moveTo(onItem(File, 1));
             Press(Keys::Escape);
             ASSERT_FALSE(File.IsOpen());
             // The menu is opened again while the button is still held down. The release falls on
             // Quit, yet it belongs to the drag that Escape ended, so it must neither trigger the
             // item nor close the menu.
             Bar.OpenMenu(0);
             releaseAt(onItem(File, 1));
         },
         {},
         &File},
        {"a click, then the right button on an item, which only a context menu takes",
         [&] {
             pressTitle(0);
             // Releasing on the title completes a click, which leaves File open with no drag in
             // progress. The right button pressed and released on Quit then triggers nothing.
             releaseAt({Bar.TitleArea(0).Left + 3, 10});
             moveTo(onItem(File, 1));
             App.PointerPressed(onItem(File, 1).X, onItem(File, 1).Y, PointerButtons::Right);
             App.PointerReleased(onItem(File, 1).X, onItem(File, 1).Y, PointerButtons::Right);
         },
         {},
         &File},
        {"released where pressed",
         [&] {
             pressTitle(1);
             releaseAt({Bar.TitleArea(1).Left + 3, 10});
         },
         {},
         &Edit},
    };
    for (const Case& c : cases) {
        c.drag();
        EXPECT_EQ(TakeSignals(), c.triggered) << c.what;
        for (Menu* menu : {&File, &Edit, &View}) {
            EXPECT_EQ(menu->IsOpen(), menu == c.open) << c.what << ": " << menu->Title();
        }
        // However a drag ends, the pointer must be free again, or later events would still go to
        // the object that had grabbed it.
        EXPECT_EQ(App.PointerGrab(), nullptr) << c.what;
        // Left open, the menu would disturb the next case, since a press on the title of an open
        // menu closes it.
        if (c.open != nullptr) {
            c.open->Close();
        }
    }
}

TEST_F(MenuBarTest, TheKeyboardOpensTheMenusAndMovesBetweenThem)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        Menu* open;
        // Compared only when a menu is open; the cases that expect none carry -1 here.
        int item;
        bool keyboard;
        GraphicObject* focus;
    };
    // One sequence again. Right from View wraps to File, and Left from File wraps back to View.
    // Escape closes the menu but leaves its title chosen, which is why Enter opens View again and
    // not File. The second Enter triggers Zoom, and the focus goes back to the button.
    const Case cases[] = {
        {"F10, then Down opens File on its first item",
         [&] {
             App.KeyPressed(Keys::F10, 0);
             Press(Keys::Down);
         },
         &File, 0, true, &File},
        {"Right opens Edit", [&] { Press(Keys::Right); }, &Edit, 0, true, &Edit},
        {"Right again, View", [&] { Press(Keys::Right); }, &View, 0, true, &View},
        {"and round to File", [&] { Press(Keys::Right); }, &File, 0, true, &File},
        {"Left back to View", [&] { Press(Keys::Left); }, &View, 0, true, &View},
        {"Escape closes it; the bar keeps the keyboard", [&] { Press(Keys::Escape); }, nullptr, -1, true, &Bar},
        {"Enter opens it again", [&] { Press(Keys::Enter); }, &View, 0, true, &View},
        {"Enter triggers Zoom and gives the keyboard back", [&] { Press(Keys::Enter); }, nullptr, -1, false, &Ok},
    };
    for (const Case& c : cases) {
        c.act();
        for (Menu* menu : {&File, &Edit, &View}) {
            EXPECT_EQ(menu->IsOpen(), menu == c.open) << c.what << ": " << menu->Title();
        }
        if (c.open != nullptr) {
            EXPECT_EQ(c.open->CurrentItem(), c.item) << c.what;
        }
        EXPECT_EQ(Bar.HasKeyboard(), c.keyboard) << c.what;
        EXPECT_EQ(App.Focus(), c.focus) << c.what;
    }
    // Taken once after all the cases, so it also shows that opening and switching menus triggered
    // nothing on the way.
    EXPECT_EQ(TakeSignals(), (Log{"Zoom Triggered"}));
}

TEST_F(MenuBarTest, ShortcutsWaitWhileAMenuIsOpen)
{
    ClickTitle(0);
    // The key is reported as not taken, and the log stays empty although Quit has this very
    // shortcut.
    EXPECT_FALSE(App.KeyPressed('Q', Modifiers::Control)) << "no shortcut fires while a popup is open";
    EXPECT_TRUE(TakeSignals().empty());
    // Closes the menu, after which the same key reaches the shortcut.
    Click(300, 300);
    App.KeyPressed('Q', Modifiers::Control);
    EXPECT_EQ(TakeSignals(), (Log{"Quit Triggered"}));
}

TEST_F(MenuBarTest, TitlesSitSideBySideAsWideAsTheirText)
{
    ASSERT_EQ(Bar.Count(), 3u);
    EXPECT_EQ(&Bar.MenuAt(1), &Edit);
    // The bar starts at 0, so the first title must too, and each one begins exactly where the one
    // before ended.
    float left = 0;
    for (std::size_t index = 0; index < Bar.Count(); ++index) {
        const Rectangle title = Bar.TitleArea(index);
        EXPECT_EQ(title.Left, left) << index;
        // Padding on both sides plus more than 15 for the text, so a title measured without its
        // text would fail.
        EXPECT_GT(title.Right - title.Left, 2 * Theme::Of(App).Padding + 15) << index;
        left = title.Right;
    }
    // After the loop, left holds the right edge of the last title, which is also the width the bar
    // asks for.
    EXPECT_EQ(Bar.Hint().Preferred.Width, left);
    const float before = Bar.TitleArea(1).Right;
    // File comes before Edit, so the extra width shows in Edit's right edge. The title areas are
    // up to date at once, and a new layout is asked for as well because the bar's preferred width
    // has changed.
    File.SetTitle("A longer file menu");
    EXPECT_GT(Bar.TitleArea(1).Right, before + 50) << "a new title moves those after it";
    EXPECT_TRUE(App.NeedsLayout());
}

TEST_F(MenuBarTest, AltAloneOrF10GiveTheBarTheKeyboardAndEscapeGivesItBack)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        bool keyboard;
        // The chosen title's index, or -1 when the bar does not have the keyboard; no case leaves
        // the pointer on a title.
        int current;
        GraphicObject* focus;
    };
    // The cases run as one sequence, and the focus each expects depends on who had it when the bar
    // took the keyboard. That is the button at first, and the combo box once a later case has
    // focused it.
    const Case cases[] = {
        {"Alt pressed and released alone",
         [&] {
             App.KeyPressed(Keys::LeftAlt, Modifiers::Alt);
             App.KeyReleased(Keys::LeftAlt, 0);
         },
         true, 0, &Bar},
        {"Right moves on", [&] { Press(Keys::Right); }, true, 1, &Bar},
        {"and wraps", [&] { Press(Keys::Right), Press(Keys::Right); }, true, 0, &Bar},
        {"Left wraps back", [&] { Press(Keys::Left); }, true, 2, &Bar},
        {"Escape gives the keyboard back", [&] { Press(Keys::Escape); }, false, -1, &Ok},
        {"Alt with another key does not",
         [&] {
             App.KeyPressed(Keys::LeftAlt, Modifiers::Alt);
             // Any other key between pressing and releasing Alt cancels it, even one that nothing
             // here makes use of.
             App.KeyPressed(Keys::F4, Modifiers::Alt);
             App.KeyReleased(Keys::F4, Modifiers::Alt);
             App.KeyReleased(Keys::LeftAlt, 0);
         },
         false, -1, &Ok},
        {"nor Alt with a click",
         [&] {
             App.KeyPressed(Keys::RightAlt, Modifiers::Alt);
             // A pointer press cancels it in the same way as a key does.
             App.PointerPressed(300, 300, PointerButtons::Left, Modifiers::Alt);
             App.PointerReleased(300, 300, PointerButtons::Left);
             App.KeyReleased(Keys::RightAlt, 0);
         },
         false, -1, &Ok},
        {"F10", [&] { App.KeyPressed(Keys::F10, 0); }, true, 0, &Bar},
        {"F10 again gives it back", [&] { App.KeyPressed(Keys::F10, 0); }, false, -1, &Ok},
        {"Alt held with a key the focus takes",
         [&] {
             // The combo box takes Alt with Down for itself. That too has to cancel the Alt, or
             // its release would move the focus to the bar.
             App.SetFocus(&Size);
             App.KeyPressed(Keys::LeftAlt, Modifiers::Alt);
             App.KeyPressed(Keys::Down, Modifiers::Alt);
             App.KeyReleased(Keys::LeftAlt, 0);
         },
         false, -1, &Size},
        {"a key repeat of Alt still counts as alone",
         [&] {
             App.KeyPressed(Keys::LeftAlt, Modifiers::Alt);
             // The last argument marks a repeat, as sent while a key is held down. It must not
             // count as another key, so the release still gives the bar the keyboard.
             App.KeyPressed(Keys::LeftAlt, Modifiers::Alt, true);
             App.KeyReleased(Keys::LeftAlt, 0);
         },
         true, 0, &Bar},
        {"Alt alone again gives it back",
         [&] {
             App.KeyPressed(Keys::LeftAlt, Modifiers::Alt);
             App.KeyReleased(Keys::LeftAlt, 0);
         },
         false, -1, &Size},
        {"a click elsewhere takes the focus and the keyboard",
         [&] {
             App.KeyPressed(Keys::F10, 0);
             // This point is inside the button. The bar took the focus from the combo box, but the
             // click decides where it goes: to the button and not back to the combo box.
             App.PointerMoved(50, 115);
             App.PointerPressed(50, 115, PointerButtons::Left);
             App.PointerReleased(50, 115, PointerButtons::Left);
         },
         false, -1, &Ok},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(Bar.HasKeyboard(), c.keyboard) << c.what;
        EXPECT_EQ(Bar.CurrentIndex(), c.current) << c.what;
        EXPECT_EQ(App.Focus(), c.focus) << c.what;
    }
}

TEST_F(MenuBarTest, TheFocusItGivesBackMayHaveGone)
{
    auto field = std::make_unique<PushButton>(App, Rectangle{0, 200, 100, 230}, 0, "Gone");
    App.SetFocus(field.get());
    App.KeyPressed(Keys::F10, 0);
    // Destroyed while the bar has the keyboard and would return the focus to it. Escape must
    // notice that it is gone and leave the focus empty.
    field.reset();
    Press(Keys::Escape);
    EXPECT_FALSE(Bar.HasKeyboard());
    EXPECT_EQ(App.Focus(), nullptr);
}

TEST_F(MenuBarTest, TheTitleUnderThePointerIsCurrentAndLooksSo)
{
    OffscreenContext gl(400, 60);
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        const Rectangle edit = Bar.TitleArea(1);
        App.PointerMoved(edit.Left + 2, 10);
        EXPECT_EQ(Bar.CurrentIndex(), 1);
        App.DrawGUI();
        Pixels hovered(gl);
        // A title under the pointer gets the window colour with 15 percent of the highlight mixed
        // in. The sample is taken next to the title's corner, clear of its text.
        EXPECT_EQ(hovered.At(edit.Left + 1, 2), Mix(theme.Window, theme.Highlight, 0.15F));
        EXPECT_EQ(hovered.At(Bar.TitleArea(0).Left + 1, 2), theme.Window);
        // The pointer still rests on Edit, but F10 starts at the first title, so File is the one
        // drawn in the full highlight colour.
        App.KeyPressed(Keys::F10, 0);
        App.DrawGUI();
        Pixels chosen(gl);
        const Rectangle file = Bar.TitleArea(0);
        EXPECT_EQ(chosen.At(file.Left + 1, 2), theme.Highlight) << "the title the keys chose";
        EXPECT_GT(chosen.Count(file.Left, file.Top, file.Right, file.Bottom, theme.HighlightedText), 10);
        // Undoes both states, the keyboard's and the pointer's, so the second theme starts with no
        // title current.
        Press(Keys::Escape);
        App.PointerMoved(300, 50);
        EXPECT_EQ(Bar.CurrentIndex(), -1);
    }
}

TEST_F(MenuBarTest, MenusAndTheBarMayGoInAnyOrder)
{
    auto help = std::make_unique<Menu>(App, "Help");
    Bar.AddMenu(*help);
    help.reset();
    EXPECT_EQ(Bar.Count(), 3u);
    MenuBar other(App, {0, 40, 400, 70}, 0);
    // Adding the menu to a second bar takes it out of the first, whose count falls from 3 to 2.
    other.AddMenu(View);
    EXPECT_EQ(Bar.Count(), 2u) << "a menu is in one bar at most";
    auto bar = std::make_unique<MenuBar>(App);
    bar->AddMenu(Edit);
    // Edit moved to this bar and outlives it. Changing its title afterwards must not reach the
    // destroyed bar, and the first bar is left with File alone.
    bar.reset();
    Edit.SetTitle("Still here");
    EXPECT_EQ(Bar.Count(), 1u);
}

// A menu's Opened handler may destroy menus of the bar: the bar then knows
// which of its titles is open by the menus that are left.
TEST_F(MenuBarTest, AMenuDestroyedAsAnotherOpensLeavesTheBarRight)
{
    auto first = std::make_unique<Menu>(App, "First");
    auto second = std::make_unique<Menu>(App, "Second");
    MenuBar bar(App, {0, 40, 400, 70}, 0);
    bar.AddMenu(*first);
    bar.AddMenu(*second);
    // View moves here from the fixture's bar, so the indices are 0 First, 1 Second and 2 View.
    bar.AddMenu(View);
    // The handler runs while the bar is still opening Second. Destroying First shifts Second from
    // 1 to 0, so the index passed to OpenMenu() no longer fits when the call goes on.
    second->Connect(Menu::Opened, [&] { first.reset(); });
    bar.OpenMenu(1, false);
    ASSERT_EQ(bar.Count(), 2u);
    EXPECT_EQ(bar.OpenIndex(), 0) << "the second menu, now first, is open";
    EXPECT_TRUE(second->IsOpen());

    second->Close();
    auto third = std::make_unique<Menu>(App, "Third");
    // Second is now at 0 and View at 1, which makes Third index 2.
    bar.AddMenu(*third);
    // Here the menu destroys itself from its own signal, so afterwards neither the opening code
    // nor the bar may use it, and no title may count as open.
    third->Connect(Menu::Opened, [&] { third.reset(); });
    bar.OpenMenu(2, false);
    EXPECT_EQ(bar.Count(), 2u);
    EXPECT_EQ(bar.OpenIndex(), -1) << "the menu that opened is gone";
}

}  // namespace
}  // namespace mox::GUI::Testing
