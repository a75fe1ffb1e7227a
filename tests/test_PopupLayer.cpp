// The popup layer: where popups go, what they draw over, and the rules of
// the pointer, the keys and the focus while they are open.
#include "support/OffscreenContext.h"
#include "support/SilentTrace.h"
#include "support/TraceCapture.h"

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/InputObserver.h>
#include <gui/Popup.h>
#include <gui/PopupLayer.h>
#include <gui/Trace.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Log = std::vector<std::string>;
using Placement = PopupOptions::Placement;

// An object that logs what reaches it as "name:what", takes the focus and
// handles presses when told, fills itself in a shade of red when given one,
// and runs a hook when its popup closes.
class Logger : public GraphicObject {
public:
    // Places the object on the window itself, on the given plane. The log is held by reference, so
    // it has to outlive the object.
    Logger(std::string name, Log& log, mox::GUI::Application& app, const Rectangle& area, unsigned plane)
        : GraphicObject(app, area, plane),
          Name(std::move(name)),
          Events(log)
    {
    }
    // Makes a child of parent, which is how the tests put items inside a popup.
    Logger(std::string name, Log& log, const Rectangle& area, GraphicObject& parent)
        : GraphicObject(area, 0, parent),
          Name(std::move(name)),
          Events(log)
    {
    }
    // On the popup layer, asking for size.
    Logger(std::string name, Log& log, mox::GUI::Application& app, Size size)
        : GraphicObject(app, PopupLayer{}),
          Name(std::move(name)),
          Events(log),
          Wanted(size)
    {
    }

    // Gives one size three times, so the popup's size does not depend on which of them the layer
    // reads. Objects built without a size answer 0 by 0.
    SizeHint Hint() const override { return {Wanted, Wanted, Wanted}; }

    bool Focusable = false;
    bool TakesPresses = true;
    // Zero draws nothing, so tests that do not look at pixels need no GL context for this object.
    int Red = 0;
    std::function<void()> OnPress;
    std::function<void()> OnClosed;

protected:
    // The rectangle reaches far beyond the object's area and relies on the caller to clip it; the
    // pixel tests would otherwise find one shade everywhere.
    void Draw() override
    {
        if (Red != 0) {
            glColor3ub(static_cast<GLubyte>(Red), 0, 0);
            glRecti(-1000, -1000, 1000, 1000);
        }
    }
    // The hook may destroy the object: nothing of it is read afterwards.
    bool HandlePointerPress(const PointerEvent&) override
    {
        Events.push_back(Name + ":press");
        // Read before the hook runs, since the object may be gone by the return.
        const bool takes = TakesPresses;
        if (OnPress) {
            // The hook runs from a local copy. Destroying the object destroys OnPress too, and a
            // std::function must not be destroyed while it is executing.
            const std::function<void()> run = OnPress;
            run();
        }
        return takes;
    }
    // Returning false passes the key on, so one key logs the focused object and then its parents,
    // and afterwards the application may act on it, as with Tab and Escape.
    bool HandleKeyPress(const KeyEvent& event) override
    {
        Events.push_back(Name + ":key" + std::to_string(event.Key));
        return false;
    }
    void HandlePointerEnter() override { Events.push_back(Name + ":enter"); }
    void HandlePointerLeave() override { Events.push_back(Name + ":leave"); }
    bool HandlePointerScroll(const ScrollEvent&) override
    {
        Events.push_back(Name + ":scroll");
        return true;
    }
    bool AcceptsFocus() const override { return Focusable; }
    void HandlePopupClosed() override
    {
        Events.push_back(Name + ":closed");
        if (OnClosed) {
            // Copied for the same reason as in the press handler: the hook may end this object's
            // life.
            const std::function<void()> run = OnClosed;
            run();
        }
    }

private:
    std::string Name;
    Log& Events;
    Size Wanted{0, 0};
};

