#include "support/OffscreenContext.h"
#include "support/TraceCapture.h"

#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/GraphicObject.h>
#include <gui/Input.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Rect = Implementation::Rectangle<float>;
using Log = std::vector<std::string>;

// An object that logs every event offered to it as "name:what", handles the
// kinds of event it is told to, and runs a hook after logging.
class Recorder : public GraphicObject {
public:
    Recorder(std::string name, Log& log, mox::GUI::Application& app, Rect area, unsigned plane)
        : GraphicObject(app, area, plane),
          Name(std::move(name)),
          Events(&log)
    {
    }
    Recorder(std::string name, Log& log, Rect area, unsigned plane, GraphicObject& parent)
        : GraphicObject(area, plane, parent),
          Name(std::move(name)),
          Events(&log)
    {
    }

    // The kinds of event it handles: "press", "release", "move", "scroll", "key", "text", "compose".
    std::vector<std::string> Handles;
    bool Focusable = false;
    // Runs after an event of that kind is logged.
    std::map<std::string, std::function<void()>> Hooks;
    // When not 0, Draw fills everything it may in this shade of red.
    int Colour = 0;

protected:
    void Draw() override
    {
        if (Colour != 0) {
            glColor3ub(static_cast<GLubyte>(Colour), 0, 0);
            glRecti(-1000, -1000, 1000, 1000);
        }
    }
    bool HandlePointerPress(const PointerEvent& event) override
    {
        return Record("press" + std::to_string(event.Button), "press");
    }
    bool HandlePointerRelease(const PointerEvent& event) override
    {
        return Record("release" + std::to_string(event.Button), "release");
    }
    bool HandlePointerMove(const PointerEvent&) override { return Record("move", "move"); }
    bool HandlePointerScroll(const ScrollEvent& event) override
    {
        return Record("scroll" + std::to_string(static_cast<int>(event.DeltaY)), "scroll");
    }
    void HandlePointerEnter() override { Record("enter", "enter"); }
    void HandlePointerLeave() override { Record("leave", "leave"); }
    bool HandleKeyPress(const KeyEvent& event) override { return Record("key" + std::to_string(event.Key), "key"); }
    bool HandleKeyRelease(const KeyEvent& event) override { return Record("keyup" + std::to_string(event.Key), "key"); }
    bool HandleText(char32_t codepoint) override
    {
        return Record("text" + std::to_string(static_cast<unsigned>(codepoint)), "text");
    }
    bool HandleComposition(const CompositionEvent& event) override
    {
        return Record("compose[" + std::string(event.Preedit) + "]" + std::to_string(event.Caret), "compose");
    }
    void HandleFocus(bool gained) override { Record(gained ? "focus+" : "focus-", "focus"); }
    bool AcceptsFocus() const override { return Focusable; }

private:
    // Logs, decides, then runs the hook, which may destroy this object.
    bool Record(const std::string& what, const std::string& kind)
    {
        Events->push_back(Name + ":" + what);
        const bool handled = std::find(Handles.begin(), Handles.end(), kind) != Handles.end();
        const auto hook = Hooks.find(kind);
        if (hook != Hooks.end()) {
            const std::function<void()> run = hook->second;
            run();
        }
        return handled;
    }

    std::string Name;
    Log* Events;
};

// The scene, in drawing order:
//   back    (0, 0)-(100, 100), plane 1
//   ghost   (0, 50)-(40, 100), plane 0, invisible, with ghostChild (10, 60)-(20, 70)
//   panel   (50, 0)-(150, 100), plane 0, over the right half of back
//     item     (60, 10)-(80, 30), plane 1
//     outside  (140, 40)-(200, 60), plane 0, sticking out of panel
class InputTest : public TraceTest {
protected:
    InputTest()
    {
        Make("back", Rect(0, 0, 100, 100), 1);
        Make("panel", Rect(50, 0, 150, 100), 0);
        Make("item", Rect(60, 10, 80, 30), 1, "panel");
        Make("outside", Rect(140, 40, 200, 60), 0, "panel");
        Make("ghost", Rect(0, 50, 40, 100), 0);
        Make("ghostChild", Rect(10, 60, 20, 70), 0, "ghost");
        At("ghost").Visible = false;
    }

    Recorder& Make(const std::string& name, Rect area, unsigned plane, const std::string& parent = "")
    {
        auto object = parent.empty() ? std::make_unique<Recorder>(name, Events, App, area, plane)
                                     : std::make_unique<Recorder>(name, Events, area, plane, At(parent));
        return *(Objects[name] = std::move(object));
    }
    Recorder& At(const std::string& name) { return *Objects.at(name); }
    void Destroy(const std::string& name) { Objects.erase(name); }

