// Context menus: a right-button press that nothing handled opens the menu
// of the object under the pointer, or of its nearest parent with one.
#include "support/WidgetTest.h"

#include <gui/Action.h>
#include <gui/ContextMenu.h>
#include <gui/Menu.h>
#include <gui/PushButton.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// Takes right-button presses itself.
class TakesRightPresses : public GraphicObject {
public:
    using GraphicObject::GraphicObject;

protected:
    // True tells App that the press was handled, which keeps it from looking for a context menu on
    // this object or its parents.
    bool HandlePointerPress(const PointerEvent& event) override { return event.Button == PointerButtons::Right; }
};

// Panel has the Edit menu. Its child Inner has none of its own, its child Own takes right presses
// itself, and Elsewhere stands apart with no menu, so one right press at a chosen point meets each
// situation.
class ContextMenuTest : public WidgetTest {
protected:
    ContextMenuTest()
    {
        App.SetWindowArea({0, 0, 400, 300});
        Edit.AddAction(Copy);
        ContextMenu::Set(Panel, Edit);
    }

    // A full right click in one place. The result is that of the press, which is what opens the
    // menu; the release comes where the menu opened, so it triggers no item.
    bool RightPress(float x, float y)
    {
        App.PointerMoved(x, y);
        const bool handled = App.PointerPressed(x, y, PointerButtons::Right);
        App.PointerReleased(x, y, PointerButtons::Right);
        return handled;
    }

    GraphicObject Panel{App, {0, 0, 200, 200}, 1};
    GraphicObject Inner{{20, 20, 100, 100}, 0, Panel};
    TakesRightPresses Own{{120, 20, 180, 100}, 0, Panel};
    GraphicObject Elsewhere{App, {250, 0, 400, 200}, 1};
    Menu Edit{App, "Edit"};
    Action Copy{App, "Copy"};
};

TEST_F(ContextMenuTest, ARightPressThatNothingHandledOpensTheMenuAtThePointer)
{
    struct Case {
        const char* what;
        std::function<bool()> act;
        // handled and open are separate because Own handles the press while the menu stays closed.
        bool handled;
        bool open;
    };
    // (150, 150) is on Panel but outside both children, (50, 50) on Inner, (150, 50) on Own and
    // (300, 50) on Elsewhere.
    const Case cases[] = {
        {"on the object", [&] { return RightPress(150, 150); }, true, true},
        {"on a child of it with none of its own", [&] { return RightPress(50, 50); }, true, true},
        {"on a child that takes the press", [&] { return RightPress(150, 50); }, true, false},
        {"on another object", [&] { return RightPress(300, 50); }, false, false},
        {"a left press",
         [&] {
             App.PointerMoved(50, 50);
             return App.PointerPressed(50, 50, PointerButtons::Left);
         },
         false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.act(), c.handled) << c.what;
        EXPECT_EQ(Edit.IsOpen(), c.open) << c.what;
        if (c.open) {
            EXPECT_EQ(App.Focus(), &Edit) << c.what;
        }
        // The left press case leaves its button down. Releasing it and closing the menu lets every
        // case start from the same state.
        App.PointerReleased(0, 0, PointerButtons::Left);
        Edit.Close();
    }
    RightPress(150, 150);
    EXPECT_EQ(Edit.Area().Left, 150) << "at the pointer";
    EXPECT_EQ(Edit.Area().Top, 150);
    EXPECT_EQ(ContextMenu::Of(Panel), &Edit);
    // Of tells just what was set on the object itself. The search through the parents belongs to
    // the press, which did open Edit over Inner in the cases above.
    EXPECT_EQ(ContextMenu::Of(Inner), nullptr) << "the parent's menu is not the child's own";
}

