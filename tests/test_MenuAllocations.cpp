// Opening a menu allocates only what its items need, and once they are laid
// out, nothing; hovering over its items, drawing each frame, allocates
// nothing, nor does dragging over them from a menu bar's title or a right
// press.
#include "support/FailingAllocator.h"
#include "support/SilentTrace.h"

#include <gui/Action.h>
#include <gui/Application.h>
#include <gui/ContextMenu.h>
#include <gui/Menu.h>
#include <gui/MenuBar.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <ctime>
#include <iostream>
#include <list>
#include <string>

namespace mox::GUI::Testing {
namespace {

// Measures heap allocations around menu use by comparing a running count before and after. Each
// test first runs through the interaction once, so that texts are laid out and storage has grown,
// then repeats it and expects a difference of zero. The fixture supplies a menu of six actions, a
// separator and a submenu, and a clock that moves only when told to. Wait() follows the steps, so
// the work of each frame is counted too.
class MenuAllocationTest : public ::testing::Test {
protected:
    MenuAllocationTest()
    {
        App.SetTimeSource([this] { return Clock; });
        App.SetWindowArea({0, 0, 640, 480});
        for (const char* text : {"New", "Open…", "Save", "Save as…", "Print", "Quit"}) {
            Actions.emplace_back(App, text, "Ctrl+" + std::string(1, text[0]));
            File.AddAction(Actions.back());
        }
        // Item 0 is disabled and item 6 is a separator, so a pass over the menu also meets rows
        // that cannot become current.
        Actions.front().SetEnabled(false);
        File.AddSeparator();
        Submenu.AddAction(Actions.back());
        File.AddMenu(Submenu);
    }

    // Moves over every item from top to bottom, a frame at each step, and
    // rests on the last, whose submenu opens.
    void HoverEveryItem()
    {
        for (std::size_t item = 0; item < File.ItemCount(); ++item) {
            const Rectangle row = File.ItemArea(item);
            App.PointerMoved(row.Left + 5, (row.Top + row.Bottom) / 2);
            App.PointerMoved(row.Left + 15, (row.Top + row.Bottom) / 2 + 1);
            App.Wait();
        }
        // The clock stood still during the loop, so no submenu opened on the way; this one step
        // opens the last item's.
        Clock += Menu::SubmenuDelay.count();
        App.FireTimers();
        App.Wait();
    }

    SilentTrace Silent;
    clock_t Clock = 0;
    Application App;
    // A list keeps its elements in place as it grows, so the actions the menus refer to do not
    // move.
    std::list<Action> Actions;
    Menu File{App, "File"};
    Menu Submenu{App, "More"};
};

TEST_F(MenuAllocationTest, AMenuOpenedAgainAndHoveredAllocatesNothing)
{
    const std::size_t first = AllocationCount();
    File.Popup(20, 20);
    const std::size_t firstOpening = AllocationCount() - first;
    EXPECT_GT(firstOpening, 0u) << "the items' texts are laid out once";
    App.Wait();
    HoverEveryItem();
    // The submenu's own items have to be laid out in this first pass, or the second would pay for
    // them.
    ASSERT_TRUE(Submenu.IsOpen());
    File.Close();
    App.Wait();

    const std::size_t before = AllocationCount();
    File.Popup(40, 40);
    App.Wait();
    HoverEveryItem();
    // The first pass pressed no keys, so these must not allocate even the first time.
    App.KeyPressed(Keys::Down, 0);
    App.KeyPressed(Keys::Up, 0);
    App.Wait();
    // Kept in a variable because closing File closes the submenu, and checked once the count has
    // been taken.
    const bool submenuOpened = Submenu.IsOpen();
    File.Close();
    App.Wait();
    EXPECT_EQ(AllocationCount() - before, 0u) << "opened at another point and hovered again";
    EXPECT_TRUE(submenuOpened);
}

TEST_F(MenuAllocationTest, DraggingOverTheItemsFromATitleOrARightPressAllocatesNothing)
{
    MenuBar bar(App, {0, 0, 640, 24}, 0);
    bar.AddMenu(File);
    Menu context(App, "Context");
    for (Action& action : Actions) {
        context.AddAction(action);
    }
    GraphicObject panel(App, {0, 200, 640, 480}, 0);
    ContextMenu::Set(panel, context);
    // Items the drag made current, or none over a separator or a disabled one.
    std::size_t followed = 0;
    const auto dragOver = [&](const Menu& menu) {
        for (std::size_t item = 0; item < menu.ItemCount(); ++item) {
            const Rectangle row = menu.ItemArea(item);
            App.PointerMoved(row.Left + 15, (row.Top + row.Bottom) / 2);
            App.Wait();
            const int expected = menu.IsSelectable(item) ? static_cast<int>(item) : -1;
            // A plain counter takes the place of an assertion per row, so the check adds no
            // allocations of its own.
            followed += menu.CurrentItem() == expected ? 1 : 0;
        }
    };
    const auto dragBoth = [&] {
        const Rectangle title = bar.TitleArea(0);
        App.PointerMoved(title.Left + 5, 10);
        App.PointerPressed(title.Left + 5, 10, PointerButtons::Left);
        dragOver(File);
        // Outside the bar, the menu and the panel, so this release closes File without triggering
        // anything.
        App.PointerReleased(600, 150, PointerButtons::Left);
        App.Wait();
        App.PointerMoved(300, 300);
        App.PointerPressed(300, 300, PointerButtons::Right);
        dragOver(context);
        const Rectangle last = context.ItemArea(context.ItemCount() - 1);
        App.PointerReleased(last.Left + 15, (last.Top + last.Bottom) / 2, PointerButtons::Right);
        App.Wait();
    };
    dragBoth();
    const std::size_t before = AllocationCount();
    dragBoth();
    EXPECT_EQ(AllocationCount() - before, 0u);
    // Two passes over eight and six items make 28. Without this check, a drag that reached no item
    // would also allocate nothing.
    EXPECT_EQ(followed, 2 * (File.ItemCount() + context.ItemCount())) << "the drags went over every item";
    EXPECT_FALSE(File.IsOpen());
    EXPECT_FALSE(context.IsOpen()) << "the release on its last item triggered it";
}

}  // namespace
}  // namespace mox::GUI::Testing