TEST(PopupPlacementTest, BelowBesideOrAtTheAnchorFlippedOrMovedToStayInside)
{
    const Rectangle window{0, 0, 400, 300};
    struct Case {
        const char* what;
        Placement where;
        Rectangle anchor;
        Size size;
        bool anchorWidth;
        Rectangle placed;
    };
    // An overflowing popup flips to the anchor's other side or lines up with its far edge: a left
    // of 350 plus 100 passes 400, so the right edge goes to the anchor's 390. If neither side has
    // room it is pushed in: 120 + 250 and 100 - 250 both fail in a height of 300, which gives 50
    // to 300. In the last case the right edge is 110, from the rounded left, whereas 10.4 + 100.4
    // would round to 111.
    const Case cases[] = {
        {"below", Placement::Below, {10, 10, 60, 30}, {100, 80}, false, {10, 30, 110, 110}},
        {"below, as wide as the anchor", Placement::Below, {10, 10, 160, 30}, {100, 80}, true, {10, 30, 160, 110}},
        {"below, flipped above", Placement::Below, {10, 250, 60, 270}, {100, 80}, false, {10, 170, 110, 250}},
        {"below, moved left", Placement::Below, {350, 10, 390, 30}, {100, 80}, false, {290, 30, 390, 110}},
        {"below, no room either way: moved up",
         Placement::Below,
         {10, 100, 60, 120},
         {100, 250},
         false,
         {10, 50, 110, 300}},
        {"beside", Placement::Beside, {10, 10, 110, 30}, {100, 80}, false, {110, 10, 210, 90}},
        {"beside, flipped left", Placement::Beside, {250, 10, 350, 30}, {100, 80}, false, {150, 10, 250, 90}},
        {"beside, moved up", Placement::Beside, {10, 250, 110, 270}, {100, 80}, false, {110, 190, 210, 270}},
        {"at a point", Placement::At, {200, 100, 200, 100}, {100, 80}, false, {200, 100, 300, 180}},
        {"at a point, flipped left and up",
         Placement::At,
         {350, 280, 350, 280},
         {100, 80},
         false,
         {250, 200, 350, 280}},
        {"centred", Placement::Centred, {0, 0, 0, 0}, {100, 80}, false, {150, 110, 250, 190}},
        {"covering", Placement::Cover, {0, 0, 0, 0}, {100, 80}, false, {0, 0, 400, 300}},
        {"cut to the window", Placement::At, {0, 0, 0, 0}, {500, 400}, false, {0, 0, 400, 300}},
        {"on whole pixels", Placement::Below, {10.4F, 10, 60, 30.6F}, {100.4F, 80}, false, {10, 31, 110, 111}},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so nothing carries over from the one before.
        PopupOptions options;
        options.Where = c.where;
        options.Anchor = c.anchor;
        options.AnchorWidth = c.anchorWidth;
        const Rectangle placed = Implementation::PlacePopup(options, c.size, window);
        // Comparing vectors checks the four edges at once and prints them on failure. Exact
        // equality works because the expected edges are whole numbers.
        EXPECT_EQ((std::vector<float>{placed.Left, placed.Top, placed.Right, placed.Bottom}),
                  (std::vector<float>{c.placed.Left, c.placed.Top, c.placed.Right, c.placed.Bottom}))
            << c.what;
    }
    PopupOptions options;
    options.Anchor = {900, 900, 900, 900};
    const Rectangle unbounded = Implementation::PlacePopup(options, {100, 80}, {0, 0, 0, 0});
    EXPECT_EQ(unbounded.Left, 900) << "an empty window sets no bounds";
    EXPECT_EQ(unbounded.Bottom, 980);
}

// A window of two panels, a field with the focus, and two popups: a menu
// of 100 by 80 and a modal dialog, each with an object inside.
class PopupTest : public ::testing::Test {
protected:
    // The dialog itself is left unable to take the focus while its button can, which the modal
    // test depends on. The field holds the focus from the start, so tests can see it return there.
    PopupTest()
    {
        App.SetWindowArea({0, 0, 400, 300});
        Field.Focusable = true;
        Menu.Focusable = true;
        MenuItem.Focusable = true;
        DialogButton.Focusable = true;
        App.SetFocus(&Field);
    }