    // The name of an object of the scene, "none" for null.
    std::string NameOf(const GraphicObject* object) const
    {
        for (const auto& [name, recorder] : Objects) {
            if (recorder.get() == object) {
                return name;
            }
        }
        return object == nullptr ? "none" : "unknown";
    }

    Log TakeEvents()
    {
        Log taken;
        taken.swap(Events);
        return taken;
    }

    Log Events;
    Application App;
    std::map<std::string, std::unique_ptr<Recorder>> Objects;
};

TEST_F(InputTest, ObjectAtIsWhatAPassDrawsLastAtThePoint)
{
    struct Case {
        float x, y;
        const char* hit;
    };
    const Case cases[] = {
        {10, 10, "back"},    {49.99f, 0, "back"},  {50, 0, "panel"},         {99.99f, 50, "panel"},
        {100, 50, "panel"},  {60, 10, "item"},     {79.99f, 29.99f, "item"}, {80, 30, "panel"},
        {80, 20, "panel"},   {145, 50, "outside"}, {150, 50, "outside"},     {199.99f, 59.99f, "outside"},
        {200, 50, "none"},   {150, 100, "none"},   {145, 30, "panel"},       {15, 65, "back"},
        {-0.01f, 0, "none"}, {0, -0.01f, "none"},  {0, 0, "back"},           {150, 30, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameOf(App.ObjectAt(c.x, c.y)), c.hit) << "at (" << c.x << ", " << c.y << ")";
    }
    At("ghost").Visible = true;
    EXPECT_EQ(NameOf(App.ObjectAt(15, 65)), "ghostChild");
    EXPECT_EQ(NameOf(App.ObjectAt(5, 55)), "ghost");
    At("panel").Visible = false;
    EXPECT_EQ(NameOf(App.ObjectAt(60, 10)), "back");
    EXPECT_EQ(NameOf(App.ObjectAt(145, 50)), "none");
}

TEST_F(InputTest, InvertedRectangleIsNeverHit)
{
    Make("inverted", Rect(30, 30, 20, 20), 0);
    Make("flat", Rect(20, 20, 20, 30), 0);
    for (float x : {20.f, 25.f, 30.f}) {
        EXPECT_EQ(NameOf(App.ObjectAt(x, 25)), "back");
    }
}

TEST_F(InputTest, AnUnhandledEventGoesUpThroughTheParentsUntilOneHandlesIt)
{
    struct Case {
        std::vector<std::string> handlers;  // objects that handle presses
        bool handled;
        Log offered;
        const char* grab;
    };
    const Case cases[] = {
        {{}, false, {"outside:press0", "panel:press0"}, "none"},
        {{"outside"}, true, {"outside:press0"}, "outside"},
        {{"panel"}, true, {"outside:press0", "panel:press0"}, "panel"},
        {{"panel", "outside"}, true, {"outside:press0"}, "outside"},
        {{"back"}, false, {"outside:press0", "panel:press0"}, "none"},
    };
    for (const Case& c : cases) {
        for (const auto& [name, object] : Objects) {
            object->Handles.clear();
        }
        for (const std::string& name : c.handlers) {
            At(name).Handles = {"press", "release"};
        }
        App.PointerMoved(145, 50);
        TakeEvents();
        EXPECT_EQ(App.PointerPressed(145, 50, 0), c.handled);
        EXPECT_EQ(TakeEvents(), c.offered) << ::testing::PrintToString(c.handlers);
        EXPECT_EQ(NameOf(App.PointerGrab()), c.grab) << ::testing::PrintToString(c.handlers);
        App.PointerReleased(145, 50, 0);
        EXPECT_EQ(App.PointerGrab(), nullptr);
    }
}

TEST_F(InputTest, TheGrabTakesEveryPointerEventUntilEveryButtonIsReleased)
{
    At("panel").Handles = {"press", "release", "move"};
    EXPECT_TRUE(App.PointerPressed(70, 20, 0));
    EXPECT_EQ(NameOf(App.PointerGrab()), "panel");
    EXPECT_EQ(NameOf(App.Hovered()), "item");
    TakeEvents();

    EXPECT_TRUE(App.PointerMoved(10, 10));  // over back
    EXPECT_TRUE(App.PointerMoved(500, 500));  // over nothing
    EXPECT_TRUE(App.PointerPressed(10, 10, 1));
    EXPECT_TRUE(App.PointerReleased(10, 10, 0));
    EXPECT_EQ(NameOf(App.PointerGrab()), "panel") << "the right button is still down";
    EXPECT_EQ(NameOf(App.Hovered()), "item") << "hover waits for the grab to end";
    EXPECT_TRUE(App.PointerReleased(10, 10, 1));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(NameOf(App.Hovered()), "back");
    EXPECT_EQ(TakeEvents(),
              (Log{"panel:move", "panel:move", "panel:press1", "panel:release0", "panel:release1", "item:leave",
                   "back:enter"}));

    EXPECT_FALSE(App.PointerMoved(20, 20));
    EXPECT_EQ(TakeEvents(), Log{"back:move"});
}

