// Opening a menu allocates only what its items need, and once they are laid
// out, nothing; hovering over its items, drawing each frame, allocates
// nothing.
#include "support/FailingAllocator.h"
#include "support/SilentTrace.h"

#include <gui/Action.h>
#include <gui/Application.h>
#include <gui/Menu.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <ctime>
#include <iostream>
#include <list>
#include <string>

namespace mox::GUI::Testing {
namespace {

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
        Clock += Menu::SubmenuDelay.count();
        App.FireTimers();
        App.Wait();
    }

    SilentTrace Silent;
    clock_t Clock = 0;
    Application App;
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
    ASSERT_TRUE(Submenu.IsOpen());
    File.Close();
    App.Wait();

    const std::size_t before = AllocationCount();
    File.Popup(40, 40);
    App.Wait();
    HoverEveryItem();
    App.KeyPressed(Keys::Down, 0);
    App.KeyPressed(Keys::Up, 0);
    App.Wait();
    const bool submenuOpened = Submenu.IsOpen();
    File.Close();
    App.Wait();
    EXPECT_EQ(AllocationCount() - before, 0u) << "opened at another point and hovered again";
    EXPECT_TRUE(submenuOpened);
}

}  // namespace
}  // namespace mox::GUI::Testing