    // The anchor is a rectangle without size, which means a point. With the defaults and a window
    // of 400 by 300 the menu covers 50, 50 to 150, 130.
    void OpenMenu(float x = 50, float y = 50, GraphicObject* owner = nullptr)
    {
        PopupOptions options;
        options.Anchor = {x, y, x, y};
        options.Owner = owner;
        App.OpenPopup(Menu, options);
    }
    // Centring 200 by 100 in 400 by 300 puts the dialog at 100, 100 to 300, 200; the tests pick
    // their coordinates from that.
    void OpenDialog()
    {
        PopupOptions options;
        options.Where = Placement::Centred;
        options.Modal = true;
        App.OpenPopup(Dialog, options);
    }
    // Moves first, so that entering an object is logged ahead of the press on it.
    void Click(float x, float y)
    {
        App.PointerMoved(x, y);
        App.PointerPressed(x, y, PointerButtons::Left);
        App.PointerReleased(x, y, PointerButtons::Left);
    }
    // Hands over the events since the last call and leaves the log empty. The swap keeps Events
    // the same object, which the loggers refer to.
    Log Take()
    {
        Log taken;
        taken.swap(Events);
        return taken;
    }

    SilentTrace Silent;
    Log Events;
    // The log and the application come before the loggers that refer to them. Members are
    // destroyed in reverse order, so children go before their parents and the loggers before the
    // application.
    Application App;
    // The back lies on plane 3 and the field on plane 0, and the lower number is drawn on top, as
    // the pixel test confirms.
    Logger Back{"back", Events, App, {0, 0, 400, 300}, 3};
    Logger Field{"field", Events, App, {200, 0, 300, 40}, 0};
    Logger Menu{"menu", Events, App, Size{100, 80}};
    // Starts with an empty area; tests that need to hit it set one in window coordinates once the
    // popup is placed.
    Logger MenuItem{"item", Events, {0, 0, 0, 0}, Menu};
    Logger Dialog{"dialog", Events, App, Size{200, 100}};
    Logger DialogButton{"button", Events, {0, 0, 0, 0}, Dialog};
};

TEST_F(PopupTest, APopupTakesThePointerAndTheKeysUntilItCloses)
{
    EXPECT_FALSE(App.IsPopupOpen(Menu));
    EXPECT_EQ(App.ObjectAt(60, 60), &Back) << "a closed popup is reached by nothing";
    OpenMenu();
    MenuItem.SetArea({50, 50, 150, 70});
    EXPECT_TRUE(App.IsPopupOpen(Menu));
    EXPECT_EQ(App.InnermostPopup(), &Menu);
    EXPECT_EQ((std::vector<float>{Menu.Area().Left, Menu.Area().Top, Menu.Area().Right, Menu.Area().Bottom}),
              (std::vector<float>{50, 50, 150, 130}));
    EXPECT_EQ(App.Focus(), &Menu) << "the popup takes the focus";
    MenuItem.SetArea({50, 50, 150, 70});
    struct Case {
        const char* what;
        std::function<void()> act;
        Log events;
        bool open;
    };
    // The cases run in order and build on each other. The press at 60, 60 moves the focus to the
    // item, so Q (81) starts there. The menu was already hovered, so only the item logs an enter.
    // Moving to 300, 200 leaves both without entering the back, because the open menu keeps the
    // window from the pointer.
    const Case cases[] = {
        {"inside, it is hovered and pressed", [&] { Click(60, 100); }, {"menu:enter", "menu:press"}, true},
        {"a child inside", [&] { Click(60, 60); }, {"item:enter", "item:press"}, true},
        {"keys go to the focus in it, then its parents",
         [&] { App.KeyPressed('Q', 0); },
         {"item:key81", "menu:key81"},
         true},
        {"the wheel over the window goes nowhere",
         [&] {
             App.PointerMoved(300, 200);
             App.PointerScrolled(0, 1);
         },
         {"item:leave", "menu:leave"},
         true},
        {"a press outside closes it and goes no further",
         [&] { App.PointerPressed(300, 200, 0); },
         {"menu:closed"},
         false},
        {"then the window has the pointer again", [&] { Click(300, 200); }, {"back:enter", "back:press"}, false},
    };
    // Drops what opening the menu logged, so the first case starts clean.
    Take();
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(Take(), c.events) << c.what;
        EXPECT_EQ(App.IsPopupOpen(Menu), c.open) << c.what;
    }
    EXPECT_EQ(App.Focus(), &Field) << "the focus came back";
}