TEST_F(InputTest, NoGrabWhenNothingHandlesThePress)
{
    EXPECT_FALSE(App.PointerPressed(70, 20, 0));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_FALSE(App.PointerMoved(10, 10));
    EXPECT_EQ(TakeEvents(),
              (Log{"item:enter", "item:press0", "panel:press0", "item:leave", "back:enter", "back:move"}));
}

TEST_F(InputTest, MovesChangeTheHoverWithTheLeaveBeforeTheEnter)
{
    for (const auto& [x, y] :
         {std::pair{10.f, 10.f}, {20.f, 20.f}, {70.f, 20.f}, {90.f, 50.f}, {170.f, 50.f}, {300.f, 50.f}}) {
        App.PointerMoved(x, y);
    }
    EXPECT_EQ(TakeEvents(),
              (Log{"back:enter", "back:move", "back:move", "back:leave", "item:enter", "item:move", "panel:move",
                   "item:leave", "panel:enter", "panel:move", "panel:leave", "outside:enter", "outside:move",
                   "panel:move", "outside:leave"}));
    EXPECT_EQ(App.Hovered(), nullptr);
}

TEST_F(InputTest, APressFocusesTheNearestObjectThatAcceptsItBeforeItIsDelivered)
{
    At("panel").Focusable = true;
    At("back").Focusable = true;
    App.PointerPressed(170, 50, 0);  // outside does not accept: its parent does
    EXPECT_EQ(NameOf(App.Focus()), "panel");
    App.PointerReleased(170, 50, 0);
    App.PointerPressed(500, 500, 0);  // nothing there: the focus stays
    App.PointerReleased(500, 500, 0);
    EXPECT_EQ(NameOf(App.Focus()), "panel");
    App.PointerPressed(10, 10, 0);
    EXPECT_EQ(NameOf(App.Focus()), "back");
    EXPECT_EQ(TakeEvents(),
              (Log{"outside:enter", "panel:focus+", "outside:press0", "panel:press0", "outside:release0",
                   "panel:release0", "outside:leave", "back:enter", "panel:focus-", "back:focus+", "back:press0"}));
}

TEST_F(InputTest, TabMovesTheFocusInDrawingOrderAndWraps)
{
    for (const char* name : {"back", "item", "outside", "ghostChild"}) {
        At(name).Focusable = true;
    }
    struct Step {
        unsigned modifiers;
        const char* focus;
    };
    const unsigned shift = Modifiers::Shift;
    const Step steps[] = {{0, "back"},        {0, "item"},     {0, "outside"},  {0, "back"},
                          {shift, "outside"}, {shift, "item"}, {shift, "back"}, {shift, "outside"}};
    for (const Step& step : steps) {
        EXPECT_TRUE(App.KeyPressed(Keys::Tab, step.modifiers));
        EXPECT_EQ(NameOf(App.Focus()), step.focus);
    }
    App.SetFocus(nullptr);
    EXPECT_TRUE(App.KeyPressed(Keys::Tab, shift));
    EXPECT_EQ(NameOf(App.Focus()), "outside") << "Shift+Tab with no focus goes to the last";

    EXPECT_FALSE(App.KeyPressed(Keys::Tab, Modifiers::Control));
    EXPECT_EQ(NameOf(App.Focus()), "outside");
    At("outside").Handles = {"key"};
    EXPECT_TRUE(App.KeyPressed(Keys::Tab, 0));
    EXPECT_EQ(NameOf(App.Focus()), "outside") << "a handled Tab does not move the focus";
}

TEST_F(InputTest, TabWithNothingToFocusIsNotHandled)
{
    EXPECT_FALSE(App.KeyPressed(Keys::Tab, 0));
    EXPECT_EQ(App.Focus(), nullptr);
}