// A right-button press dragged onto an item and released there triggers
// it, as in Qt and GTK, through a submenu too; a click, or a release before
// the pointer went DragDistance from where the menu opened, leaves the menu
// open, and so does a release off the menu.
TEST_F(ContextMenuTest, ARightPressDraggedOntoAnItemTriggersIt)
{
    // The submenu opens by a timer, so the test owns the time and moves it on by hand.
    clock_t now = 0;
    App.SetTimeSource([&now] { return now; });
    Action cut(App, "Cut");
    Edit.AddAction(cut);
    Menu more(App, "More");
    Action paste(App, "Paste");
    more.AddAction(paste);
    Edit.AddMenu(more);
    // Watch logs the given text with the signal's name, so a triggered Cut reads "Cut Triggered".
    for (Action* action : {&Copy, &cut, &paste}) {
        Watch(*action, Action::Triggered, action->Text());
    }
    // A point well inside the row, 20 from its left and at half its height. The cases ask for it
    // after the press, since the rows lie where the menu has opened.
    const auto onItem = [](const Menu& menu, std::size_t item) {
        const Rectangle row = menu.ItemArea(item);
        return Point{row.Left + 20, (row.Top + row.Bottom) / 2};
    };
    // Leaves the right button down; each case ends the drag with its own release.
    const auto press = [&] {
        App.PointerMoved(150, 150);
        App.PointerPressed(150, 150, PointerButtons::Right);
    };
    const auto moveTo = [&](Point at) { App.PointerMoved(at.X, at.Y); };
    const auto releaseAt = [&](Point at) { App.PointerReleased(at.X, at.Y, PointerButtons::Right); };
    struct Case {
        const char* what;
        std::function<void()> drag;
        std::vector<std::string> triggered;
        bool open;
    };
    // The items of Edit are Copy at 0, Cut at 1 and the submenu More at 2.
    const Case cases[] = {
        {"released on Cut",
         [&] {
             press();
             moveTo(onItem(Edit, 1));
             releaseAt(onItem(Edit, 1));
         },
         {"Cut Triggered"},
         false},
        {"a click", [&] { RightPress(150, 150); }, {}, true},
        {"released on the first item, short of the distance",
         [&] {
             press();
             const Point near{Edit.ItemArea(0).Left + 2, Edit.ItemArea(0).Top + 2};
             // Guards the case itself: if the point lay DragDistance or more from (150, 150),
             // adding both axes, the release would rightly trigger Copy and the case would show
             // nothing.
             ASSERT_LT(near.X - 150 + near.Y - 150, Menu::DragDistance);
             moveTo(near);
             // The item does become current under the pointer, so it is the short distance alone
             // that keeps the release from triggering it.
             EXPECT_EQ(Edit.CurrentItem(), 0);
             releaseAt(near);
         },
         {},
         true},
        {"dragged away and back onto the first item",
         [&] {
             press();
             moveTo(onItem(Edit, 1));
             // The same point as in the case before, but the pointer has been on Cut in between.
             // Having once gone the distance is enough, however near the release is.
             moveTo({Edit.ItemArea(0).Left + 2, Edit.ItemArea(0).Top + 2});
             releaseAt({Edit.ItemArea(0).Left + 2, Edit.ItemArea(0).Top + 2});
         },
         {"Copy Triggered"},
         false},
        {"through a submenu",
         [&] {
             press();
             moveTo(onItem(Edit, 2));
             // Resting on More does not open it at once: its delay has to pass on the clock, and
             // FireTimers then runs the timer that is due.
             now += Menu::SubmenuDelay.count();
             App.FireTimers();
             ASSERT_TRUE(more.IsOpen());
             moveTo(onItem(more, 0));
             releaseAt(onItem(more, 0));
         },
         {"Paste Triggered"},
         false},
        {"released off the menu",
         [&] {
             press();
             // Near the bottom right corner of the window, off the menu that opened at (150, 150).
             moveTo({390, 290});
             releaseAt({390, 290});
         },
         {},
         true},
    };
    for (const Case& c : cases) {
        c.drag();
        EXPECT_EQ(TakeSignals(), c.triggered) << c.what;
        EXPECT_EQ(Edit.IsOpen(), c.open) << c.what;
        // Triggering Paste has to close the whole chain, the submenu as well as Edit.
        EXPECT_FALSE(more.IsOpen()) << c.what;
        Edit.Close();
    }
}

TEST_F(ContextMenuTest, AMenuOrItsObjectGoneIsForgotten)
{
    auto menu = std::make_unique<Menu>(App, "Gone");
    ContextMenu::Set(Elsewhere, *menu);
    // The menu goes first here and its object stays: Elsewhere must be left with no menu, and a
    // right press on it unhandled.
    menu.reset();
    EXPECT_EQ(ContextMenu::Of(Elsewhere), nullptr);
    EXPECT_FALSE(RightPress(300, 50));

    auto object = std::make_unique<GraphicObject>(App, Rectangle{0, 250, 50, 300}, 0);
    ContextMenu::Set(*object, Edit);
    object.reset();
    // Covers the same area as the destroyed object, and must not take over the menu that was set
    // on that one.
    GraphicObject next(App, Rectangle{0, 250, 50, 300}, 0);
    EXPECT_EQ(ContextMenu::Of(next), nullptr) << "whatever its address";
    ContextMenu::Clear(Panel);
    // The same press opened Edit in the first test; once Clear has run, nothing handles it.
    EXPECT_FALSE(RightPress(150, 150));
}

}  // namespace
}  // namespace mox::GUI::Testing