TEST_F(PopupTest, EscapeClosesTheInnermostAndTheFocusComesBackLevelByLevel)
{
    OpenMenu();
    MenuItem.SetArea({50, 50, 150, 70});
    // Puts the focus on the item rather than the menu, so closing the submenu has to restore
    // precisely what was focused when it opened.
    App.SetFocus(&MenuItem);
    Logger submenu("submenu", Events, App, Size{100, 80});
    submenu.Focusable = true;
    PopupOptions beside;
    beside.Where = Placement::Beside;
    beside.Anchor = MenuItem.Area();
    App.OpenPopup(submenu, beside);
    EXPECT_EQ(submenu.Area().Left, 150) << "beside the item";
    EXPECT_EQ(App.Focus(), &submenu);
    EXPECT_EQ(App.InnermostPopup(), &submenu);
    Take();
    // The submenu logs the key and declines it, and then the layer closes the popup. The result is
    // true because Escape has been used up.
    EXPECT_TRUE(App.KeyPressed(Keys::Escape, 0));
    EXPECT_EQ(Take(), (Log{"submenu:key256", "submenu:closed"})) << "the focus is offered Escape first";
    EXPECT_EQ(App.Focus(), &MenuItem);
    EXPECT_TRUE(App.IsPopupOpen(Menu));
    EXPECT_TRUE(App.KeyPressed(Keys::Escape, 0));
    EXPECT_EQ(App.Focus(), &Field);
    EXPECT_FALSE(App.IsPopupOpen(Menu));
    Take();
    // No popup is left to close and the field declines the key, so it is reported as unhandled.
    EXPECT_FALSE(App.KeyPressed(Keys::Escape, 0)) << "with none open, Escape is the focus's alone";
    EXPECT_EQ(Take(), (Log{"field:key256"}));
}

TEST_F(PopupTest, APressOnAPopupBelowTheInnermostReachesItAndClosingOneClosesThoseAbove)
{
    OpenMenu();
    Logger submenu("submenu", Events, App, Size{100, 80});
    PopupOptions beside;
    beside.Where = Placement::Beside;
    // The submenu lands at 150, 50 to 250, 130, directly right of the menu, so a point at 60, 120
    // is on the menu and outside the submenu.
    beside.Anchor = {50, 50, 150, 70};
    App.OpenPopup(submenu, beside);
    Take();
    Click(60, 120);
    EXPECT_EQ(Take(), (Log{"menu:enter", "menu:press"})) << "the menu under the submenu is reached";
    EXPECT_TRUE(App.IsPopupOpen(submenu)) << "the menu decides what its press closes";
    // Closing the menu takes the submenu with it, since that was opened later and lies above.
    App.ClosePopup(Menu);
    EXPECT_EQ(Take(), (Log{"submenu:closed", "menu:closed"})) << "innermost first";
    EXPECT_FALSE(App.IsPopupOpen(submenu));
}