TEST_F(InputTest, KeysAndTextGoToTheFocusAndUpThroughItsParents)
{
    EXPECT_FALSE(App.KeyPressed('A', 0));
    EXPECT_FALSE(App.TextEntered(U'a'));
    EXPECT_TRUE(TakeEvents().empty()) << "no focus, no delivery";

    At("item").Focusable = true;
    App.SetFocus(&At("item"));
    At("panel").Handles = {"key", "text"};
    EXPECT_TRUE(App.KeyPressed('A', Modifiers::Shift));
    EXPECT_TRUE(App.KeyReleased('A', 0));
    EXPECT_TRUE(App.TextEntered(U'\u00e9'));
    EXPECT_EQ(TakeEvents(),
              (Log{"item:focus+", "item:key65", "panel:key65", "item:keyup65", "panel:keyup65", "item:text233",
                   "panel:text233"}));
}

// Keeps the modifiers of the presses it is offered.
class PressModifiers : public GraphicObject {
public:
    PressModifiers(mox::GUI::Application& app, Rect area) : GraphicObject(app, area, 0) {}
    std::vector<unsigned> Seen;

protected:
    bool HandlePointerPress(const PointerEvent& event) override
    {
        Seen.push_back(event.Modifiers);
        return false;
    }
};

TEST_F(InputTest, APressCarriesTheModifiersHeldAtIt)
{
    PressModifiers target(App, Rect(300, 300, 310, 310));
    App.PointerPressed(305, 305, PointerButtons::Left, Modifiers::Shift | Modifiers::Control);
    App.PointerPressed(305, 305, PointerButtons::Right);
    EXPECT_EQ(target.Seen, (std::vector<unsigned>{Modifiers::Shift | Modifiers::Control, 0u}));
}

TEST_F(InputTest, CompositionGoesToTheFocusAndUpThroughItsParents)
{
    EXPECT_FALSE(App.TextComposing("ka", 2));
    EXPECT_TRUE(TakeEvents().empty()) << "no focus, no delivery";

    At("item").Focusable = true;
    App.SetFocus(&At("item"));
    At("panel").Handles = {"compose"};
    EXPECT_TRUE(App.TextComposing("\xe3\x81\x8b", 3));
    EXPECT_TRUE(App.TextComposing("", 0));
    EXPECT_EQ(TakeEvents(),
              (Log{"item:focus+", "item:compose[\xe3\x81\x8b]3", "panel:compose[\xe3\x81\x8b]3", "item:compose[]0",
                   "panel:compose[]0"}));
}

TEST_F(InputTest, SetFocusTakesOnlyAnObjectThatAcceptsItAndIsDrawn)
{
    At("item").Focusable = true;
    At("back").Focusable = true;
    At("ghostChild").Focusable = true;
    Application other;
    Recorder stranger("stranger", Events, other, Rect(0, 0, 1, 1), 0);
    stranger.Focusable = true;

    App.SetFocus(&At("item"));
    for (GraphicObject* refused : {static_cast<GraphicObject*>(&At("panel")), static_cast<GraphicObject*>(&stranger),
                                   static_cast<GraphicObject*>(&At("ghostChild"))}) {
        App.SetFocus(refused);
        EXPECT_EQ(NameOf(App.Focus()), "item");
    }
    App.SetFocus(&At("back"));
    App.SetFocus(nullptr);
    EXPECT_EQ(App.Focus(), nullptr);
    EXPECT_EQ(TakeEvents(), (Log{"item:focus+", "item:focus-", "back:focus+", "back:focus-"}));
}

TEST_F(InputTest, AHiddenObjectLosesHoverGrabAndFocusAtTheNextEvent)
{
    At("item").Focusable = true;
    At("panel").Handles = {"press", "move", "release"};
    App.PointerPressed(70, 20, 0);
    At("panel").Hooks["move"] = [this] { At("panel").Visible = false; };
    App.PointerMoved(75, 20);
    EXPECT_EQ(NameOf(App.PointerGrab()), "panel") << "nothing changes before the next event";
    TakeEvents();

    EXPECT_FALSE(App.PointerReleased(10, 10, 0));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(App.Focus(), nullptr);
    EXPECT_EQ(NameOf(App.Hovered()), "back");
    EXPECT_EQ(TakeEvents(), (Log{"item:leave", "item:focus-", "back:enter", "back:release0"}));
}

TEST_F(InputTest, AThrowingHandlerLeavesNoGrab)
{
    At("panel").Handles = {"press"};
    At("item").Hooks["press"] = [] { throw std::runtime_error("press failed"); };
    EXPECT_THROW(App.PointerPressed(70, 20, 0), std::runtime_error);
    EXPECT_EQ(App.PointerGrab(), nullptr);

    At("item").Hooks.clear();
    EXPECT_TRUE(App.PointerPressed(70, 20, 0));
    At("panel").Hooks["release"] = [] { throw std::runtime_error("release failed"); };
    EXPECT_THROW(App.PointerReleased(70, 20, 0), std::runtime_error);
    EXPECT_EQ(App.PointerGrab(), nullptr) << "the last button is up";
}

TEST_F(InputTest, HandlersSeeTheStateAsItStandsAfterEarlierHandlers)
{
    // Entering item hides it, so the move lands on what lies below.
    At("item").Hooks["enter"] = [this] { At("item").Visible = false; };
    EXPECT_FALSE(App.PointerMoved(70, 20));
    EXPECT_EQ(TakeEvents(), (Log{"item:enter", "panel:move"}));

    // A press handler that delivers another event and builds an object.
    At("item").Visible = true;
    At("panel").Handles = {"press"};
    At("panel").Hooks["press"] = [this] {
        At("panel").Hooks.clear();
        App.KeyPressed('B', 0);
        Make("late", Rect(60, 10, 80, 30), 5, "panel");
    };
    EXPECT_TRUE(App.PointerPressed(70, 20, 0));
    EXPECT_EQ(NameOf(App.PointerGrab()), "panel");
    EXPECT_EQ(NameOf(App.ObjectAt(70, 20)), "item") << "plane 5 lies below plane 1";
    App.PointerReleased(70, 20, 0);
}

TEST_F(InputTest, AHoverOrFocusThatALeaveOrFocusHandlerMovesElsewhereStands)
{
    App.PointerMoved(70, 20);
    TakeEvents();
    At("item").Hooks["leave"] = [this] {
        At("item").Hooks.clear();
        App.PointerMoved(170, 50);
    };
    EXPECT_FALSE(App.PointerMoved(10, 10));
    EXPECT_EQ(TakeEvents(), (Log{"item:leave", "outside:enter", "outside:move", "panel:move", "back:move"}))
        << "back, which the nested move overtook, gets neither an enter nor a leave";
    EXPECT_EQ(NameOf(App.Hovered()), "outside");

    for (const char* name : {"back", "item", "outside"}) {
        At(name).Focusable = true;
    }
    App.SetFocus(&At("item"));
    At("item").Hooks["focus"] = [this] {
        At("item").Hooks.clear();
        App.SetFocus(&At("outside"));
    };
    App.SetFocus(&At("back"));
    EXPECT_EQ(TakeEvents(), (Log{"item:focus+", "item:focus-", "outside:focus+"}));
    EXPECT_EQ(NameOf(App.Focus()), "outside");

    // The object to be entered is hidden by the leave of the one before.
    At("outside").Hooks["leave"] = [this] { At("back").Visible = false; };
    App.PointerMoved(10, 10);
    EXPECT_EQ(App.Hovered(), nullptr);
    EXPECT_EQ(TakeEvents(), (Log{"outside:leave"}));
}

TEST_F(InputTest, AGrabStartedByADeliveryNestedInAHandlerStands)
{
    At("outside").Handles = {"press"};
    At("panel").Handles = {"press"};
    // Inside item's press: the press ends, and a press on outside grabs.
    At("item").Hooks["press"] = [this] {
        At("item").Hooks.clear();
        App.PointerReleased(70, 20, 0);
        App.PointerPressed(170, 50, 0);
    };
    EXPECT_FALSE(App.PointerPressed(70, 20, 0));
    EXPECT_EQ(TakeEvents(),
              (Log{"item:enter", "item:press0", "item:release0", "item:leave", "outside:enter", "outside:press0"}))
        << "panel is not offered the press";
    EXPECT_EQ(NameOf(App.PointerGrab()), "outside");
    App.PointerReleased(170, 50, 0);
    ASSERT_EQ(App.PointerGrab(), nullptr);

    // Inside the focus that a press gives: a press on outside grabs, so the
    // press goes to outside.
    At("item").Focusable = true;
    At("item").Hooks["focus"] = [this] {
        At("item").Hooks.clear();
        App.PointerPressed(170, 50, 0);
    };
    TakeEvents();
    EXPECT_TRUE(App.PointerPressed(70, 20, 0));
    EXPECT_EQ(TakeEvents(),
              (Log{"outside:leave", "item:enter", "item:focus+", "item:leave", "outside:enter", "outside:press0",
                   "outside:press0"}));
    EXPECT_EQ(NameOf(App.PointerGrab()), "outside");
    EXPECT_EQ(NameOf(App.Hovered()), "outside") << "hover does not change while the grab lasts";
}