TEST_F(PopupTest, AModalPopupKeepsTheWindowDeafAndTabInside)
{
    OpenDialog();
    DialogButton.SetArea({110, 110, 190, 140});
    EXPECT_EQ(App.Focus(), &DialogButton) << "a popup that takes no focus gives it to its first object";
    // Added while the dialog is open, it becomes the second stop for Tab. Being a local, it is
    // destroyed before its parent, the fixture's dialog.
    Logger second("second", Events, {200, 110, 280, 140}, Dialog);
    second.Focusable = true;
    Take();
    struct Case {
        const char* what;
        std::function<void()> act;
        Log events;
        GraphicObject* focus;
    };
    // Both objects and the dialog decline Tab, so it is logged on the way up before the focus
    // moves. With two stops, Tab from the second and Shift+Tab from the first both wrap. The press
    // outside logs nothing, not even an enter for the back, and the last case shows a press
    // bringing the focus from the second object to the button.
    const Case cases[] = {
        {"a press outside is swallowed and closes nothing", [&] { Click(10, 10); }, {}, &DialogButton},
        {"Tab stays inside", [&] { App.KeyPressed(Keys::Tab, 0); }, {"button:key258", "dialog:key258"}, &second},
        {"and wraps inside", [&] { App.KeyPressed(Keys::Tab, 0); }, {"second:key258", "dialog:key258"}, &DialogButton},
        {"Shift+Tab too",
         [&] { App.KeyPressed(Keys::Tab, Modifiers::Shift); },
         {"button:key258", "dialog:key258"},
         &second},
        {"inside, its objects are reached",
         [&] { Click(150, 120); },
         {"dialog:enter", "button:enter", "button:press"},
         &DialogButton},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(Take(), c.events) << c.what;
        EXPECT_EQ(App.Focus(), c.focus) << c.what;
        EXPECT_TRUE(App.IsPopupOpen(Dialog)) << c.what;
    }
    // A menu over the dialog closes on a press outside it; the dialog stays.
    OpenMenu(150, 120);
    // The point lies outside the menu and the dialog alike, yet one press closes the menu and
    // stops at the modal popup.
    Click(10, 10);
    EXPECT_FALSE(App.IsPopupOpen(Menu));
    EXPECT_TRUE(App.IsPopupOpen(Dialog));
    App.KeyPressed(Keys::Escape, 0);
    EXPECT_FALSE(App.IsPopupOpen(Dialog)) << "Escape that nothing handled closes a modal popup too";
    EXPECT_EQ(App.Focus(), &Field);
}

TEST_F(PopupTest, ThePointerReachesThePopupsOwnerAsIfItWereNotOpen)
{
    // The bar ends at y 30, where the menu opens, so 20, 10 is on the owner and outside the menu,
    // and 300, 200 is outside both.
    Logger bar("bar", Events, App, {0, 0, 200, 30}, 0);
    OpenMenu(0, 30, &bar);
    Take();
    Click(20, 10);
    EXPECT_EQ(Take(), (Log{"bar:enter", "bar:press"}));
    EXPECT_TRUE(App.IsPopupOpen(Menu)) << "the owner decides";
    Click(300, 200);
    EXPECT_FALSE(App.IsPopupOpen(Menu));
}