TEST_F(InputTest, AHandlerMayDestroyTheObjectItRunsOnOrItsParent)
{
    At("item").Focusable = true;
    At("item").Handles = {"press"};
    At("item").Hooks["press"] = [this] { Destroy("panel"); };
    EXPECT_TRUE(App.PointerPressed(70, 20, 0));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(App.Focus(), nullptr);
    EXPECT_EQ(App.Hovered(), nullptr);
    EXPECT_EQ(NameOf(App.ObjectAt(70, 20)), "back");
    EXPECT_EQ(TakeEvents(), (Log{"item:enter", "item:focus+", "item:press0"}));

    // Destroyed by its own handler, which did not handle the press: its
    // parent, which would have, is not offered it.
    Make("doomed", Rect(0, 0, 10, 10), 0, "back");
    At("back").Handles = {"press"};
    At("doomed").Hooks["press"] = [this] { Destroy("doomed"); };
    EXPECT_FALSE(App.PointerPressed(5, 5, 0));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(App.Hovered(), nullptr);
    EXPECT_EQ(TakeEvents(), (Log{"doomed:enter", "doomed:press0"}));

    At("back").Handles.clear();
    At("back").Hooks["press"] = [this] { Destroy("back"); };
    EXPECT_FALSE(App.PointerPressed(10, 10, 0));
    EXPECT_EQ(App.ObjectAt(10, 10), nullptr);
    EXPECT_EQ(TakeEvents(), (Log{"back:enter", "back:press0"}));
}

TEST_F(InputTest, DestroyingAnObjectClearsTheReferencesToItAndItsSubtree)
{
    At("outside").Focusable = true;
    At("outside").Handles = {"press"};
    App.PointerPressed(170, 50, 0);
    ASSERT_EQ(NameOf(App.PointerGrab()), "outside");
    ASSERT_EQ(NameOf(App.Focus()), "outside");
    ASSERT_EQ(NameOf(App.Hovered()), "outside");
    Destroy("back");
    EXPECT_EQ(NameOf(App.PointerGrab()), "outside") << "an unrelated object changes nothing";
    Destroy("panel");
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(App.Focus(), nullptr);
    EXPECT_EQ(App.Hovered(), nullptr);
    EXPECT_FALSE(App.PointerReleased(170, 50, 0));
    EXPECT_EQ(At("outside").ParentObject(), nullptr);
}

TEST_F(InputTest, TheWheelGoesToTheGrabOrTheHoveredObjectAndUpItsParents)
{
    struct Case {
        const char* what;
        std::vector<std::string> handlers;  // objects that handle the wheel
        bool grab;  // whether panel holds the grab at (10, 10)
        bool handled;
        Log offered;
    };
    const Case cases[] = {
        {"nobody handles it", {}, false, false, {"outside:scroll2", "panel:scroll2"}},
        {"the hovered object", {"outside"}, false, true, {"outside:scroll2"}},
        {"its parent", {"panel"}, false, true, {"outside:scroll2", "panel:scroll2"}},
        {"not the object beneath", {"back"}, false, false, {"outside:scroll2", "panel:scroll2"}},
        {"the grab, wherever the pointer is", {"panel"}, true, true, {"panel:scroll2"}},
    };
    for (const Case& c : cases) {
        for (const auto& [name, object] : Objects) {
            object->Handles = {"press"};
        }
        for (const std::string& name : c.handlers) {
            At(name).Handles.push_back("scroll");
        }
        App.PointerMoved(145, 50);
        if (c.grab) {
            App.PointerPressed(100, 50, PointerButtons::Left);
            App.PointerMoved(10, 10);
        }
        TakeEvents();
        EXPECT_EQ(App.PointerScrolled(0, 2), c.handled) << c.what;
        Log offered = TakeEvents();
        EXPECT_EQ(offered, c.offered) << c.what;
        App.PointerReleased(10, 10, PointerButtons::Left);
    }
    App.PointerMoved(500, 500);
    TakeEvents();
    EXPECT_FALSE(App.PointerScrolled(1, 1)) << "over nothing";
    EXPECT_EQ(TakeEvents(), Log{});
}

TEST_F(InputTest, AWheelHandlerMayDestroyItsObject)
{
    At("outside").Hooks["scroll"] = [this] { Destroy("outside"); };
    App.PointerMoved(145, 50);
    TakeEvents();
    EXPECT_FALSE(App.PointerScrolled(0, -1));
    EXPECT_EQ(TakeEvents(), Log{"outside:scroll-1"}) << "the propagation ends with its object";
    EXPECT_EQ(App.Hovered(), nullptr);
}

// A button on the scene, with its signals logged.
class ButtonInputTest : public InputTest {
protected:
    ButtonInputTest()
    {
        for (const char* signal : {"Pressed", "Released", "Clicked"}) {
            Ok.Connect(signal, [this, signal](void* event) {
                Events.push_back(std::string(signal) + (event == nullptr ? "" : "@"));
            });
        }
    }

    Button Ok{Rect(60, 40, 100, 60), 2, At("panel")};
};

TEST_F(ButtonInputTest, ASignalSequenceForEachWayOfUsingIt)
{
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> moves;  // while the left button is held
        float releaseX;
        Log signals;
    };
    const Case cases[] = {
        {"click", {}, 70, {"Pressed", "Released", "Clicked"}},
        {"drag out", {{10, 10}}, 10, {"Pressed", "Released", "back:enter"}},
        {"drag out and back", {{10, 10}, {90, 50}}, 90, {"Pressed", "Released", "Clicked"}},
        {"release on the edge", {}, 100, {"Pressed", "Released", "panel:enter"}},
    };
    for (const Case& c : cases) {
        App.PointerMoved(70, 50);
        TakeEvents();
        EXPECT_TRUE(App.PointerPressed(70, 50, PointerButtons::Left));
        EXPECT_TRUE(Ok.IsDown());
        for (const auto& [x, y] : c.moves) {
            App.PointerMoved(x, y);
            EXPECT_EQ(Ok.IsDown(), Implementation::Contains(Ok.Area(), x, y)) << c.what;
        }
        App.PointerReleased(c.releaseX, 50, PointerButtons::Left);
        EXPECT_FALSE(Ok.IsDown());
        EXPECT_EQ(TakeEvents(), c.signals) << c.what;
    }
}

// The constants name the signals that the button emits under the strings.
TEST_F(ButtonInputTest, SignalNameConstantsConnectToTheSameSignals)
{
    Log viaConstants;
    for (const char* signal : {Button::Pressed, Button::Released, Button::Clicked}) {
        Ok.Connect(signal, [&viaConstants, signal](void*) { viaConstants.push_back(signal); });
    }
    App.PointerMoved(70, 50);
    TakeEvents();
    App.PointerPressed(70, 50, PointerButtons::Left);
    App.PointerReleased(70, 50, PointerButtons::Left);
    EXPECT_EQ(viaConstants, (Log{"Pressed", "Released", "Clicked"}));
    EXPECT_EQ(TakeEvents(), viaConstants);
}

TEST_F(ButtonInputTest, OtherPointerButtonsGoToTheParent)
{
    At("panel").Handles = {"press"};
    App.PointerPressed(70, 50, PointerButtons::Right);
    EXPECT_FALSE(Ok.IsDown());
    EXPECT_EQ(NameOf(App.PointerGrab()), "panel");
    App.PointerReleased(70, 50, PointerButtons::Right);
    EXPECT_EQ(TakeEvents(), (Log{"panel:press1", "panel:release1"}));
}

TEST_F(ButtonInputTest, HoverFollowsEnterAndLeave)
{
    App.PointerMoved(70, 50);
    EXPECT_TRUE(Ok.IsHovered());
    App.PointerMoved(70, 20);
    EXPECT_FALSE(Ok.IsHovered());
}

TEST_F(ButtonInputTest, SpaceAndEnterClickTheFocusedButton)
{
    App.PointerPressed(70, 50, PointerButtons::Left);
    App.PointerReleased(10, 10, PointerButtons::Left);
    ASSERT_EQ(App.Focus(), &Ok) << "a press focuses the button";
    TakeEvents();
    for (int key : {Keys::Space, Keys::Enter, Keys::KeypadEnter}) {
        EXPECT_TRUE(App.KeyPressed(key, 0));
    }
    for (int key : {Keys::Space, Keys::Enter, Keys::KeypadEnter}) {
        EXPECT_TRUE(App.KeyPressed(key, 0, true)) << "a repeat is taken, and clicks nothing";
    }
    EXPECT_FALSE(App.KeyPressed('A', 0));
    Ok.Click();
    EXPECT_EQ(TakeEvents(), (Log{"Clicked", "Clicked", "Clicked", "panel:key65", "Clicked"}));
}

TEST_F(ButtonInputTest, AButtonLosingItsGrabIsNoLongerDown)
{
    App.PointerPressed(70, 50, PointerButtons::Left);
    Ok.Visible = false;
    App.PointerMoved(70, 50);
    EXPECT_FALSE(Ok.IsDown());
    Ok.Visible = true;
    EXPECT_FALSE(Ok.IsDown());
    App.PointerReleased(70, 50, PointerButtons::Left);
    EXPECT_EQ(TakeEvents(), (Log{"Pressed", "panel:enter", "panel:move", "panel:leave", "panel:release0"}))
        << "no release, no click";
}