TEST_F(PopupTest, PopupsAndTheirOwnersMayGoWhileOpenAndThePopupsFollowTheWindow)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        bool open;
        GraphicObject* focus;
    };
    // Held by pointer so that a case can destroy them in the middle of its steps. The rectangle is
    // named because make_unique cannot deduce a type from bare braces.
    auto owner = std::make_unique<Logger>("owner", Events, App, Rectangle{0, 0, 50, 30}, 0);
    auto doomed = std::make_unique<Logger>("doomed", Events, App, Size{50, 50});
    // Each case ends with a pointer move, the event at which the layer notices that a popup or its
    // owner is gone or hidden. Without that move the checks on the focus and the innermost popup
    // would come too early.
    const Case cases[] = {
        {"the owner destroyed: it closes at the next event",
         [&] {
             OpenMenu(0, 30, owner.get());
             owner.reset();
             App.PointerMoved(1, 1);
         },
         false, &Field},
        {"hidden: it closes at the next event",
         [&] {
             OpenMenu();
             Menu.SetVisible(false);
             App.PointerMoved(2, 2);
         },
         false, &Field},
        {"destroyed from its own press: the focus comes back at the next event",
         [&] {
             doomed->Focusable = true;
             // Destroys the popup while its own press handler is on the stack, which is what the
             // copies in the logger's handler are for.
             doomed->OnPress = [&] { doomed.reset(); };
             App.OpenPopup(*doomed, {});
             Click(10, 10);
             App.PointerMoved(3, 3);
         },
         false, &Field},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(App.IsPopupOpen(Menu), c.open) << c.what;
        EXPECT_EQ(App.InnermostPopup(), nullptr) << c.what;
        EXPECT_EQ(App.Focus(), c.focus) << c.what;
    }
    // Shows that the click reached the popup; otherwise the hook would not have run and the last
    // case would have proved nothing about it.
    EXPECT_EQ(doomed, nullptr);

    // 350 + 100 passes the width of 400, so the menu covers 250 to 350. At a width of 800 it fits
    // again from 350, which shows that placing starts from the anchor and not from the last
    // position. In 120 by 100 the far edges decide: 120 - 100 and 100 - 80 both give 20.
    OpenMenu(350, 50);
    EXPECT_EQ(Menu.Area().Left, 250) << "flipped left of the point";
    App.SetWindowArea({0, 0, 800, 600});
    EXPECT_EQ(Menu.Area().Left, 350) << "placed again when the window grows";
    App.SetWindowArea({0, 0, 120, 100});
    EXPECT_EQ((std::vector<float>{Menu.Area().Left, Menu.Area().Top, Menu.Area().Right, Menu.Area().Bottom}),
              (std::vector<float>{20, 20, 120, 100}))
        << "and moved inside when it shrinks";
}

TEST_F(PopupTest, AClosingHandlerMayOpenCloseOrDestroyPopups)
{
    Logger submenu("submenu", Events, App, Size{100, 80});
    OpenMenu();
    App.OpenPopup(submenu, {});
    // The handlers nest: the press closes the submenu, whose handler closes the menu, whose
    // handler opens the dialog. The dialog appears while the layer is still closing popups and
    // must not be swept away with them.
    Menu.OnClosed = [&] { OpenDialog(); };
    submenu.OnClosed = [&] { App.ClosePopup(Menu); };
    App.PointerPressed(390, 290, PointerButtons::Left);
    EXPECT_FALSE(App.IsPopupOpen(submenu));
    EXPECT_FALSE(App.IsPopupOpen(Menu));
    EXPECT_TRUE(App.IsPopupOpen(Dialog)) << "what a closing handler opens stands";
    // The field was built on a plane of the window and not on the popup layer, so opening it is
    // refused with an exception.
    EXPECT_THROW(App.OpenPopup(Field, {}), std::logic_error) << "only popups open";
}

// Red shades: the back 50, the field 100, the menu 200, its item 250.
TEST_F(PopupTest, OpenPopupsAreDrawnAboveEveryPlaneAndAPassWithoutThemIsTheWindowsAlone)
{
    // Drawing and reading back need a current GL context, made here in the window's size so that
    // pixels and window coordinates agree.
    OffscreenContext gl(400, 300);
    Back.Red = 50;
    Field.Red = 100;
    Menu.Red = 200;
    MenuItem.Red = 250;
    // Rows run from the top, with 400 pixels of four bytes and red first. The pixels are read
    // again at each call, so the result reflects the latest drawing.
    const auto red = [&](int x, int y) {
        const std::vector<unsigned char> rows = gl.ReadRows();
        return rows[(static_cast<std::size_t>(y) * 400 + static_cast<std::size_t>(x)) * 4];
    };
    App.DrawGUI();
    EXPECT_EQ(red(250, 20), 100);
    // The menu covers 220, 10 to 320, 90 and overlaps the field, so 250, 30 changes from 100 to
    // 200 and shows which is on top. The item takes the strip down to y 20, and 390, 30 lies clear
    // of both.
    OpenMenu(220, 10);
    MenuItem.SetArea({220, 10, 320, 20});
    App.DrawGUI();
    EXPECT_EQ(red(250, 30), 200) << "over the field, on the last plane";
    EXPECT_EQ(red(250, 15), 250) << "with its children";
    EXPECT_EQ(red(390, 30), 50);
    App.ClosePopup(Menu);
    // Closing alone leaves the old pixels in place; the field shows again after another drawing.
    App.DrawGUI();
    EXPECT_EQ(red(250, 30), 100);
}