TEST_F(ButtonInputTest, ACallbackThatDisconnectsItselfRunsOnce)
{
    int calls = 0;
    unsigned id = 0;
    id = Ok.Connect("Clicked", [&](void*) {
        ++calls;
        Ok.Disconnect("Clicked", id);
    });
    Ok.Click();
    Ok.Click();
    EXPECT_EQ(calls, 1);
}

// A button whose click hook logs, and may destroy the button.
class HookedButton : public Button {
public:
    HookedButton(Rect area, GraphicObject& parent, Log& log) : Button(area, 0, parent), Events(log) {}

    std::function<void()> Hook;

protected:
    void HandleClick() override
    {
        Events.push_back("HandleClick");
        if (Hook) {
            Hook();
        }
    }

private:
    Log& Events;
};

TEST_F(ButtonInputTest, TheClickHookRunsBeforeClickedEveryWayAButtonIsClicked)
{
    auto hooked = std::make_unique<HookedButton>(Rect(60, 70, 100, 90), At("panel"), Events);
    hooked->Connect("Clicked", [this](void*) { Events.push_back("Clicked"); });
    App.PointerMoved(70, 80);
    TakeEvents();
    App.PointerPressed(70, 80, PointerButtons::Left);
    App.PointerReleased(70, 80, PointerButtons::Left);
    App.KeyPressed(Keys::Space, 0);
    hooked->Click();
    EXPECT_EQ(TakeEvents(), (Log{"HandleClick", "Clicked", "HandleClick", "Clicked", "HandleClick", "Clicked"}));

    hooked->Hook = [&hooked] { hooked.reset(); };
    App.KeyPressed(Keys::Space, 0);
    EXPECT_EQ(hooked, nullptr);
    EXPECT_EQ(TakeEvents(), Log{"HandleClick"}) << "a hook that destroys the button stops the click";
}

class ButtonLifetimeTest : public TraceTest {};

TEST_F(ButtonLifetimeTest, AClickedCallbackMayDestroyTheButtonOrThePanelThatHoldsIt)
{
    struct Case {
        bool button;
        bool panel;
        int clicks;  // the second callback runs while the button lives
    };
    for (const Case c : {Case{true, false, 1}, Case{true, true, 1}, Case{false, true, 2}}) {
        Application app;
        auto panel = std::make_unique<Button>(app, Rect(0, 0, 100, 100), 0);
        auto close = std::make_unique<Button>(Rect(10, 10, 20, 20), 0, *panel);
        int clicks = 0;
        close->Connect("Clicked", [&clicks, &close, &panel, c](void*) {
            ++clicks;
            // A copy of the case: this closure may go with the button.
            const Case doomed = c;
            auto& doomedPanel = panel;
            if (doomed.button) {
                close.reset();
            }
            if (doomed.panel) {
                doomedPanel.reset();
            }
        });
        close->Connect("Clicked", [&](void*) { ++clicks; });
        app.PointerMoved(15, 15);
        app.PointerPressed(15, 15, PointerButtons::Left);
        EXPECT_TRUE(app.PointerReleased(15, 15, PointerButtons::Left));
        EXPECT_EQ(clicks, c.clicks) << "the emit ends with its registry";
        EXPECT_EQ(app.PointerGrab(), nullptr);
        EXPECT_EQ(app.Focus(), nullptr);
        EXPECT_EQ(app.Hovered(), c.panel ? nullptr : panel.get());
        if (close != nullptr) {
            EXPECT_EQ(close->ParentObject(), nullptr) << "detached from its destroyed panel";
            EXPECT_FALSE(close->IsDown());
        }
        app.Wait();
    }
}

// Over the fixture's pixels, the object that ObjectAt names for a pixel is
// the one whose colour a pass drew there.
TEST_F(InputTest, ObjectAtNamesTheObjectWhoseColourIsDrawnAtEachPixel)
{
    OffscreenContext gl(200, 100);
    std::map<int, std::string> colours;
    int next = 1;
    for (const auto& [name, object] : Objects) {
        const int colour = next++;
        colours[colour] = name;
        object->Colour = colour;
    }
    App.Wait();
    const std::vector<unsigned char> rows = gl.ReadRows();
    int mismatches = 0;
    for (int y = 0; y < gl.Height(); ++y) {
        for (int x = 0; x < gl.Width(); ++x) {
            const int drawn = rows[(static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)) * 4];
            const std::string expected = drawn == 0 ? "none" : colours[drawn];
            const std::string hit = NameOf(App.ObjectAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (hit != expected && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): drawn " << expected << ", hit " << hit;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace mox::GUI::Testing