class PopupTraceTest : public TraceTest {};

TEST_F(PopupTraceTest, APassWithClosedPopupsTracesTheWindowAlone)
{
    Log log;
    std::string without;
    {
        // The first application lives in its own scope, so it is gone before the second one is
        // traced.
        Application app;
        Logger back("back", log, app, {0, 0, 10, 10}, 0);
        // Discards what construction traced, leaving just the pass itself to compare.
        TakeTrace();
        app.Wait();
        without = TakeTrace();
    }
    Application app;
    Logger back("back", log, app, {0, 0, 10, 10}, 0);
    Logger popup("popup", log, app, Size{10, 10});
    TakeTrace();
    app.Wait();
    // The popup exists but is closed, and the trace has to match the one taken without it exactly.
    EXPECT_EQ(TakeTrace(), without);
    app.OpenPopup(popup, {});
    app.Wait();
    EXPECT_NE(TakeTrace(), without) << "an open popup is drawn by the popups' pass";
}

TEST_F(PopupTest, APassivePopupTakesNeitherThePointerNorTheFocusNorClosesOnAPress)
{
    Logger tip("tip", Events, App, Size{100, 30});
    PopupOptions passive;
    // The tip covers 250, 10 to 350, 40 and so lies partly over the field; 260, 20 is on both, and
    // the field has to win.
    passive.Anchor = {250, 10, 250, 10};
    passive.Passive = true;
    App.OpenPopup(tip, passive);
    EXPECT_EQ(App.Focus(), &Field);
    EXPECT_EQ(App.InnermostPopup(), nullptr);
    EXPECT_EQ(App.ObjectAt(260, 20), &Field) << "looked through";
    Take();
    Click(260, 20);
    EXPECT_EQ(Take(), (Log{"field:enter", "field:press"}));
    EXPECT_TRUE(App.IsPopupOpen(tip));
    EXPECT_FALSE(App.KeyPressed(Keys::Escape, 0) && !App.IsPopupOpen(tip)) << "Escape does not close it";
    OpenMenu();
    // This press is outside the menu and closes it, while the passive tip, opened earlier, stays
    // until it is closed by name.
    Click(390, 290);
    EXPECT_TRUE(App.IsPopupOpen(tip)) << "nor a press outside a menu";
    App.ClosePopup(tip);
    EXPECT_FALSE(App.IsPopupOpen(tip));
}

// Tells of popups opening and closing, for an accessibility bridge.
class PopupWatcher : public InputObserver {
public:
    void PopupOpened(GraphicObject&) override { Heard.push_back("opened"); }
    void PopupClosed(GraphicObject&) override { Heard.push_back("closed"); }
    // Keeps the calls in order, so a notice that is missing, repeated or out of turn fails the
    // comparison.
    Log Heard;
};

TEST_F(PopupTest, ObserversHearPopupsOpenAndClose)
{
    PopupWatcher watcher;
    App.AddInputObserver(watcher);
    OpenMenu();
    App.KeyPressed(Keys::Escape, 0);
    // The watcher is a local and the application belongs to the fixture, so it is taken off before
    // it goes out of scope.
    App.RemoveInputObserver(watcher);
    EXPECT_EQ(watcher.Heard, (Log{"opened", "closed"}));
}

}  // namespace
}  // namespace mox::GUI::Testing
