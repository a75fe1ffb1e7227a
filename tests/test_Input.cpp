/*
 * Feeds pointer, wheel, key, text and composition events to an Application by hand and checks who
 * hears them, in what order, and which hover, grab and focus are left afterwards. A Recorder
 * writes what it is offered into a log shared with its Scene, answers from its list of handled
 * kinds, and can run a hook that changes the tree from inside a handler. A test sets the pointer
 * or the focus, usually drops the set-up entries with TakeEvents, acts, then compares the whole
 * log, so a surplus event fails like a missing one. ButtonScene adds a Button whose signals go
 * into that same log, which also fixes their order among the other events.
 */
#include "support/OffscreenContext.h"
#include "support/TestBound.h"
#include "support/TraceCapture.h"

#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/GraphicObject.h>
#include <gui/Input.h>
#include <gui/Trace.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iostream>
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
    // Builds a root object. The log is kept by address, so it has to outlive the recorder, which
    // goes on writing to it as long as it hears events.
    Recorder(std::string name, Log& log, mox::GUI::Application& app, Rect area, unsigned plane)
        : GraphicObject(app, area, plane),
          Name(std::move(name)),
          Events(&log)
    {
    }
    // Builds a child inside the parent. The area is still given in the same coordinates as the
    // parent's, not relative to its corner: item at (60, 10) lies in panel, which starts at x 50.
    Recorder(std::string name, Log& log, Rect area, unsigned plane, GraphicObject& parent)
        : GraphicObject(area, plane, parent),
          Name(std::move(name)),
          Events(&log)
    {
    }

    // The kinds of event it handles: "press", "release", "move", "scroll", "key", "text", "compose".
    std::vector<std::string> Handles;
    // False by default, so a press or a Tab brings no "focus+" entry into the log unless the test
    // asked for it.
    bool Focusable = false;
    // Runs after an event of that kind is logged.
    std::map<std::string, std::function<void()>> Hooks;
    // Runs whenever AcceptsFocus is asked.
    std::function<void()> OnAcceptsFocus;
    // True by default, so Focusable alone decides whether Tab stops here. Set to false, the object
    // can still take the focus from a press or from SetFocus.
    bool TabStop = true;
    // Runs whenever IsTabStop is asked, to let a test change the tree in the middle of a Tab.
    std::function<void()> OnIsTabStop;
    // When not 0, Draw fills everything it may in this shade of red.
    int Colour = 0;

protected:
    // Paints a flat shade by which a pixel read back later can be traced to this object; with
    // Colour left at 0 a pass leaves no mark of it.
    void Draw() override
    {
        if (Colour != 0) {
            // The shade is the object's number in the red byte, so numbers have to stay within 1
            // to 255 to remain distinct and to differ from an untouched black pixel.
            glColor3ub(static_cast<GLubyte>(Colour), 0, 0);
            // Far larger than any area of the scene on purpose: the extent seen on screen then
            // comes from the clipping in force during the pass, not from this call.
            glRecti(-1000, -1000, 1000, 1000);
        }
    }
    // The button number goes into the entry but not into the kind, so "press" in Handles accepts
    // every button: a right press logs "press1" and is handled like "press0".
    bool HandlePointerPress(const PointerEvent& event) override
    {
        return Record("press" + std::to_string(event.Button), "press");
    }
    // Has a kind of its own: an object that handles "press" alone can hold the grab and still
    // answer false to the release.
    bool HandlePointerRelease(const PointerEvent& event) override
    {
        return Record("release" + std::to_string(event.Button), "release");
    }
    // Logs no position; PointLog, further down, is the recorder for tests that need one.
    bool HandlePointerMove(const PointerEvent&) override { return Record("move", "move"); }
    // A cancel has no answer to give, so the result of Record is dropped; the call is there for
    // the entry and the hook.
    void HandlePointerCancel() override { Record("cancel", "cancel"); }
    // The vertical step is cut to a whole number and the horizontal one is not logged: a delta of
    // 2 gives "scroll2", one of -1 gives "scroll-1".
    bool HandlePointerScroll(const ScrollEvent& event) override
    {
        return Record("scroll" + std::to_string(static_cast<int>(event.DeltaY)), "scroll");
    }
    void HandlePointerEnter() override { Record("enter", "enter"); }
    void HandlePointerLeave() override { Record("leave", "leave"); }
    // The key is logged by its number, with an "r" after it for a repeat: 'A' gives "key65" and,
    // held, "key65r".
    bool HandleKeyPress(const KeyEvent& event) override
    {
        return Record("key" + std::to_string(event.Key) + (event.Repeat ? "r" : ""), "key");
    }
    // Shares the kind "key" with the presses, so an object told to handle "key" handles both, and
    // a hook on "key" also runs for a release.
    bool HandleKeyRelease(const KeyEvent& event) override { return Record("keyup" + std::to_string(event.Key), "key"); }
    // Its kind is "keycancel", not "key", so a hook on ordinary keys does not run when the holds
    // are cancelled.
    void HandleKeyCancel() override { Record("keycancel", "keycancel"); }
    // Logs the code point in decimal, which keeps the log readable for characters outside ASCII:
    // U+00E9 gives "text233".
    bool HandleText(char32_t codepoint) override
    {
        return Record("text" + std::to_string(static_cast<unsigned>(codepoint)), "text");
    }
    // Puts the preedit between brackets, so that an empty one still shows, as "compose[]0".
    bool HandleComposition(const CompositionEvent& event) override
    {
        return Record("compose[" + std::string(event.Preedit) + "]" + std::to_string(event.Caret), "compose");
    }
    // Gain and loss share the kind "focus", so one hook runs for both. A test that wants it once
    // has to clear the hook inside itself.
    void HandleFocus(bool gained) override { Record(gained ? "focus+" : "focus-", "focus"); }
    void HandleTabFocusWithin(GraphicObject&) override { Record("tabin", "tabin"); }
    // The hook runs while the toolkit is still choosing where the focus goes, which is the moment
    // the tests on a changed tree need.
    bool AcceptsFocus() const override { return Answer(Focusable, OnAcceptsFocus); }
    bool IsTabStop() const override { return Answer(TabStop, OnIsTabStop); }

private:
    // Runs the hook, which may destroy this object: nothing of it is read
    // afterwards.
    static bool Answer(bool answer, const std::function<void()>& hook)
    {
        // The answer came in by value before the hook runs, so a hook that changes Focusable or
        // TabStop affects the next question, not this one.
        if (hook) {
            // The copy keeps the callable alive while it runs: some hooks set the very member they
            // came from to null, and others destroy the object that owns it.
            const std::function<void()> run = hook;
            run();
        }
        return answer;
    }
    // Logs, decides, then runs the hook, which may destroy this object.
    bool Record(const std::string& what, const std::string& kind)
    {
        // Logged before the hook runs, so events that the hook delivers itself stand after this
        // entry and the log reads in the order of nesting.
        Events->push_back(Name + ":" + what);
        // Decided before the hook for two reasons: Handles may be gone afterwards, and the answer
        // should not depend on what the hook changed. In this way item can destroy panel during a
        // press and still report that press as handled.
        const bool handled = std::find(Handles.begin(), Handles.end(), kind) != Handles.end();
        const auto hook = Hooks.find(kind);
        if (hook != Hooks.end()) {
            // Copied because a hook often starts with Hooks.clear(), which would otherwise destroy
            // the function that is running.
            const std::function<void()> run = hook->second;
            run();
        }
        // After the hook nothing but this local is read, since the object itself may no longer
        // exist.
        return handled;
    }

    std::string Name;
    // Not owned: it points at the log of the scene or of the test, which several recorders share
    // so that their entries interleave.
    Log* Events;
};

// The scene, in drawing order:
//   back    (0, 0)-(100, 100), plane 1
//   ghost   (0, 50)-(40, 100), plane 0, invisible, with ghostChild (10, 60)-(20, 70)
//   panel   (50, 0)-(150, 100), plane 0, over the right half of back
//     item     (60, 10)-(80, 30), plane 1
//     outside  (140, 40)-(200, 60), plane 0, sticking out of panel
// They are built in the order back, panel, item, outside, ghost, ghostChild.
class Scene {
public:
    // The order of these calls is part of the fixture. Tab follows it, among equal planes the
    // older object is on top, and a parent has to be made before its children because Make looks
    // it up by name.
    Scene()
    {
        Make("back", Rect(0, 0, 100, 100), 1);
        Make("panel", Rect(50, 0, 150, 100), 0);
        Make("item", Rect(60, 10, 80, 30), 1, "panel");
        Make("outside", Rect(140, 40, 200, 60), 0, "panel");
        Make("ghost", Rect(0, 50, 40, 100), 0);
        Make("ghostChild", Rect(10, 60, 20, 70), 0, "ghost");
        // Clears the flag of ghost alone. ghostChild keeps its own flag, so showing ghost again
        // brings both back.
        At("ghost").Visible = false;
    }

    // Builds an object and stores it under the name, by which the rest of the test finds it. An
    // empty parent name makes a root object.
    Recorder& Make(const std::string& name, Rect area, unsigned plane, const std::string& parent = "")
    {
        // Only the chosen branch runs, so At is not called for a root object. A parent name that
        // is not in the scene throws std::out_of_range there, before anything is stored.
        auto object = parent.empty() ? std::make_unique<Recorder>(name, Events, App, area, plane)
                                     : std::make_unique<Recorder>(name, Events, area, plane, At(parent));
        // A name already in use gives up its object, which is destroyed after the new one has been
        // built.
        return *(Objects[name] = std::move(object));
    }
    // Throws std::out_of_range for a name that is not there, so a misspelt name stops the test at
    // once, as does one already destroyed.
    Recorder& At(const std::string& name) { return *Objects.at(name); }
    // Destroys the one object. Its children are entries of their own in the map, so they stay
    // alive, detached from it. An unknown name does nothing.
    void Destroy(const std::string& name) { Objects.erase(name); }
    void MakeFocusable(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            At(name).Focusable = true;
        }
    }

    // The name of an object of the scene, "none" for null.
    virtual std::string NameOf(const GraphicObject* object) const
    {
        // Compares addresses without reading the object, and takes time linear in the number of
        // objects, which is small here.
        for (const auto& [name, recorder] : Objects) {
            if (recorder.get() == object) {
                return name;
            }
        }
        // "unknown" stands for an object that the map does not hold, so it is told apart from no
        // object at all in a failure message.
        return object == nullptr ? "none" : "unknown";
    }

    // The objects under the pointer, by name.
    std::vector<std::string> UnderPointer() const
    {
        std::vector<std::string> names;
        // The map is walked in the order of the names, so the result is alphabetical and says
        // nothing of depth: "item" comes before "panel", though item lies inside it.
        for (const auto& [name, recorder] : Objects) {
            if (recorder->IsUnderPointer()) {
                names.push_back(name);
            }
        }
        return names;
    }

    // Hands over the entries so far and starts again from an empty log. Called for its effect
    // alone, it drops what the set-up logged.
    Log TakeEvents()
    {
        Log taken;
        // Swaps the contents and leaves the vector itself in place, because the recorders hold its
        // address.
        taken.swap(Events);
        return taken;
    }

    // Virtual because ButtonScene derives from this class and overrides NameOf.
    virtual ~Scene() = default;
    // A copy would be wrong at the root: the recorders point at the log and the application of the
    // scene that made them.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The order of these three members matters. They are destroyed from the last to the first: the
    // objects, then the application they belong to, then the log they write to.
    Log Events;
    Application App;
    std::map<std::string, std::unique_ptr<Recorder>> Objects;
};

// TraceTest stands first among the bases, so it is set up before the scene is built and torn down
// after the scene is gone.
class InputTest : public TraceTest, public Scene {};

// Areas take in their left and top edges and leave out the right and bottom ones. So (50, 0) is
// panel but (49.99, 0) is back, and (80, 30), the far corner of item, is panel again.
TEST_F(InputTest, ObjectAtIsWhatAPassDrawsLastAtThePoint)
{
    struct Case {
        float x, y;
        const char* hit;
    };
    // Beyond the edges, the table covers a child that sticks out: (199.99, 59.99) hits outside
    // although panel ends at x 150. It also covers (15, 65), where the hidden ghost lets the point
    // through to back.
    const Case cases[] = {
        {10, 10, "back"},    {49.99f, 0, "back"},  {50, 0, "panel"},         {99.99f, 50, "panel"},
        {100, 50, "panel"},  {60, 10, "item"},     {79.99f, 29.99f, "item"}, {80, 30, "panel"},
        {80, 20, "panel"},   {145, 50, "outside"}, {150, 50, "outside"},     {199.99f, 59.99f, "outside"},
        {200, 50, "none"},   {150, 100, "none"},   {145, 30, "panel"},       {15, 65, "back"},
        {-0.01f, 0, "none"}, {0, -0.01f, "none"},  {0, 0, "back"},           {150, 30, "none"},
        {10, 100, "none"},   {70, 30, "panel"},    {10, 99.99f, "back"},     {145, 60, "panel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameOf(App.ObjectAt(c.x, c.y)), c.hit) << "at (" << c.x << ", " << c.y << ")";
    }
    // With ghost shown, plane 0 puts it over back, which has plane 1, and its child lies over it
    // in turn.
    At("ghost").Visible = true;
    EXPECT_EQ(NameOf(App.ObjectAt(15, 65)), "ghostChild");
    EXPECT_EQ(NameOf(App.ObjectAt(5, 55)), "ghost");
    // Hiding panel takes its whole subtree out of reach: at (145, 50) nothing is hit, although the
    // flag of outside was not touched.
    At("panel").Visible = false;
    EXPECT_EQ(NameOf(App.ObjectAt(60, 10)), "back");
    EXPECT_EQ(NameOf(App.ObjectAt(145, 50)), "none");
}

// An area that is empty or turned round contains no point: with left 30 and right 20, no x is both
// at least 30 and less than 20.
TEST_F(InputTest, InvertedRectangleIsNeverHit)
{
    Make("inverted", Rect(30, 30, 20, 20), 0);
    // Zero width: left and right are both 20, so even x = 20 falls outside. Like the inverted one
    // it has plane 0, so it would win over back if it were hit.
    Make("flat", Rect(20, 20, 20, 30), 0);
    // The three values are the two edges of the inverted area and a point between them.
    for (float x : {20.f, 25.f, 30.f}) {
        EXPECT_EQ(NameOf(App.ObjectAt(x, 25)), "back");
    }
}

// Among equal planes the older object is drawn last: it is on top, and the
// one a click hits.
TEST_F(InputTest, AmongEqualPlanesTheOlderObjectIsOnTop)
{
    // Placed to the right of outside, whose area ends just short of x 200, so that these two
    // objects alone compete for the point.
    Make("older", Rect(200, 0, 300, 50), 0);
    Make("newer", Rect(200, 0, 300, 50), 0);
    EXPECT_EQ(NameOf(App.ObjectAt(250, 25)), "older");
}

// The object hit is asked first, then its parent, and the climb ends at the first that answers
// true. The grab goes to that one, not to the object that was hit.
TEST_F(InputTest, AnUnhandledEventGoesUpThroughTheParentsUntilOneHandlesIt)
{
    struct Case {
        std::vector<std::string> handlers;  // objects that handle presses
        bool handled;
        Log offered;
        const char* grab;
    };
    // The last row has a handler in back, which is not an ancestor of outside: the event climbs
    // the tree of parents and does not fall through to other objects.
    const Case cases[] = {
        {{}, false, {"outside:press0", "panel:press0"}, "none"},
        {{"outside"}, true, {"outside:press0"}, "outside"},
        {{"panel"}, true, {"outside:press0", "panel:press0"}, "panel"},
        {{"panel", "outside"}, true, {"outside:press0"}, "outside"},
        {{"back"}, false, {"outside:press0", "panel:press0"}, "none"},
    };
    for (const Case& c : cases) {
        // The same scene serves all rows, so the handlers of the row before have to go first.
        for (const auto& [name, object] : Objects) {
            object->Handles.clear();
        }
        for (const std::string& name : c.handlers) {
            At(name).Handles = {"press", "release"};
        }
        // Brings the pointer in beforehand, so that the enters and the move are logged and dropped
        // here, and the press alone is left to compare.
        App.PointerMoved(145, 50);
        TakeEvents();
        EXPECT_EQ(App.PointerPressed(145, 50, 0), c.handled);
        EXPECT_EQ(TakeEvents(), c.offered) << ::testing::PrintToString(c.handlers);
        EXPECT_EQ(NameOf(App.PointerGrab()), c.grab) << ::testing::PrintToString(c.handlers);
        // Ends the grab of this row; otherwise the next press would go straight to its holder
        // instead of starting at outside.
        App.PointerReleased(145, 50, 0);
        EXPECT_EQ(App.PointerGrab(), nullptr);
    }
}

// A handler that hides an object on the way up stops the event there.
TEST_F(InputTest, AHandlerThatHidesItsParentStopsTheEventBeforeIt)
{
    At("item").Focusable = true;
    App.SetFocus(&At("item"));
    // The hook hides the parent while the handler of item runs. item does not handle the key, so
    // without the check on the way up panel would be next.
    At("item").Hooks["key"] = [this] { At("panel").Visible = false; };
    EXPECT_FALSE(App.KeyPressed('A', 0));
    EXPECT_EQ(TakeEvents(), (Log{"item:focus+", "item:key65"})) << "panel is not offered the key";

    // Shown again before any other event: a hidden object loses the focus at the start of the next
    // one, so item still has it for the second key.
    At("panel").Visible = true;
    // This time the parent is destroyed. item lives on with no parent, and the climb has nowhere
    // left to go.
    At("item").Hooks["key"] = [this] { Destroy("panel"); };
    EXPECT_FALSE(App.KeyPressed('B', 0));
    EXPECT_EQ(TakeEvents(), (Log{"item:key66"}));
}

// While the grab holds, the holder hears every event directly: item, under the pointer at the
// press, is not offered the moves first, and neither back nor empty space changes the target.
TEST_F(InputTest, TheGrabTakesEveryPointerEventUntilEveryButtonIsReleased)
{
    At("panel").Handles = {"press", "release", "move"};
    // No move comes before, so the press itself brings the pointer in: the enters of panel and
    // item are logged ahead of it.
    EXPECT_TRUE(App.PointerPressed(70, 20, 0));
    EXPECT_EQ(NameOf(App.PointerGrab()), "panel");
    EXPECT_EQ(NameOf(App.Hovered()), "item");
    TakeEvents();

    EXPECT_TRUE(App.PointerMoved(10, 10));  // over back
    EXPECT_TRUE(App.PointerMoved(500, 500));  // over nothing
    // A second button joins the same hold. It goes to panel although the pointer is over back, and
    // from here on both buttons have to come up.
    EXPECT_TRUE(App.PointerPressed(10, 10, 1));
    EXPECT_TRUE(App.PointerReleased(10, 10, 0));
    EXPECT_EQ(NameOf(App.PointerGrab()), "panel") << "the right button is still down";
    EXPECT_EQ(NameOf(App.Hovered()), "item") << "hover waits for the grab to end";
    // The last button ends the grab, and the hover that was held back catches up: item and panel
    // leave, then back is entered at (10, 10), all after the release.
    EXPECT_TRUE(App.PointerReleased(10, 10, 1));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(NameOf(App.Hovered()), "back");
    EXPECT_EQ(TakeEvents(),
              (Log{"panel:move", "panel:move", "panel:press1", "panel:release0", "panel:release1", "item:leave",
                   "panel:leave", "back:enter"}));

    // No grab any more, so the move goes to back, which handles nothing and makes the call return
    // false.
    EXPECT_FALSE(App.PointerMoved(20, 20));
    EXPECT_EQ(TakeEvents(), Log{"back:move"});
}

// The release of the last button ends the grab before its handler runs:
// what the handler delivers, as a loop of its own that waits for a dialog
// does, goes where the pointer is, and the hover ends where the pointer
// was last seen. A release with a button still down keeps the grab.
TEST_F(InputTest, TheLastReleaseEndsTheGrabBeforeItsHandlerRuns)
{
    At("panel").Handles = {"press", "release", "move"};
    ASSERT_TRUE(App.PointerPressed(70, 20, 0));
    ASSERT_TRUE(App.PointerPressed(70, 20, 1));
    std::vector<std::string> grabs;
    // Runs for both releases. At the first, button 0 is still down and panel is seen as the grab;
    // at the second the grab is already gone, which lets the nested events find back.
    At("panel").Hooks["release"] = [&] {
        grabs.push_back(NameOf(App.PointerGrab()));
        if (App.PointerGrab() == nullptr) {
            // Cleared before the nested events, so that none of them can start the hook again. The
            // running function is a copy and goes on with its own captures.
            At("panel").Hooks.clear();
            App.PointerMoved(10, 10);
            App.PointerPressed(10, 10, 0);
            App.PointerReleased(10, 10, 0);
            // A second nested move makes (20, 20) the last position seen. The outer release was at
            // (70, 20), so a hover recomputed from its own arguments would wrongly return to item.
            App.PointerMoved(20, 20);
        }
    };
    TakeEvents();
    App.PointerReleased(70, 20, 1);
    App.PointerReleased(70, 20, 0);
    EXPECT_EQ(grabs, (std::vector<std::string>{"panel", "none"}));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(NameOf(App.Hovered()), "back");
    EXPECT_EQ(TakeEvents(),
              (Log{"panel:release1", "panel:release0", "item:leave", "panel:leave", "back:enter", "back:move",
                   "back:press0", "back:release0", "back:move"}));
}

// Both item and panel refuse the press, so the button is down but nobody holds the pointer: the
// next move changes the hover at once instead of waiting for the release.
TEST_F(InputTest, NoGrabWhenNothingHandlesThePress)
{
    EXPECT_FALSE(App.PointerPressed(70, 20, 0));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_FALSE(App.PointerMoved(10, 10));
    EXPECT_EQ(TakeEvents(),
              (Log{"panel:enter", "item:enter", "item:press0", "panel:press0", "item:leave", "panel:leave",
                   "back:enter", "back:move"}));
}

// The object under the pointer and its ancestors form the hover chain:
// leaves go innermost first, enters outermost first, and an object that
// stays in the chain gets nothing.
TEST_F(InputTest, MovesChangeTheHoverChainWithTheLeavesBeforeTheEnters)
{
    struct Step {
        float x, y;
        Log events;
        std::vector<std::string> underPointer;
        const char* hovered;
    };
    // The steps build on one another. From (170, 50) to (70, 20), for example, panel is in both
    // chains: outside leaves, item enters, and panel hears the move and nothing else.
    const Step steps[] = {
        {10, 10, {"back:enter", "back:move"}, {"back"}, "back"},
        {20, 20, {"back:move"}, {"back"}, "back"},
        {70, 20, {"back:leave", "panel:enter", "item:enter", "item:move", "panel:move"}, {"item", "panel"}, "item"},
        {90, 50, {"item:leave", "panel:move"}, {"panel"}, "panel"},
        {170, 50, {"outside:enter", "outside:move", "panel:move"}, {"outside", "panel"}, "outside"},
        {70, 20, {"outside:leave", "item:enter", "item:move", "panel:move"}, {"item", "panel"}, "item"},
        {300, 50, {"item:leave", "panel:leave"}, {}, "none"},
    };
    for (const Step& step : steps) {
        App.PointerMoved(step.x, step.y);
        EXPECT_EQ(TakeEvents(), step.events) << "to (" << step.x << ", " << step.y << ")";
        // Checked apart from Hovered, which gives the innermost object: the mark has to be set on
        // every object of the chain, ancestors included.
        EXPECT_EQ(UnderPointer(), step.underPointer) << "at (" << step.x << ", " << step.y << ")";
        EXPECT_EQ(NameOf(App.Hovered()), step.hovered);
    }
}

// When the pointer leaves the window, the chain leaves as over nothing, and
// releases that no grab takes go to nobody until the pointer comes back; a
// grab goes on, and its end leaves the chain.
TEST_F(InputTest, ThePointerLeavingTheWindowLeavesTheHoverChainOnceNoGrabHoldsIt)
{
    App.PointerMoved(70, 20);
    TakeEvents();
    App.PointerLeft();
    EXPECT_EQ(TakeEvents(), (Log{"item:leave", "panel:leave"}));
    EXPECT_EQ(App.Hovered(), nullptr);
    // The point lies over item, but after PointerLeft the position no longer counts as inside the
    // window, so nobody is offered the release.
    EXPECT_FALSE(App.PointerReleased(70, 20, PointerButtons::Left)) << "a release made outside";
    EXPECT_FALSE(App.PointerScrolled(0, 1));
    // A second leave finds an empty chain, and so logs nothing: each enter has had its one leave.
    App.PointerLeft();
    EXPECT_EQ(TakeEvents(), Log{}) << "nothing is under the pointer";
    EXPECT_EQ(App.Hovered(), nullptr);

    App.PointerMoved(70, 20);
    EXPECT_EQ(TakeEvents(), (Log{"panel:enter", "item:enter", "item:move", "panel:move"})) << "back in";

    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> moves;  // after leaving, while the grab holds
        Log events;  // from the leave to the release
    };
    // The rows differ in what is seen after the pointer has left. With no move the chain leaves at
    // the release, and so it does with a move to (500, 500); with a move back to (70, 20) the
    // chain is still right and nobody leaves.
    const Case cases[] = {
        {"released outside, its last position unknown", {}, {"panel:release0", "item:leave", "panel:leave"}},
        {"moved outside and released there",
         {{500, 500}},
         {"panel:move", "panel:release0", "item:leave", "panel:leave"}},
        {"back in before the release", {{500, 500}, {70, 20}}, {"panel:move", "panel:move", "panel:release0"}},
    };
    At("panel").Handles = {"press", "release", "move"};
    for (const Case& c : cases) {
        // Rebuilds the chain of panel and item, which the row before may have emptied.
        App.PointerMoved(70, 20);
        App.PointerPressed(70, 20, PointerButtons::Left);
        TakeEvents();
        App.PointerLeft();
        EXPECT_EQ(NameOf(App.PointerGrab()), "panel") << c.what;
        EXPECT_EQ(NameOf(App.Hovered()), "item") << c.what << ": the hover waits for the grab to end";
        for (const auto& [x, y] : c.moves) {
            App.PointerMoved(x, y);
        }
        // Releases where the last move went. The first row has no moves and passes (70, 20), a
        // point over item, and still the chain leaves, because no move has brought the pointer
        // back in.
        const auto [x, y] = c.moves.empty() ? std::pair<float, float>{70, 20} : c.moves.back();
        EXPECT_TRUE(App.PointerReleased(x, y, PointerButtons::Left)) << c.what;
        EXPECT_EQ(TakeEvents(), c.events) << c.what;
        EXPECT_EQ(App.PointerGrab(), nullptr) << c.what;
    }
}

// Objects that move, appear or go under a still pointer: RefreshHover
// leaves and enters as a move to the pointer's last position would, but
// delivers no move, and does nothing while a grab holds the pointer, after
// it left the window, or before any pointer event.
TEST_F(InputTest, RefreshHoverFollowsWhatMovesUnderAStillPointer)
{
    // Called before any pointer event: there is no position yet to test, so nothing may be
    // entered, not even back at (0, 0).
    App.RefreshHover();
    EXPECT_EQ(TakeEvents(), Log{}) << "no pointer seen yet";
    App.PointerMoved(70, 20);
    TakeEvents();
    struct Step {
        const char* what;
        std::function<void()> change;
        Log events;
        const char* hovered;
    };
    // Each row starts from the tree that the row before left. item is still hidden when cover is
    // made, which is why cover, in a farther plane, is on top at the point.
    const Step steps[] = {
        {"nothing moved", [] {}, {}, "item"},
        {"item moved away", [&] { At("item").SetArea(Rect(60, 60, 80, 80)); }, {"item:leave"}, "panel"},
        {"item moved back", [&] { At("item").SetArea(Rect(60, 10, 80, 30)); }, {"item:enter"}, "item"},
        {"item hidden", [&] { At("item").SetVisible(false); }, {"item:leave"}, "panel"},
        {"a new object under the pointer",
         [&] { Make("cover", Rect(65, 15, 75, 25), 2, "panel"); },
         {"cover:enter"},
         "cover"},
        {"it is destroyed", [&] { Destroy("cover"); }, {}, "panel"},
        {"panel moved away",
         [&] { At("panel").SetArea(Rect(150, 0, 250, 100)); },
         {"panel:leave", "back:enter"},
         "back"},
    };
    for (const Step& step : steps) {
        step.change();
        // Drops what the change itself may have logged, so that the comparison sees the work of
        // RefreshHover alone.
        TakeEvents();
        App.RefreshHover();
        EXPECT_EQ(TakeEvents(), step.events) << step.what;
        EXPECT_EQ(NameOf(App.Hovered()), step.hovered) << step.what;
    }

    At("back").Handles = {"press"};
    App.PointerPressed(70, 20, PointerButtons::Left);
    // Lies over back, under the pointer, while back holds the grab. The refresh must leave the
    // chain as it is, and the release below then enters the new object.
    Make("over", Rect(0, 0, 100, 100), 0);
    TakeEvents();
    App.RefreshHover();
    EXPECT_EQ(TakeEvents(), Log{}) << "grabbed";
    App.PointerReleased(70, 20, PointerButtons::Left);
    EXPECT_EQ(NameOf(App.Hovered()), "over");
    // The pointer leaves while nothing is held, so the refresh that follows has no position to
    // use, although the tree under the old one has changed.
    App.PointerLeft();
    Destroy("over");
    TakeEvents();
    App.RefreshHover();
    EXPECT_EQ(TakeEvents(), Log{}) << "the pointer is outside the window";
    EXPECT_EQ(App.Hovered(), nullptr);

    App.PointerMoved(10, 10);
    App.PointerPressed(10, 10, PointerButtons::Left);
    // Leaving during a grab keeps back in the chain. CancelHolds then ends the grab without a
    // pointer event, and the refresh is left to take back out.
    App.PointerLeft();
    App.CancelHolds();
    TakeEvents();
    App.RefreshHover();
    EXPECT_EQ(TakeEvents(), Log{"back:leave"}) << "a grab that went on outside the window, cancelled";
    EXPECT_EQ(App.Hovered(), nullptr);
}

// Hiding, disabling or destroying an object of the chain: every object still
// alive gets one leave for its one enter, at the next event (at once for
// disabling); a destroyed one gets nothing.
TEST(HoverChainTest, StaysBalancedWhenObjectsOfItAreHiddenDisabledOrDestroyed)
{
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        Log atOnce;
        Log atTheNextMove;  // back to (70, 20)
        std::vector<std::string> underPointer;
    };
    // Disabling acts at once, hiding and destroying show at the next event. A disabled panel still
    // covers back and swallows the move, so back is not entered; a hidden or destroyed one lets
    // the point through to back.
    const Case cases[] = {
        {"hide the innermost",
         [](Scene& s) { s.At("item").Visible = false; },
         {},
         {"item:leave", "panel:move"},
         {"panel"}},
        {"hide its parent",
         [](Scene& s) { s.At("panel").Visible = false; },
         {},
         {"item:leave", "panel:leave", "back:enter", "back:move"},
         {"back"}},
        {"disable the innermost", [](Scene& s) { s.At("item").SetEnabled(false); }, {"item:leave"}, {}, {"panel"}},
        {"disable its parent, which covers back",
         [](Scene& s) { s.At("panel").SetEnabled(false); },
         {"item:leave", "panel:leave"},
         {},
         {}},
        {"destroy the innermost", [](Scene& s) { s.Destroy("item"); }, {}, {"panel:move"}, {"panel"}},
        {"destroy its parent",
         [](Scene& s) { s.Destroy("panel"); },
         {},
         {"item:leave", "back:enter", "back:move"},
         {"back"}},
        {"destroy the parent, then the detached child",
         [](Scene& s) {
             // With panel gone first and item after it, no object is left to be told of a leave,
             // and the next move starts a new chain with back.
             s.Destroy("panel");
             s.Destroy("item");
         },
         {},
         {"back:enter", "back:move"},
         {"back"}},
    };
    for (const Case& c : cases) {
        // A scene of its own for each case, because the changes destroy and disable parts of it.
        Scene scene;
        scene.App.PointerMoved(70, 20);
        scene.TakeEvents();
        c.change(scene);
        EXPECT_EQ(scene.TakeEvents(), c.atOnce) << c.what;
        // The same point as before the change, so every entry that follows comes from the changed
        // tree and not from a movement of the pointer.
        scene.App.PointerMoved(70, 20);
        EXPECT_EQ(scene.TakeEvents(), c.atTheNextMove) << c.what;
        EXPECT_EQ(scene.UnderPointer(), c.underPointer) << c.what;
    }
}

// State is changed before the handlers are told of it: an object that hears its enter is already
// the hovered one, and while panel is being entered the hover is panel, not yet item.
TEST_F(InputTest, HandlersSeeTheHoverTheGrabAndTheFocusAlreadyChanged)
{
    Log seen;
    for (const char* name : {"panel", "item"}) {
        // The name is captured by value since the loop variable is gone when the hook runs; seen
        // is captured by reference and outlives the events of this test.
        At(name).Hooks["enter"] = [this, &seen, name] {
            seen.push_back(std::string(name) + " entered: hovered " + NameOf(App.Hovered()) + ", under pointer " +
                           (At(name).IsUnderPointer() ? "yes" : "no"));
        };
    }
    App.PointerMoved(70, 20);
    EXPECT_EQ(
        seen,
        (Log{"panel entered: hovered panel, under pointer yes", "item entered: hovered item, under pointer yes"}));

    seen.clear();
    At("item").Focusable = true;
    // Runs for the gain and for the loss. At the loss the focus is already null, not still item.
    At("item").Hooks["focus"] = [this, &seen] { seen.push_back("focus " + NameOf(App.Focus())); };
    App.SetFocus(&At("item"));
    App.SetFocus(nullptr);
    EXPECT_EQ(seen, (Log{"focus item", "focus none"}));

    // The grab goes before the hover: the leave of a hidden object that held
    // the grab already finds no grab.
    seen.clear();
    At("panel").Handles = {"press"};
    At("panel").Hooks["leave"] = [this, &seen] { seen.push_back("panel left: grab " + NameOf(App.PointerGrab())); };
    At("panel").Hooks["cancel"] = [this, &seen] {
        seen.push_back("panel cancelled: grab " + NameOf(App.PointerGrab()));
    };
    // item still accepts the focus, so the press below gives it to it; the old hook would add an
    // entry of its own to seen.
    At("item").Hooks.erase("focus");
    App.PointerPressed(70, 20, 0);
    ASSERT_EQ(NameOf(App.PointerGrab()), "panel");
    At("panel").Visible = false;
    // The key has no taker here. It is sent because a hidden object loses its holds at the start
    // of the next event, whichever kind that is.
    App.KeyPressed('A', 0);
    EXPECT_EQ(seen, (Log{"panel cancelled: grab none", "panel left: grab none"}));
}

// The order within one press is hover, focus, delivery. So a press handler finds the focus where
// the press put it, and an object that loses the focus hears of it before the press arrives.
TEST_F(InputTest, APressFocusesTheNearestObjectThatAcceptsItBeforeItIsDelivered)
{
    MakeFocusable({"panel", "back"});
    App.PointerPressed(170, 50, 0);  // outside does not accept: its parent does
    EXPECT_EQ(NameOf(App.Focus()), "panel");
    App.PointerReleased(170, 50, 0);
    // A press over nothing has no object to ask, and it does not clear the focus either.
    App.PointerPressed(500, 500, 0);  // nothing there: the focus stays
    App.PointerReleased(500, 500, 0);
    EXPECT_EQ(NameOf(App.Focus()), "panel");
    App.PointerPressed(10, 10, 0);
    EXPECT_EQ(NameOf(App.Focus()), "back");
    EXPECT_EQ(TakeEvents(),
              (Log{"panel:enter", "outside:enter", "panel:focus+", "outside:press0", "panel:press0", "outside:release0",
                   "panel:release0", "outside:leave", "panel:leave", "back:enter", "panel:focus-", "back:focus+",
                   "back:press0"}));
}

// Tab follows the order in which the objects were built (back, panel, item,
// outside, ghost, ghostChild, then what a case builds), not the drawing
// order; Shift+Tab goes back; both wrap around and skip what is hidden,
// disabled or does not accept the focus.
TEST(TabOrderTest, TabFollowsTheOrderOfConstruction)
{
    const unsigned shift = Modifiers::Shift;
    struct Case {
        const char* what;
        std::function<void(Scene&)> setUp;
        std::vector<std::pair<unsigned, const char*>> steps;  // modifiers, focus after the Tab
    };
    // Each row sets up its own tree and then lists Tab by Tab where the focus must be. The lists
    // run past the last stop, so that wrapping round is checked as well.
    const Case cases[] = {
        {"built last, drawn before the others",
         [](Scene& s) {
             s.MakeFocusable({"back", "item", "outside"});
             // late is drawn over a corner of back but was built last, so it comes after outside:
             // the plane has no say in the Tab order.
             s.Make("late", Rect(0, 0, 10, 10), 0).Focusable = true;
         },
         {{0, "back"}, {0, "item"}, {0, "outside"}, {0, "late"}, {0, "back"}, {shift, "late"}, {shift, "outside"}}},
        {"Shift+Tab with no focus goes to the last",
         [](Scene& s) {
             s.MakeFocusable({"back", "item", "outside"});
         },
         {{shift, "outside"}, {shift, "item"}, {shift, "back"}, {shift, "outside"}}},
        {"a focusable parent comes before its focusable child",
         [](Scene& s) {
             s.MakeFocusable({"panel", "item"});
         },
         {{0, "panel"}, {0, "item"}, {0, "panel"}, {shift, "item"}, {shift, "panel"}}},
        {"hidden, disabled and non-focusable objects are skipped",
         [](Scene& s) {
             // ghostChild accepts the focus and is visible by its own flag, but its parent is
             // hidden; it belongs to the objects to be skipped.
             s.MakeFocusable({"back", "panel", "item", "outside", "ghostChild"});
             s.At("back").Visible = false;
             s.At("item").SetEnabled(false);
         },
         {{0, "panel"}, {0, "outside"}, {0, "panel"}, {shift, "outside"}}},
        {"under a disabled parent",
         [](Scene& s) {
             s.MakeFocusable({"back", "item", "outside"});
             // One call on the parent takes item and outside out together. Only back is left, so
             // the second Tab comes round to it again.
             s.At("panel").SetEnabled(false);
         },
         {{0, "back"}, {0, "back"}}},
        {"SetTabOrder moves the second right after the first",
         [](Scene& s) {
             s.MakeFocusable({"back", "item", "outside"});
             // The order back, panel, item, outside becomes panel, item, outside, back: the second
             // object moves behind the first, and the first stays where it was. So the first Tab
             // finds item.
             s.App.SetTabOrder(s.At("outside"), s.At("back"));
         },
         {{0, "item"}, {0, "outside"}, {0, "back"}, {0, "item"}, {shift, "back"}}},
        {"Tab goes on from where SetFocus put the focus",
         [](Scene& s) {
             s.MakeFocusable({"back", "item", "outside"});
             s.App.SetFocus(&s.At("item"));
         },
         {{0, "outside"}, {0, "back"}}},
        {"a destroyed object leaves the order",
         [](Scene& s) {
             s.MakeFocusable({"back", "item", "outside"});
             s.Destroy("item");
         },
         {{0, "back"}, {0, "outside"}, {0, "back"}}},
        {"the focus destroyed: Tab starts again from the first",
         [](Scene& s) {
             s.MakeFocusable({"back", "item", "outside"});
             s.App.SetFocus(&s.At("outside"));
             // The focus goes with its object, and no memory of its place in the order remains:
             // the next Tab behaves as with no focus.
             s.Destroy("outside");
         },
         {{0, "back"}, {0, "item"}, {0, "back"}}},
        {"the focus hidden: it is lost, then Tab starts from the first",
         [](Scene& s) {
             s.MakeFocusable({"back", "item", "outside"});
             s.App.SetFocus(&s.At("outside"));
             // The flag is set without an event, so outside still has the focus until the Tab
             // below begins; it is taken away first and the search then starts afresh.
             s.At("outside").Visible = false;
         },
         {{0, "back"}, {0, "item"}, {0, "back"}}},
        {"the only focusable object keeps the focus",
         [](Scene& s) { s.MakeFocusable({"item"}); },
         {{0, "item"}, {0, "item"}, {shift, "item"}}},
    };
    for (const Case& c : cases) {
        Scene scene;
        c.setUp(scene);
        for (const auto& [modifiers, focus] : c.steps) {
            // A Tab that moves the focus, or finds that the one stop is the current one, counts as
            // handled, so the host can tell it from a Tab with nowhere to go.
            EXPECT_TRUE(scene.App.KeyPressed(Keys::Tab, modifiers)) << c.what;
            EXPECT_EQ(scene.NameOf(scene.App.Focus()), focus) << c.what;
        }
    }
}

// Tab reaches the focus as an ordinary key first and moves the focus afterwards, if nobody handled
// it and no modifier other than Shift changes its meaning, as Control does here.
TEST_F(InputTest, TabWithModifiersOrHandledOrWithNothingToFocusDoesNotMoveTheFocus)
{
    EXPECT_FALSE(App.KeyPressed(Keys::Tab, 0));
    EXPECT_EQ(App.Focus(), nullptr);

    MakeFocusable({"back", "outside"});
    App.SetFocus(&At("outside"));
    EXPECT_FALSE(App.KeyPressed(Keys::Tab, Modifiers::Control));
    EXPECT_EQ(NameOf(App.Focus()), "outside");
    // Now the focused object claims the key for itself, as an editor that inserts tabs would, and
    // the call reports it as handled.
    At("outside").Handles = {"key"};
    EXPECT_TRUE(App.KeyPressed(Keys::Tab, 0));
    EXPECT_EQ(NameOf(App.Focus()), "outside") << "a handled Tab does not move the focus";
}

TEST_F(InputTest, SetTabOrderTakesOnlyTwoObjectsOfItsApplication)
{
    MakeFocusable({"back", "item"});
    Application other;
    // Declared after its application, so it is destroyed before it; it writes to the log of the
    // scene.
    Recorder stranger("stranger", Events, other, Rect(0, 0, 1, 1), 0);
    // Three calls that must all be ignored: a second object from another application, a first one
    // from there, and the same object twice.
    App.SetTabOrder(At("back"), stranger);
    App.SetTabOrder(stranger, At("back"));
    App.SetTabOrder(At("back"), At("back"));
    // The construction order, back then item and round again, shows that none of the three calls
    // left a trace.
    for (const char* focus : {"back", "item", "back"}) {
        App.KeyPressed(Keys::Tab, 0);
        EXPECT_EQ(NameOf(App.Focus()), focus);
    }
}

TEST_F(InputTest, KeysAndTextGoToTheFocusAndUpThroughItsParents)
{
    EXPECT_FALSE(App.KeyPressed('A', 0));
    EXPECT_FALSE(App.TextEntered(U'a'));
    EXPECT_TRUE(TakeEvents().empty()) << "no focus, no delivery";

    At("item").Focusable = true;
    App.SetFocus(&At("item"));
    // item refuses and panel accepts, so every entry appears twice: once for the focus and once
    // for its parent.
    At("panel").Handles = {"key", "text"};
    EXPECT_TRUE(App.KeyPressed('A', Modifiers::Shift));
    EXPECT_TRUE(App.KeyPressed('A', Modifiers::Shift, true));
    EXPECT_TRUE(App.KeyReleased('A', 0));
    // Text is delivered by code point, apart from keys: 0xE9 is 233 in decimal, hence "text233".
    EXPECT_TRUE(App.TextEntered(U'\u00e9'));
    EXPECT_EQ(TakeEvents(),
              (Log{"item:focus+", "item:key65", "panel:key65", "item:key65r", "panel:key65r", "item:keyup65",
                   "panel:keyup65", "item:text233", "panel:text233"}));
}

// Keeps the modifiers of the presses it is offered.
class PressModifiers : public GraphicObject {
public:
    PressModifiers(mox::GUI::Application& app, Rect area) : GraphicObject(app, area, 0) {}
    std::vector<unsigned> Seen;

protected:
    // Keeps what a press carried and refuses it, so that no grab comes from it and the next press
    // finds its target by position again.
    bool HandlePointerPress(const PointerEvent& event) override
    {
        Seen.push_back(event.Modifiers);
        return false;
    }
};

TEST_F(InputTest, APressCarriesTheModifiersHeldAtIt)
{
    // Clear of every area of the scene, so the two presses reach this object and no recorder.
    PressModifiers target(App, Rect(300, 300, 310, 310));
    App.PointerPressed(305, 305, PointerButtons::Left, Modifiers::Shift | Modifiers::Control);
    // Without the argument the modifiers are 0; those of the press before must not carry over to
    // this one.
    App.PointerPressed(305, 305, PointerButtons::Right);
    EXPECT_EQ(target.Seen, (std::vector<unsigned>{Modifiers::Shift | Modifiers::Control, 0u}));
}

// Logs where each pointer event reached it, and handles presses when asked.
class PointLog : public GraphicObject {
public:
    PointLog(std::string name, Log& log, mox::GUI::Application& app, Rect area)
        : GraphicObject(app, area, 0),
          Name(std::move(name)),
          Events(log)
    {
    }
    // As a child, so that its position and what it hears depend on the content offsets of its
    // parents.
    PointLog(std::string name, Log& log, Rect area, GraphicObject& parent)
        : GraphicObject(area, 0, parent),
          Name(std::move(name)),
          Events(log)
    {
    }
    // False lets a press climb to the parents and log the point once per level; true makes this
    // object the grab.
    bool HandlesPress = false;

protected:
    bool HandlePointerPress(const PointerEvent& event) override
    {
        Record("press", event);
        return HandlesPress;
    }
    bool HandlePointerMove(const PointerEvent& event) override
    {
        Record("move", event);
        return false;
    }
    bool HandlePointerRelease(const PointerEvent& event) override
    {
        Record("release", event);
        return false;
    }

private:
    // Cuts the coordinates to whole numbers, so the tests use points and offsets that are whole to
    // begin with.
    void Record(const std::string& what, const PointerEvent& event)
    {
        Events.push_back(Name + ":" + what + " " + std::to_string(static_cast<int>(event.X)) + "," +
                         std::to_string(static_cast<int>(event.Y)));
    }

    std::string Name;
    // A reference to the log of the test, which has to be declared before the objects that write
    // to it.
    Log& Events;
};

// Under content offsets, each object hears a pointer event at the point in
// the coordinates of its own rectangle: the hit object, each parent it goes
// up to, and the grab, wherever the pointer is.
TEST_F(InputTest, PointerEventsComeToEachObjectInTheCoordinatesOfItsRectangle)
{
    Log log;
    PointLog outer("outer", log, App, Rect(0, 0, 100, 100));
    PointLog middle("middle", log, Rect(0, 0, 50, 50), outer);
    PointLog leaf("leaf", log, Rect(10, 10, 20, 20), middle);
    // The offsets add up on the way down: 10 + 5 across and 20 + 5 down, so leaf, at (10, 10) in
    // its own coordinates, shows at (25, 35).
    outer.SetContentOffset(10, 20);
    middle.SetContentOffset(5, 5);
    EXPECT_EQ(App.ObjectAt(30, 40), &leaf) << "the leaf appears at (25, 35)-(35, 45)";

    // Each level takes off the offsets of those above it: outer hears (30, 40), middle that less
    // (10, 20), which is (20, 20), and leaf that less (5, 5), which is (15, 15).
    App.PointerPressed(30, 40, PointerButtons::Left);
    EXPECT_EQ(log, (Log{"leaf:press 15,15", "middle:press 20,20", "outer:press 30,40"}));

    log.clear();
    leaf.HandlesPress = true;
    App.PointerPressed(30, 40, PointerButtons::Left);
    // Far outside leaf, which holds the grab: the same 15 and 25 come off, so (130, 140) arrives
    // as (115, 115).
    App.PointerMoved(130, 140);
    App.PointerReleased(130, 140, PointerButtons::Left);
    EXPECT_EQ(log, (Log{"leaf:press 15,15", "leaf:move 115,115", "leaf:release 115,115"}));

    log.clear();
    // With the offsets back at 0, leaf lies at (10, 10) on the screen too, and the point (15, 15)
    // arrives unchanged.
    outer.SetContentOffset(0, 0);
    middle.SetContentOffset(0, 0);
    App.PointerPressed(15, 15, PointerButtons::Left);
    EXPECT_EQ(log, (Log{"leaf:press 15,15"})) << "without offsets, the host's coordinates";
}

TEST_F(InputTest, CompositionGoesToTheFocusAndUpThroughItsParents)
{
    EXPECT_FALSE(App.TextComposing("ka", 2));
    EXPECT_TRUE(TakeEvents().empty()) << "no focus, no delivery";

    At("item").Focusable = true;
    App.SetFocus(&At("item"));
    At("panel").Handles = {"compose"};
    // The preedit is a single character of three UTF-8 bytes, and the caret given is 3, the end of
    // it counted in bytes; both reach the handlers as they were passed.
    EXPECT_TRUE(App.TextComposing("\xe3\x81\x8b", 3));
    // An empty preedit is delivered like any other, which is how an object hears that nothing is
    // being composed any more.
    EXPECT_TRUE(App.TextComposing("", 0));
    EXPECT_EQ(TakeEvents(),
              (Log{"item:focus+", "item:compose[\xe3\x81\x8b]3", "panel:compose[\xe3\x81\x8b]3", "item:compose[]0",
                   "panel:compose[]0"}));
}

TEST_F(InputTest, SetFocusTakesOnlyAnObjectThatAcceptsItAndIsDrawnAndEnabled)
{
    MakeFocusable({"item", "back", "ghostChild", "outside"});
    At("outside").SetEnabled(false);
    Application other;
    Recorder stranger("stranger", Events, other, Rect(0, 0, 1, 1), 0);
    stranger.Focusable = true;

    App.SetFocus(&At("item"));
    // One object for each reason to refuse: panel does not accept the focus, stranger belongs to
    // another application, ghostChild has a hidden parent, outside is disabled. The casts give the
    // list a single element type.
    for (GraphicObject* refused :
         {static_cast<GraphicObject*>(&At("panel")), static_cast<GraphicObject*>(&stranger),
          static_cast<GraphicObject*>(&At("ghostChild")), static_cast<GraphicObject*>(&At("outside"))}) {
        App.SetFocus(refused);
        // A refused call is no call with null: item keeps the focus and, as the log below shows,
        // hears nothing.
        EXPECT_EQ(NameOf(App.Focus()), "item");
    }
    App.SetFocus(&At("back"));
    App.SetFocus(nullptr);
    EXPECT_EQ(App.Focus(), nullptr);
    EXPECT_EQ(TakeEvents(), (Log{"item:focus+", "item:focus-", "back:focus+", "back:focus-"}));
}

// Hiding sets a flag and tells nobody. The next event begins by clearing up after it: the grab is
// cancelled, the hover leaves, the focus goes, and then the event is delivered to what is there
// now.
TEST_F(InputTest, AHiddenObjectLosesHoverGrabAndFocusAtTheNextEvent)
{
    At("item").Focusable = true;
    At("panel").Handles = {"press", "move", "release"};
    App.PointerPressed(70, 20, 0);
    // The holder hides itself inside its own handler, so the move is still being delivered when
    // the change is made.
    At("panel").Hooks["move"] = [this] { At("panel").Visible = false; };
    App.PointerMoved(75, 20);
    EXPECT_EQ(NameOf(App.PointerGrab()), "panel") << "nothing changes before the next event";
    TakeEvents();

    // The grab of panel is gone by the time this release looks for a target, so it goes to back,
    // under the pointer, which refuses it.
    EXPECT_FALSE(App.PointerReleased(10, 10, 0));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(App.Focus(), nullptr);
    EXPECT_EQ(NameOf(App.Hovered()), "back");
    EXPECT_EQ(TakeEvents(),
              (Log{"panel:cancel", "item:leave", "panel:leave", "item:focus-", "back:enter", "back:release0"}));
}

// The host cancels the holds when its window loses the keyboard: the grab
// ends with a cancel, then the focus and its parents hear that the keys are
// up; the focus and the hover stay, and both steps run when one throws.
TEST_F(InputTest, CancelHoldsEndsTheGrabAndTellsTheFocusAndItsParents)
{
    At("item").Focusable = true;
    At("panel").Handles = {"press"};
    App.PointerPressed(70, 20, PointerButtons::Left);
    EXPECT_EQ(NameOf(App.PointerGrab()), "panel");
    TakeEvents();

    App.CancelHolds();
    EXPECT_EQ(TakeEvents(), (Log{"panel:cancel", "item:keycancel", "panel:keycancel"}));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(NameOf(App.Focus()), "item");
    EXPECT_EQ(NameOf(App.Hovered()), "item");
    // The host will still report the button coming up. It finds no grab and goes by position, so
    // an object must expect a release for a press it was told was cancelled.
    App.PointerReleased(70, 20, PointerButtons::Left);
    EXPECT_EQ(TakeEvents(), (Log{"item:release0", "panel:release0"})) << "as a release with no grab";

    App.PointerPressed(70, 20, PointerButtons::Left);
    // panel throws while hearing the cancel; the focus and its parents must be told about the keys
    // all the same, and the exception comes out afterwards.
    At("panel").Hooks["cancel"] = [] { throw std::runtime_error("cancel failed"); };
    TakeEvents();
    EXPECT_THROW(App.CancelHolds(), std::runtime_error);
    EXPECT_EQ(TakeEvents(), (Log{"panel:cancel", "item:keycancel", "panel:keycancel"}));
    EXPECT_EQ(App.PointerGrab(), nullptr);

    App.SetFocus(nullptr);
    TakeEvents();
    App.CancelHolds();
    EXPECT_EQ(TakeEvents(), Log{}) << "nothing held, no focus";
}

// Tab tells the parents of what it focused, innermost first; a press does
// not. A parent that destroys an ancestor, or moves the focus, ends it.
TEST_F(InputTest, TabTellsTheParentsOfTheObjectItFocusesInnermostFirst)
{
    // One level deeper than item, so that two ancestors are there to show the order in which they
    // are told.
    Make("leaf", Rect(62, 12, 70, 20), 0, "item");
    MakeFocusable({"leaf", "back"});
    App.SetFocus(&At("back"));
    TakeEvents();
    App.KeyPressed(Keys::Tab, 0);
    EXPECT_EQ(TakeEvents(),
              (Log{"back:key" + std::to_string(Keys::Tab), "back:focus-", "leaf:focus+", "item:tabin", "panel:tabin"}));
    // With two stops, either direction leads from one to the other. back has no parent, so no
    // "tabin" follows.
    EXPECT_TRUE(App.MoveFocus(true));
    EXPECT_EQ(TakeEvents(), (Log{"leaf:focus-", "back:focus+"}));

    App.PointerPressed(65, 15, PointerButtons::Left);
    const Log pressed = TakeEvents();
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "item:tabin"), 0) << "a press focuses without it";

    App.SetFocus(&At("back"));
    // The hook of item takes the focus away again. What panel would be told is then no longer
    // true, so the climb stops before it.
    At("item").Hooks["tabin"] = [this] { App.SetFocus(&At("back")); };
    TakeEvents();
    EXPECT_TRUE(App.MoveFocus(false));
    EXPECT_EQ(TakeEvents(), (Log{"back:focus-", "leaf:focus+", "item:tabin", "leaf:focus-", "back:focus+"}));

    // Destroying panel detaches item, with leaf still inside it. leaf keeps the focus it was
    // given, and there is no ancestor left to tell.
    At("item").Hooks["tabin"] = [this] { Destroy("panel"); };
    EXPECT_TRUE(App.MoveFocus(false));
    EXPECT_EQ(TakeEvents(), (Log{"back:focus-", "leaf:focus+", "item:tabin"}));
}

// The clean-up at the start of an event finishes, whatever its handlers
// throw: the first exception passes on after it.
TEST_F(InputTest, TheCleanUpAtTheStartOfAnEventFinishesWhenAHandlerThrows)
{
    At("item").Focusable = true;
    At("panel").Handles = {"press"};
    App.PointerMoved(70, 20);
    App.SetFocus(&At("item"));
    App.PointerPressed(70, 20, 0);
    // Two handlers throw in the same clean-up, one in the step for the grab and one in the step
    // for the hover, so the later steps are proved to run after each of them.
    At("panel").Hooks["cancel"] = [] { throw std::runtime_error("cancel failed"); };
    At("item").Hooks["leave"] = [] { throw std::runtime_error("leave failed"); };
    // Hidden without an event: grab, hover and focus all lie in this subtree and are all due to go
    // when the key comes.
    At("panel").Visible = false;
    TakeEvents();
    // The key is there to start the clean-up. Since that throws, the key itself is not delivered
    // and the host has to send it again if it matters.
    EXPECT_THROW(App.KeyPressed('A', 0), std::runtime_error);
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(App.Hovered(), nullptr);
    EXPECT_EQ(App.Focus(), nullptr);
    EXPECT_EQ(UnderPointer(), std::vector<std::string>{});
    EXPECT_EQ(TakeEvents(), (Log{"panel:cancel", "item:leave", "panel:leave", "item:focus-"}))
        << "the key is not delivered";
}

TEST_F(InputTest, AThrowingHandlerLeavesNoGrab)
{
    At("panel").Handles = {"press"};
    // The exception leaves from item before panel, which would handle the press, is asked. A grab
    // given early would hold the pointer with no handler behind it.
    At("item").Hooks["press"] = [] { throw std::runtime_error("press failed"); };
    EXPECT_THROW(App.PointerPressed(70, 20, 0), std::runtime_error);
    EXPECT_EQ(App.PointerGrab(), nullptr);

    At("item").Hooks.clear();
    EXPECT_TRUE(App.PointerPressed(70, 20, 0));
    // The grab ends before the handler of the last release runs, so a throw from there cannot
    // leave it behind.
    At("panel").Hooks["release"] = [] { throw std::runtime_error("release failed"); };
    EXPECT_THROW(App.PointerReleased(70, 20, 0), std::runtime_error);
    EXPECT_EQ(App.PointerGrab(), nullptr) << "the last button is up";
}

TEST_F(InputTest, HandlersSeeTheStateAsItStandsAfterEarlierHandlers)
{
    // Entering item hides it, so the move lands on what lies below.
    At("item").Hooks["enter"] = [this] { At("item").Visible = false; };
    // item is entered, then hidden by its own hook before the move is delivered. The target is
    // looked up after the enters, so panel gets the move.
    EXPECT_FALSE(App.PointerMoved(70, 20));
    EXPECT_EQ(TakeEvents(), (Log{"panel:enter", "item:enter", "panel:move"}));

    // A press handler that delivers another event and builds an object.
    At("item").Visible = true;
    At("panel").Handles = {"press"};
    At("panel").Hooks["press"] = [this] {
        // Cleared first so that the hook acts once. The nested key finds no focus and is lost, but
        // it still runs an event inside the delivery of another.
        At("panel").Hooks.clear();
        App.KeyPressed('B', 0);
        // A child added to the very object whose handler is running: the list of children may
        // change under a delivery.
        Make("late", Rect(60, 10, 80, 30), 5, "panel");
    };
    EXPECT_TRUE(App.PointerPressed(70, 20, 0));
    EXPECT_EQ(NameOf(App.PointerGrab()), "panel");
    EXPECT_EQ(NameOf(App.ObjectAt(70, 20)), "item") << "plane 5 lies below plane 1";
    App.PointerReleased(70, 20, 0);
}

// The chain is entered from the outside in, with a look at the tree before each step: once panel
// hides itself, item, deeper in, must not hear an enter.
TEST_F(InputTest, AnEnterHandlerThatHidesItsObjectEntersNothingInsideIt)
{
    At("panel").Hooks["enter"] = [this] { At("panel").Visible = false; };
    // The move goes to back, which is on top now, though back is entered only at the next event,
    // once panel has had its leave.
    App.PointerMoved(70, 20);
    EXPECT_EQ(TakeEvents(), (Log{"panel:enter", "back:move"}));
    App.PointerMoved(70, 20);
    EXPECT_EQ(TakeEvents(), (Log{"panel:leave", "back:enter", "back:move"}));
}

TEST_F(InputTest, AHoverOrFocusThatALeaveOrFocusHandlerMovesElsewhereStands)
{
    App.PointerMoved(70, 20);
    TakeEvents();
    // The leave of item moves the pointer on to outside. The clearing comes first, so that this
    // hook cannot run for a later leave.
    At("item").Hooks["leave"] = [this] {
        At("item").Hooks.clear();
        App.PointerMoved(170, 50);
    };
    // The outer move wants the hover on back, but the nested one came later and stands. The outer
    // one still delivers its move to the object at its own point.
    EXPECT_FALSE(App.PointerMoved(10, 10));
    EXPECT_EQ(TakeEvents(), (Log{"item:leave", "outside:enter", "outside:move", "panel:move", "back:move"}))
        << "back, which the nested move overtook, gets neither an enter nor a leave";
    EXPECT_EQ(NameOf(App.Hovered()), "outside");

    MakeFocusable({"back", "item", "outside"});
    App.SetFocus(&At("item"));
    // item has the focus already when the hook is set, so it runs at the loss and sends the focus
    // to outside while SetFocus is still on its way to back.
    At("item").Hooks["focus"] = [this] {
        At("item").Hooks.clear();
        App.SetFocus(&At("outside"));
    };
    // back was asked for, yet it hears neither a gain nor a loss, because the nested call overtook
    // it before its turn.
    App.SetFocus(&At("back"));
    EXPECT_EQ(TakeEvents(), (Log{"item:focus+", "item:focus-", "outside:focus+"}));
    EXPECT_EQ(NameOf(App.Focus()), "outside");

    // The object to be entered is hidden by the leave of one before.
    At("outside").Hooks["leave"] = [this] { At("back").Visible = false; };
    // Leaving outside hides back, the very object that was to be entered next; the hover ends on
    // nothing rather than on a hidden object.
    App.PointerMoved(10, 10);
    EXPECT_EQ(App.Hovered(), nullptr);
    EXPECT_EQ(TakeEvents(), (Log{"outside:leave", "panel:leave"}));
}

TEST_F(InputTest, AGrabStartedByADeliveryNestedInAHandlerStands)
{
    At("outside").Handles = {"press"};
    At("panel").Handles = {"press"};
    // Inside item's press: the press ends, and a press on outside grabs.
    At("item").Hooks["press"] = [this] {
        At("item").Hooks.clear();
        // The nested release ends the hold that the outer press had begun, and the nested press
        // begins another on outside, whose grab the outer press must not replace when it returns.
        App.PointerReleased(70, 20, 0);
        App.PointerPressed(170, 50, 0);
    };
    // False, because item refused the press and the climb stopped there: another grab now exists,
    // so panel is not asked although it would have said yes.
    EXPECT_FALSE(App.PointerPressed(70, 20, 0));
    EXPECT_EQ(TakeEvents(),
              (Log{"panel:enter", "item:enter", "item:press0", "item:release0", "item:leave", "outside:enter",
                   "outside:press0"}))
        << "panel is not offered the press";
    EXPECT_EQ(NameOf(App.PointerGrab()), "outside");
    App.PointerReleased(170, 50, 0);
    ASSERT_EQ(App.PointerGrab(), nullptr);

    // Inside the focus that a press gives: a press on outside grabs, so the
    // press goes to outside.
    At("item").Focusable = true;
    At("item").Hooks["focus"] = [this] {
        At("item").Hooks.clear();
        // This time the nested press comes from the focus step, before the outer press has been
        // offered to anybody.
        App.PointerPressed(170, 50, 0);
    };
    TakeEvents();
    // outside hears two presses, the nested one and then the outer one, which follows the new grab
    // instead of going to item at (70, 20).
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
    // item destroys its parent while handling the press. It lives on detached, and since it
    // answered true before the hook ran, it is given the grab.
    At("item").Hooks["press"] = [this] { Destroy("panel"); };
    EXPECT_TRUE(App.PointerPressed(70, 20, 0));
    EXPECT_EQ(NameOf(App.ObjectAt(70, 20)), "back");
    EXPECT_EQ(TakeEvents(), (Log{"panel:enter", "item:enter", "item:focus+", "item:press0"}));
    // Detached, item loses the grab, the hover and the focus at the next
    // event, as if it were hidden.
    EXPECT_EQ(NameOf(App.PointerGrab()), "item");
    // The first event after that treats the detached item like a hidden one: it takes the grab,
    // the hover and the focus from it, then enters back.
    App.PointerMoved(70, 20);
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(App.Focus(), nullptr);
    EXPECT_EQ(NameOf(App.Hovered()), "back");
    EXPECT_EQ(TakeEvents(), (Log{"item:cancel", "item:leave", "item:focus-", "back:enter", "back:move"}));

    // Destroyed by its own handler, which did not handle the press: its
    // parent, which would have, is not offered it.
    Make("doomed", Rect(0, 0, 10, 10), 0, "back");
    At("back").Handles = {"press"};
    // The object is gone when its handler returns. The answer it gave was false, but its parent
    // cannot be reached through it, so the press ends there.
    At("doomed").Hooks["press"] = [this] { Destroy("doomed"); };
    EXPECT_FALSE(App.PointerPressed(5, 5, 0));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(NameOf(App.Hovered()), "back");
    EXPECT_EQ(TakeEvents(), (Log{"doomed:enter", "doomed:press0"}));

    At("back").Handles.clear();
    // Here the destroyed object is the root of its tree and the hovered one, so the point and the
    // hover both end with nothing.
    At("back").Hooks["press"] = [this] { Destroy("back"); };
    EXPECT_FALSE(App.PointerPressed(10, 10, 0));
    EXPECT_EQ(App.ObjectAt(10, 10), nullptr);
    EXPECT_EQ(App.Hovered(), nullptr);
    EXPECT_EQ(TakeEvents(), (Log{"back:press0"}));
}

TEST_F(InputTest, DestroyingAnObjectClearsTheReferencesToItAndDetachedObjectsLoseThemAtTheNextEvent)
{
    At("outside").Focusable = true;
    At("outside").Handles = {"press"};
    // One press gives outside all three: the hover by position, the focus because it accepts it,
    // the grab because it handles the press.
    App.PointerPressed(170, 50, 0);
    ASSERT_EQ(NameOf(App.PointerGrab()), "outside");
    ASSERT_EQ(NameOf(App.Focus()), "outside");
    ASSERT_EQ(NameOf(App.Hovered()), "outside");
    Destroy("back");
    EXPECT_EQ(NameOf(App.PointerGrab()), "outside") << "an unrelated object changes nothing";
    // outside survives its parent but is cut off from the tree. Its three references stay until
    // the next event, because destruction of another object tells it nothing.
    Destroy("panel");
    EXPECT_EQ(At("outside").ParentObject(), nullptr);
    TakeEvents();
    // Clears the three in the usual order, cancel, leave, focus, and then finds nothing at the
    // point to take the release.
    EXPECT_FALSE(App.PointerReleased(170, 50, 0));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(App.Focus(), nullptr);
    EXPECT_EQ(App.Hovered(), nullptr);
    EXPECT_FALSE(At("outside").IsUnderPointer());
    EXPECT_EQ(TakeEvents(), (Log{"outside:cancel", "outside:leave", "outside:focus-"}));

    // Now the object itself goes. Nothing refers to it any more, and a press on its old place
    // reaches nobody.
    Destroy("outside");
    EXPECT_FALSE(App.PointerPressed(170, 50, 0));
    EXPECT_TRUE(TakeEvents().empty());
}

// Asking AcceptsFocus happens in the middle of a walk over the objects, so a handler that
// destroys, disables or reorders them there is refused with std::logic_error instead of letting
// the walk go on over a changed tree.
TEST_F(InputTest, AcceptsFocusThatChangesTheObjectsThrowsBeforeAnythingTouchesThem)
{
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;  // inside item's AcceptsFocus
        std::function<bool(Scene&)> ask;
    };
    const auto tab = [](Scene& s) { return s.App.KeyPressed(Keys::Tab, 0); };
    const auto press = [](Scene& s) { return s.App.PointerPressed(70, 20, 0); };
    const Case cases[] = {
        {"Tab, destroying itself", [](Scene& s) { s.Destroy("item"); }, tab},
        {"Tab, destroying the next candidate", [](Scene& s) { s.Destroy("outside"); }, tab},
        {"Tab, disabling an object", [](Scene& s) { s.At("back").SetEnabled(false); }, tab},
        {"Tab, changing the order", [](Scene& s) { s.App.SetTabOrder(s.At("back"), s.At("outside")); }, tab},
        {"a press, destroying itself", [](Scene& s) { s.Destroy("item"); }, press},
        {"a press, destroying its parent", [](Scene& s) { s.Destroy("panel"); }, press},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.MakeFocusable({"item", "outside"});
        scene.At("item").OnAcceptsFocus = [&scene, &c] {
            // Reset first so that the change is made once; the second Tab, further down, must meet
            // a tree at rest.
            scene.At("item").OnAcceptsFocus = nullptr;
            c.change(scene);
        };
        EXPECT_THROW(c.ask(scene), std::logic_error) << c.what;
        // Erases by key, which is harmless in the cases where item is already gone.
        scene.Objects.erase("item");
        // A stop that exists whatever the case has destroyed, so the second Tab has somewhere to
        // go.
        scene.Make("fresh", Rect(300, 300, 310, 310), 0).Focusable = true;
        EXPECT_TRUE(scene.App.KeyPressed(Keys::Tab, 0)) << c.what << ": the toolkit works on";
        EXPECT_NE(scene.App.Focus(), nullptr) << c.what;
    }
}

TEST_F(InputTest, TabPassesAnObjectThatIsNoTabStopWhichAPressAndSetFocusStillFocus)
{
    MakeFocusable({"back", "item", "outside"});
    At("item").TabStop = false;
    // In both directions the four steps alternate between two stops: forward back, outside, back,
    // outside, and from there with Shift back, outside, back, outside.
    for (const unsigned modifiers : {0U, static_cast<unsigned>(Modifiers::Shift)}) {
        Log stops;
        for (int step = 0; step < 4; ++step) {
            EXPECT_TRUE(App.KeyPressed(Keys::Tab, modifiers));
            stops.push_back(NameOf(App.Focus()));
        }
        EXPECT_EQ(std::count(stops.begin(), stops.end(), "item"), 0) << modifiers;
        EXPECT_EQ(stops[0], stops[2]) << "two stops: " << modifiers;
    }
    // item is no stop for Tab, but a press on it and a call of SetFocus both still give it the
    // focus.
    App.PointerPressed(70, 20, 0);
    EXPECT_EQ(NameOf(App.Focus()), "item");
    App.SetFocus(&At("back"));
    App.SetFocus(&At("item"));
    EXPECT_EQ(NameOf(App.Focus()), "item");
    // IsTabStop is bound by the same rule as AcceptsFocus. outside is next after item in the
    // order, so the Tab below asks it and runs the hook.
    At("outside").OnIsTabStop = [this] {
        At("outside").OnIsTabStop = nullptr;
        Destroy("back");
    };
    EXPECT_THROW(App.KeyPressed(Keys::Tab, 0), std::logic_error) << "IsTabStop must not change the objects";
}

TEST_F(InputTest, AcceptsFocusMayHideObjects)
{
    MakeFocusable({"item", "outside"});
    // Hiding sets a flag and leaves the objects and their order as they are, so it is allowed
    // here, where destroying or disabling is not.
    At("item").OnAcceptsFocus = [this] { At("outside").Visible = false; };
    EXPECT_TRUE(App.KeyPressed(Keys::Tab, 0));
    EXPECT_EQ(NameOf(App.Focus()), "item");
}

// A disabled object takes no input and no focus, and a pointer event on it
// goes no further; it is still hit, and still drawn.
TEST_F(InputTest, ADisabledObjectTakesNoInputAndSwallowsPointerEvents)
{
    MakeFocusable({"item", "panel"});
    // Every object is willing to handle everything, so a swallowed event can be told from a
    // refused one: had it gone past item, panel would have logged it.
    for (const auto& [name, object] : Objects) {
        object->Handles = {"press", "release", "move", "key"};
    }
    At("item").SetEnabled(false);
    EXPECT_FALSE(At("item").IsEnabled());
    EXPECT_TRUE(At("panel").IsEnabled());
    EXPECT_EQ(NameOf(App.ObjectAt(70, 20)), "item");

    // True although nobody hears it: the disabled object takes the event, and the host must not
    // treat it as unclaimed.
    EXPECT_TRUE(App.PointerMoved(70, 20));
    EXPECT_TRUE(App.PointerPressed(70, 20, 0));
    EXPECT_TRUE(App.PointerReleased(70, 20, 0));
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(App.Focus(), nullptr) << "neither item nor its parent takes the focus";
    EXPECT_EQ(NameOf(App.Hovered()), "panel") << "the chain ends above the disabled object";
    EXPECT_EQ(TakeEvents(), Log{"panel:enter"}) << "the events go to nobody";

    // Disabling a parent disables its subtree.
    At("item").SetEnabled(true);
    // Called with the pointer still over panel, so panel leaves the chain at this line, and the
    // press and the release that follow add nothing to the log.
    At("panel").SetEnabled(false);
    EXPECT_FALSE(At("item").IsEnabled());
    EXPECT_TRUE(App.PointerPressed(70, 20, 0));
    App.PointerReleased(70, 20, 0);
    EXPECT_EQ(TakeEvents(), Log{"panel:leave"});

    At("panel").SetEnabled(true);
    App.PointerMoved(70, 20);
    // The hover comes back with the next move, from the outside in. item handles the move, so
    // panel is not offered it.
    EXPECT_EQ(TakeEvents(), (Log{"panel:enter", "item:enter", "item:move"}));
}

TEST_F(InputTest, DisablingAnObjectTakesTheGrabTheHoverAndTheFocusFromItsSubtreeAtOnce)
{
    At("item").Focusable = true;
    At("item").Handles = {"press"};
    App.PointerPressed(70, 20, 0);
    ASSERT_EQ(NameOf(App.PointerGrab()), "item");
    TakeEvents();
    // The call names the parent, while the grab and the focus are held by item, inside it. The
    // order is the one of the clean-up: cancel, leaves from the inside out, focus.
    At("panel").SetEnabled(false);
    EXPECT_EQ(App.PointerGrab(), nullptr);
    EXPECT_EQ(App.Focus(), nullptr);
    EXPECT_EQ(App.Hovered(), nullptr);
    EXPECT_EQ(TakeEvents(), (Log{"item:cancel", "item:leave", "panel:leave", "item:focus-"}));
    EXPECT_TRUE(App.PointerReleased(70, 20, 0)) << "the disabled panel swallows the release";
    EXPECT_FALSE(App.KeyPressed('A', 0));
    EXPECT_TRUE(TakeEvents().empty());

    // Disabled, then drawn: a pass does not skip it.
    TakeTrace();
    App.Wait();
    EXPECT_NE(TakeTrace().find("Calling"), std::string::npos);
}

// A deep chain: delivery, Tab and the hover walk one step per level and
// recurse nowhere.
TEST(DeepTreeTest, AChainOf200000LevelsTakesInputAndTab)
{
    // Building the chain and walking it this often takes longer than an ordinary test, so it asks
    // for a bound of 60 seconds.
    AllowSeconds(60);
    // Turns the trace off for the lifetime of the object. It is declared first and so destroyed
    // last: the destruction of the whole chain is silent too, and the output returns to std::cout
    // even if the test ends early.
    struct Silence {
        Silence() { SetTraceOutput(nullptr); }
        ~Silence() { SetTraceOutput(&std::cout); }
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;
    } const silence;
    Log events;
    Application app;
    std::vector<std::unique_ptr<Recorder>> chain;
    constexpr std::size_t depth = 200000;
    chain.reserve(depth);
    chain.push_back(std::make_unique<Recorder>("root", events, app, Rect(0, 0, 10, 10), 0));
    for (std::size_t level = 1; level < depth; ++level) {
        // Each new object gets the last one as its parent, which makes a single line of 200000
        // levels. All have the same area, so a point in it hits the deepest.
        chain.push_back(std::make_unique<Recorder>("level", events, Rect(0, 0, 10, 10), 0, *chain.back()));
    }
    Recorder& deepest = *chain.back();
    deepest.Focusable = true;
    // Only the root handles anything, so a press or a key has to climb through every level before
    // it is taken.
    chain.front()->Handles = {"key", "press"};

    EXPECT_FALSE(app.PointerMoved(5, 5));
    EXPECT_EQ(app.Hovered(), &deepest);
    EXPECT_TRUE(chain.front()->IsUnderPointer());
    // The root has a name of its own and is not in this count: 200000 levels give 199999 entries
    // of "level:enter".
    EXPECT_EQ(std::count(events.begin(), events.end(), "level:enter"), static_cast<long>(depth - 1));
    EXPECT_TRUE(app.PointerPressed(5, 5, PointerButtons::Left));
    EXPECT_EQ(app.PointerGrab(), chain.front().get());
    EXPECT_EQ(app.Focus(), &deepest);
    app.PointerReleased(5, 5, PointerButtons::Left);
    events.clear();
    // Outside the common area. All levels leave, from the deepest to the root, and no move is
    // logged since nothing lies at the point.
    EXPECT_FALSE(app.PointerMoved(50, 50));
    EXPECT_EQ(events.size(), depth) << "every level leaves";
    EXPECT_EQ(events.front(), "level:leave");
    EXPECT_EQ(events.back(), "root:leave");
    app.SetFocus(nullptr);

    // With no focus there is nobody to offer the Tab to, so the search starts from the first
    // object and passes every level up to the one that accepts.
    EXPECT_TRUE(app.KeyPressed(Keys::Tab, 0));
    EXPECT_EQ(app.Focus(), &deepest);
    events.clear();
    EXPECT_TRUE(app.KeyPressed('A', 0));
    EXPECT_EQ(events.size(), depth) << "every level is offered the key";
    EXPECT_TRUE(app.KeyPressed(Keys::Tab, Modifiers::Shift));
    EXPECT_EQ(app.Focus(), &deepest);

    // Disabled in the middle, the chain loses its lower half, and with it the focus on the
    // deepest; no other object accepts the focus, so the Tab below finds nothing.
    chain[depth / 2]->SetEnabled(false);
    EXPECT_EQ(app.Focus(), nullptr);
    EXPECT_FALSE(app.KeyPressed(Keys::Tab, 0));
    chain[depth / 2]->SetEnabled(true);
    // From here every level accepts the focus, so each one has to be rejected for being hidden,
    // not for refusing. That is the costly case if visibility is worked out by climbing to the
    // root each time.
    for (const auto& level : chain) {
        level->Focusable = true;
    }
    chain.front()->Visible = false;
    EXPECT_FALSE(app.KeyPressed(Keys::Tab, 0)) << "every level focusable, none shown";
    chain.front()->Visible = true;
    // Hides everything below the root with one flag, so a backward search has to pass 199999
    // levels before it reaches the one that shows.
    chain[1]->Visible = false;
    EXPECT_TRUE(app.KeyPressed(Keys::Tab, Modifiers::Shift));
    EXPECT_EQ(app.Focus(), chain.front().get()) << "backwards from the deepest, past every hidden level";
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
            // Everybody handles presses, which a row that wants a grab needs. The handlers of the
            // wheel come on top, by row.
            object->Handles = {"press"};
        }
        for (const std::string& name : c.handlers) {
            At(name).Handles.emplace_back("scroll");
        }
        App.PointerMoved(145, 50);
        if (c.grab) {
            // (100, 50) lies in panel alone: back ends just before x 100 and outside begins at
            // 140. So panel gets the grab, and the move below takes the pointer over back without
            // ending it.
            App.PointerPressed(100, 50, PointerButtons::Left);
            App.PointerMoved(10, 10);
        }
        TakeEvents();
        EXPECT_EQ(App.PointerScrolled(0, 2), c.handled) << c.what;
        Log offered = TakeEvents();
        EXPECT_EQ(offered, c.offered) << c.what;
        // Ends the grab of the row that took one; in the other rows it is an ordinary release on
        // back, and the next round drops its entries.
        App.PointerReleased(10, 10, PointerButtons::Left);
    }
    // Over nothing and with no grab there is no target, so the wheel is reported as unhandled.
    App.PointerMoved(500, 500);
    TakeEvents();
    EXPECT_FALSE(App.PointerScrolled(1, 1)) << "over nothing";
    EXPECT_EQ(TakeEvents(), Log{});
}

TEST_F(InputTest, AWheelHandlerMayDestroyItsObject)
{
    // The object is destroyed inside its own handler and had refused the event, so the climb ends
    // there and panel is not offered the wheel.
    At("outside").Hooks["scroll"] = [this] { Destroy("outside"); };
    App.PointerMoved(145, 50);
    TakeEvents();
    EXPECT_FALSE(App.PointerScrolled(0, -1));
    EXPECT_EQ(TakeEvents(), Log{"outside:scroll-1"}) << "the propagation ends with its object";
    EXPECT_EQ(NameOf(App.Hovered()), "panel") << "the rest of the hover chain stays";
}

// A button on the scene, with its signals logged.
class ButtonScene : public Scene {
public:
    // Connects a callback to each signal, which puts the bare name of the signal into the log of
    // the scene.
    ButtonScene()
    {
        for (const char* signal : {"Pressed", "Released", "Clicked"}) {
            // A signal that came with a non-null argument would be logged with an "@" after it, so
            // the expected lists, which have none, also check that the argument is null.
            Ok.Connect(signal, [this, signal](void* event) {
                Events.push_back(std::string(signal) + (event == nullptr ? "" : "@"));
            });
        }
    }

    std::string NameOf(const GraphicObject* object) const override
    {
        // The button is not in the map of recorders, so the base would call it "unknown".
        return object == &Ok ? "ok" : Scene::NameOf(object);
    }
    // The signals logged since the last call, without the other events.
    Log TakeSignals()
    {
        // Recorder entries have the form "name:what" and signals have no colon, which is how the
        // two are told apart. The rest of the log is dropped, not put back.
        Log signals;
        for (const std::string& event : TakeEvents()) {
            if (event.find(':') == std::string::npos) {
                signals.push_back(event);
            }
        }
        return signals;
    }

    // Built after the base class, when panel already exists, and destroyed before it. The area
    // covers neither item nor outside, so a point in it reaches the button.
    Button Ok{Rect(60, 40, 100, 60), 2, At("panel")};
};

class ButtonInputTest : public TraceTest, public ButtonScene {};

TEST_F(ButtonInputTest, ASignalSequenceForEachWayOfUsingIt)
{
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> moves;  // while the left button is held
        float releaseX;
        Log signals;
    };
    // A click needs the release inside the area. At x = 100, the excluded right edge, there is a
    // "Released" and no "Clicked"; there the pointer is still on panel, so unlike in the drag out
    // nobody leaves.
    const Case cases[] = {
        {"click", {}, 70, {"Pressed", "Released", "Clicked"}},
        {"drag out", {{10, 10}}, 10, {"Pressed", "Released", "panel:leave", "back:enter"}},
        {"drag out and back", {{10, 10}, {90, 50}}, 90, {"Pressed", "Released", "Clicked"}},
        {"release on the edge", {}, 100, {"Pressed", "Released"}},
    };
    for (const Case& c : cases) {
        // Puts the hover on the button before the press, so that the enter of panel is not among
        // the signals compared.
        App.PointerMoved(70, 50);
        TakeEvents();
        EXPECT_TRUE(App.PointerPressed(70, 50, PointerButtons::Left));
        EXPECT_TRUE(Ok.IsDown());
        for (const auto& [x, y] : c.moves) {
            App.PointerMoved(x, y);
            // While held, the button is shown down only with the pointer inside it. Leaving and
            // coming back changes that without another signal, as the row with both moves shows.
            EXPECT_EQ(Ok.IsDown(), Implementation::Contains(Ok.Area(), x, y)) << c.what;
            EXPECT_TRUE(Ok.IsHovered()) << c.what << ": the hover stays while the pointer is grabbed";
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
        // A second set of callbacks beside those of the scene, which were connected by plain
        // strings; the two logs must come out equal.
        Ok.Connect(signal, [&viaConstants, signal](void*) { viaConstants.push_back(signal); });
    }
    App.PointerMoved(70, 50);
    TakeEvents();
    App.PointerPressed(70, 50, PointerButtons::Left);
    App.PointerReleased(70, 50, PointerButtons::Left);
    EXPECT_EQ(viaConstants, (Log{"Pressed", "Released", "Clicked"}));
    EXPECT_EQ(TakeEvents(), viaConstants);
}

// A callback of no argument, the form a lambda takes most often, is called
// at each click as the others are.
TEST_F(ButtonInputTest, ACallbackOfNoArgumentIsCalledForItsSignal)
{
    int clicks = 0;
    // The id counts per signal: the scene connected one callback to "Clicked" already, which has
    // 0, so this one gets 1.
    const unsigned id = Ok.Connect(Button::Clicked, [&clicks] { ++clicks; });
    App.PointerMoved(70, 50);
    App.PointerPressed(70, 50, PointerButtons::Left);
    App.PointerReleased(70, 50, PointerButtons::Left);
    // The second click comes from code, without the pointer, and calls the same callback.
    Ok.Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(id, 1u) << "after the scene's own callback";
    Ok.Disconnect(Button::Clicked, id);
    Ok.Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonInputTest, OtherPointerButtonsGoToTheParent)
{
    At("panel").Handles = {"press"};
    // The button refuses the right button, so the press climbs to panel, which takes the grab; the
    // release then goes to panel and not to the object under the pointer.
    App.PointerPressed(70, 50, PointerButtons::Right);
    EXPECT_FALSE(Ok.IsDown());
    EXPECT_EQ(NameOf(App.PointerGrab()), "panel");
    App.PointerReleased(70, 50, PointerButtons::Right);
    EXPECT_EQ(TakeEvents(), (Log{"panel:enter", "panel:press1", "panel:release1"}));
}

TEST_F(ButtonInputTest, HoverFollowsTheChain)
{
    App.PointerMoved(70, 50);
    EXPECT_TRUE(Ok.IsHovered());
    EXPECT_TRUE(At("panel").IsUnderPointer());
    App.PointerMoved(70, 20);
    EXPECT_FALSE(Ok.IsHovered());
}

// Space presses and clicks on its release; Enter, keypad Enter and Click()
// press, release and click at once; key repeats do nothing.
TEST_F(ButtonInputTest, KeysPressAndClickTheFocusedButton)
{
    App.SetFocus(&Ok);
    ASSERT_TRUE(Ok.HasFocus());
    struct Step {
        const char* what;
        std::function<bool(Application&)> act;
        bool handled;
        Log signals;
        bool down;
    };
    // The rows run on one button and hand its state on: the repeat and the Enter come while Space
    // is still down and must give no signal, and the second "Space up" finds no hold, so it is
    // refused and climbs to panel.
    const Step steps[] = {
        {"Space down", [](Application& a) { return a.KeyPressed(Keys::Space, 0); }, true, {"Pressed"}, true},
        {"Space repeats", [](Application& a) { return a.KeyPressed(Keys::Space, 0, true); }, true, {}, true},
        {"Enter while Space holds", [](Application& a) { return a.KeyPressed(Keys::Enter, 0); }, true, {}, true},
        {"Space up",
         [](Application& a) { return a.KeyReleased(Keys::Space, 0); },
         true,
         {"Released", "Clicked"},
         false},
        {"Space up again",
         [](Application& a) { return a.KeyReleased(Keys::Space, 0); },
         false,
         {"panel:keyup32"},
         false},
        {"Enter",
         [](Application& a) { return a.KeyPressed(Keys::Enter, 0); },
         true,
         {"Pressed", "Released", "Clicked"},
         false},
        {"Enter repeats", [](Application& a) { return a.KeyPressed(Keys::Enter, 0, true); }, true, {}, false},
        {"keypad Enter",
         [](Application& a) { return a.KeyPressed(Keys::KeypadEnter, 0); },
         true,
         {"Pressed", "Released", "Clicked"},
         false},
        {"a repeat that comes first",
         [](Application& a) { return a.KeyPressed(Keys::Space, 0, true); },
         true,
         {},
         false},
        {"Escape on a button not held",
         [](Application& a) { return a.KeyPressed(Keys::Escape, 0); },
         false,
         {"panel:key256"},
         false},
        {"another key", [](Application& a) { return a.KeyPressed('A', 0); }, false, {"panel:key65"}, false},
    };
    TakeEvents();
    for (const Step& step : steps) {
        EXPECT_EQ(step.act(App), step.handled) << step.what;
        EXPECT_EQ(TakeEvents(), step.signals) << step.what;
        EXPECT_EQ(Ok.IsDown(), step.down) << step.what;
    }
    Ok.Click();
    EXPECT_EQ(TakeEvents(), (Log{"Pressed", "Released", "Clicked"}));
}

TEST_F(ButtonInputTest, ClickOnAHeldButtonOnlyClicksAndOnADisabledOneDoesNothing)
{
    App.PointerPressed(70, 50, PointerButtons::Left);
    TakeEvents();
    // The button is already held by the pointer, so Click adds neither a second "Pressed" nor an
    // early "Released"; the hold goes on and ends with the real release.
    Ok.Click();
    EXPECT_EQ(TakeEvents(), Log{"Clicked"});
    EXPECT_TRUE(Ok.IsDown());
    App.PointerReleased(70, 50, PointerButtons::Left);
    TakeEvents();
    Ok.SetEnabled(false);
    Ok.Click();
    EXPECT_TRUE(TakeEvents().empty());
}

// One hold gives one "Pressed" and then one "Released", whatever ends it;
// "Clicked" only when it ends by a release inside the button.
TEST(ButtonHoldTest, PressedAndReleasedStayBalanced)
{
    // The two ways to start a hold, by pointer and by Space. Space needs the focus first, whereas
    // the press finds the button by position.
    const auto pointer = [](ButtonScene& s) { s.App.PointerPressed(70, 50, PointerButtons::Left); };
    const auto space = [](ButtonScene& s) {
        s.App.SetFocus(&s.Ok);
        s.App.KeyPressed(Keys::Space, 0);
    };
    // A move that goes nowhere: hiding the button or destroying its parent takes effect at the
    // next event, and this is that event.
    const auto nextEvent = [](ButtonScene& s) { s.App.PointerMoved(70, 50); };
    struct Case {
        const char* what;
        std::function<void(ButtonScene&)> hold;
        std::function<void(ButtonScene&)> interrupt;
        Log signals;  // after the hold, the interruption and the releases of both
    };
    const Case cases[] = {
        {"pointer: nothing in between", pointer, [](ButtonScene&) {}, {"Pressed", "Released", "Clicked"}},
        {"pointer: hidden",
         [&](ButtonScene& s) {
             pointer(s);
             s.Ok.Visible = false;
         },
         nextEvent,
         {"Pressed", "Released"}},
        {"pointer: disabled", pointer, [](ButtonScene& s) { s.Ok.SetEnabled(false); }, {"Pressed", "Released"}},
        {"pointer: its parent disabled",
         pointer,
         [](ButtonScene& s) { s.At("panel").SetEnabled(false); },
         {"Pressed", "Released"}},
        {"pointer: its parent destroyed",
         [&](ButtonScene& s) {
             pointer(s);
             s.Destroy("panel");
         },
         nextEvent,
         {"Pressed", "Released"}},
        {"pointer: Escape",
         pointer,
         [](ButtonScene& s) { s.App.KeyPressed(Keys::Escape, 0); },
         {"Pressed", "Released"}},
        {"pointer: CancelHolds", pointer, [](ButtonScene& s) { s.App.CancelHolds(); }, {"Pressed", "Released"}},
        {"pointer: a second left press",
         pointer,
         [](ButtonScene& s) { s.App.PointerPressed(70, 50, PointerButtons::Left); },
         {"Pressed", "Released", "Clicked"}},
        {"pointer: the focus moves away",
         pointer,
         [](ButtonScene& s) {
             s.At("back").Focusable = true;
             s.App.SetFocus(&s.At("back"));
         },
         {"Pressed", "Released", "Clicked"}},
        {"pointer: Space in between",
         pointer,
         [](ButtonScene& s) {
             // Space and the pointer together make one hold, not two: the Space and its release in
             // the middle add no signal, and the click comes with the pointer's release.
             s.App.KeyPressed(Keys::Space, 0);
             s.App.KeyReleased(Keys::Space, 0);
         },
         {"Pressed", "Released", "Clicked"}},
        {"Space: nothing in between", space, [](ButtonScene&) {}, {"Pressed", "Released", "Clicked"}},
        {"Space: hidden",
         [&](ButtonScene& s) {
             space(s);
             s.Ok.Visible = false;
         },
         nextEvent,
         {"Pressed", "Released"}},
        {"Space: disabled", space, [](ButtonScene& s) { s.Ok.SetEnabled(false); }, {"Pressed", "Released"}},
        {"Space: the focus moves away",
         space,
         [](ButtonScene& s) {
             s.At("back").Focusable = true;
             s.App.SetFocus(&s.At("back"));
         },
         {"Pressed", "Released"}},
        {"Space: its parent destroyed",
         [&](ButtonScene& s) {
             space(s);
             s.Destroy("panel");
         },
         nextEvent,
         {"Pressed", "Released"}},
        {"Space: Escape", space, [](ButtonScene& s) { s.App.KeyPressed(Keys::Escape, 0); }, {"Pressed", "Released"}},
        {"Space: CancelHolds", space, [](ButtonScene& s) { s.App.CancelHolds(); }, {"Pressed", "Released"}},
        {"Space: held through a focused child, CancelHolds",
         [](ButtonScene& s) {
             // The child has the focus and refuses Space, which climbs to the button and holds it.
             // CancelHolds therefore has to tell the parents of the focus too, or the button would
             // stay down.
             auto made = std::make_unique<Recorder>("child", s.Events, Rect(62, 42, 70, 50), 0, s.Ok);
             Recorder& child = *(s.Objects["child"] = std::move(made));
             child.Focusable = true;
             s.App.SetFocus(&child);
             s.App.KeyPressed(Keys::Space, 0);
         },
         [](ButtonScene& s) { s.App.CancelHolds(); },
         {"Pressed", "Released"}},
        {"Space: a pointer press in between",
         space,
         [](ButtonScene& s) {
             s.App.PointerPressed(70, 50, PointerButtons::Left);
             s.App.PointerReleased(70, 50, PointerButtons::Left);
         },
         {"Pressed", "Released", "Clicked"}},
    };
    for (const Case& c : cases) {
        ButtonScene scene;
        scene.App.PointerMoved(70, 50);
        c.hold(scene);
        c.interrupt(scene);
        // Both releases are sent whatever started the hold. The one that matches ends a hold still
        // open; the other, and both after an interruption, must give no further signal.
        scene.App.PointerReleased(70, 50, PointerButtons::Left);
        scene.App.KeyReleased(Keys::Space, 0);
        EXPECT_EQ(scene.TakeSignals(), c.signals) << c.what;
        EXPECT_FALSE(scene.Ok.IsDown()) << c.what;
        EXPECT_EQ(scene.App.PointerGrab(), nullptr) << c.what;
    }
}

// Other pointer buttons held with the left one keep the grab; the button is
// down until the left one is released.
TEST_F(ButtonInputTest, TheLeftButtonAloneHoldsTheButtonWhileOthersKeepTheGrab)
{
    // Two buttons are pressed and one is released. The grab waits for both, while the state of the
    // button depends on the left one alone.
    struct Case {
        unsigned releasedFirst;
        bool downAfter;
        Log signals;
    };
    const Case cases[] = {
        {PointerButtons::Right, true, {"Pressed"}},
        {PointerButtons::Left, false, {"Pressed", "Released", "Clicked"}},
    };
    for (const Case& c : cases) {
        App.PointerPressed(70, 50, PointerButtons::Left);
        App.PointerPressed(70, 50, PointerButtons::Right);
        App.PointerReleased(70, 50, c.releasedFirst);
        EXPECT_EQ(App.PointerGrab(), &Ok) << c.releasedFirst;
        EXPECT_EQ(Ok.IsDown(), c.downAfter) << c.releasedFirst;
        EXPECT_EQ(TakeSignals(), c.signals) << c.releasedFirst;
        // The sum of the two numbers less the one already released is the other one, so this
        // releases whichever is still down.
        App.PointerReleased(70, 50, PointerButtons::Left + PointerButtons::Right - c.releasedFirst);
        EXPECT_EQ(App.PointerGrab(), nullptr);
        TakeEvents();
    }
}

TEST_F(ButtonInputTest, APressedCallbackThatThrowsEndsTheHoldWithReleased)
{
    bool fail = true;
    // Connected after the callback of the scene, so "Pressed" is already in the log when this one
    // throws.
    Ok.Connect("Pressed", [&fail](void*) {
        if (fail) {
            throw std::runtime_error("pressed failed");
        }
    });
    EXPECT_THROW(App.PointerPressed(70, 50, PointerButtons::Left), std::runtime_error);
    // The hold had begun, so it is closed with "Released" although the exception is on its way out
    // to the caller; nothing was clicked.
    EXPECT_EQ(TakeSignals(), (Log{"Pressed", "Released"}));
    EXPECT_FALSE(Ok.IsDown());
    EXPECT_EQ(App.PointerGrab(), nullptr);
    App.PointerReleased(70, 50, PointerButtons::Left);
    App.SetFocus(&Ok);
    // The same for the other two ways in: the key and the call from code each give one balanced
    // pair, and the key release that follows finds no hold to end.
    EXPECT_THROW(App.KeyPressed(Keys::Space, 0), std::runtime_error);
    EXPECT_THROW(Ok.Click(), std::runtime_error);
    App.KeyReleased(Keys::Space, 0);
    EXPECT_EQ(TakeSignals(), (Log{"Pressed", "Released", "Pressed", "Released"}));
    fail = false;
    Ok.Click();
    EXPECT_EQ(TakeSignals(), (Log{"Pressed", "Released", "Clicked"}));
}

// A disabled button takes no press and no focus, swallows the press (the
// panel behind it gets nothing), shows as disabled and is still drawn.
TEST_F(ButtonInputTest, ADisabledButtonIgnoresEverything)
{
    // panel would take all of this, so an empty log for it shows that the disabled button
    // swallowed the events and did not pass them on.
    At("panel").Handles = {"press", "release", "key"};
    At("panel").Focusable = true;
    Ok.SetEnabled(false);
    EXPECT_TRUE(App.PointerPressed(70, 50, PointerButtons::Left));
    App.PointerReleased(70, 50, PointerButtons::Left);
    App.KeyPressed(Keys::Tab, 0);
    EXPECT_EQ(NameOf(App.Focus()), "panel") << "Tab skips the button";
    // Refused because the button is disabled; panel keeps the focus that Tab gave it and hears no
    // loss.
    App.SetFocus(&Ok);
    EXPECT_FALSE(Ok.HasFocus());
    EXPECT_FALSE(Ok.IsHovered());
    EXPECT_FALSE(Ok.IsDown());
    EXPECT_FALSE(Ok.IsEnabled());
    EXPECT_EQ(TakeEvents(), (Log{"panel:enter", "panel:focus+"}));
    TakeTrace();
    App.Wait();
    EXPECT_NE(TakeTrace().find("Derived Draw Called"), std::string::npos);
}

TEST_F(ButtonInputTest, ACallbackThatDisconnectsItselfRunsOnce)
{
    int calls = 0;
    // Declared before the callback and captured by reference: the id is known only once Connect
    // has returned, and the callback reads it later, when it runs.
    unsigned id = 0;
    id = Ok.Connect("Clicked", [&](void*) {
        ++calls;
        // Removes the callback while the signal is being emitted, so the emit has to cope with a
        // list that changes under it.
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

    // Empty by default; when set, it may destroy the button from inside HandleClick.
    std::function<void()> Hook;

protected:
    void HandleClick() override
    {
        // Logged before the hook runs, since afterwards the button and its reference to the log
        // may be gone.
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
    // Below the button of the scene in the same panel, and held by a pointer of the test so that a
    // hook can destroy it.
    auto hooked = std::make_unique<HookedButton>(Rect(60, 70, 100, 90), At("panel"), Events);
    hooked->Connect("Clicked", [this](void*) { Events.push_back("Clicked"); });
    App.PointerMoved(70, 80);
    TakeEvents();
    App.PointerPressed(70, 80, PointerButtons::Left);
    App.PointerReleased(70, 80, PointerButtons::Left);
    // Needs no SetFocus: the press above gave the button the focus.
    App.KeyPressed(Keys::Space, 0);
    App.KeyReleased(Keys::Space, 0);
    hooked->Click();
    EXPECT_EQ(TakeEvents(), (Log{"HandleClick", "Clicked", "HandleClick", "Clicked", "HandleClick", "Clicked"}));

    // The button goes while its own click is under way. "Clicked", which would come after the
    // hook, must then not be emitted, as the log below shows.
    hooked->Hook = [&hooked] { hooked.reset(); };
    App.KeyPressed(Keys::Enter, 0);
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
    // The three rows destroy the button, both, or the panel alone. In the last the button
    // survives, so its second callback still runs and the count is 2 instead of 1.
    for (const Case c : {Case{true, false, 1}, Case{true, true, 1}, Case{false, true, 2}}) {
        Application app;
        auto panel = std::make_unique<Button>(app, Rect(0, 0, 100, 100), 0);
        auto close = std::make_unique<Button>(Rect(10, 10, 20, 20), 0, *panel);
        int clicks = 0;
        // The button and the panel are captured by reference, because the callback has to reset
        // the pointers of the test and not copies of them.
        close->Connect("Clicked", [&clicks, &close, &panel, c](void*) {
            ++clicks;
            // A copy of the case: this closure may go with the button.
            const Case doomed = c;
            // Fetched into a local before the button is reset: the captures live in the closure,
            // and the closure may go with the button.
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
        // The release was handled by a button that may no longer exist, and it still counts as
        // handled.
        EXPECT_TRUE(app.PointerReleased(15, 15, PointerButtons::Left));
        EXPECT_EQ(clicks, c.clicks) << "the emit ends with its registry";
        if (close != nullptr) {
            EXPECT_EQ(close->ParentObject(), nullptr) << "detached from its destroyed panel";
            EXPECT_FALSE(close->IsDown());
        }
        // The next event clears the references that a detached button still had; for a destroyed
        // one there must be nothing left to clear.
        app.PointerMoved(15, 15);
        EXPECT_EQ(app.PointerGrab(), nullptr);
        EXPECT_EQ(app.Focus(), nullptr);
        // The point lies in the panel too, so where the panel lives the hover falls to it, and
        // where it does not, to nothing.
        EXPECT_EQ(app.Hovered(), c.panel ? nullptr : panel.get());
        if (close != nullptr) {
            EXPECT_FALSE(close->IsHovered()) << "a detached button is no longer hovered";
        }
        // A pass over what is left, to show that drawing does not meet an object that is gone
        // either.
        app.Wait();
    }
}

// Over the fixture's pixels, the object that ObjectAt names for a pixel is
// the one whose colour a pass drew there.
TEST_F(InputTest, ObjectAtNamesTheObjectWhoseColourIsDrawnAtEachPixel)
{
    // As large as the visible part of the scene, 200 by 100, so that one pixel is one unit and
    // every edge of an area is on it.
    OffscreenContext gl(200, 100);
    std::map<int, std::string> colours;
    // Starts at 1, since 0 is the black of a pixel that no object painted. The map goes by name,
    // so back gets 1, ghost 2, ghostChild 3, item 4, outside 5 and panel 6.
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
            // Four bytes for each pixel, of which the first is the red one: the pixel (3, 1)
            // begins at (1 * 200 + 3) * 4 = 812. The rows have to run from the top, as y does for
            // ObjectAt.
            const int drawn = rows[(static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)) * 4];
            // A shade that belongs to no object yields an empty name here, which equals no answer
            // of NameOf and so counts as a mismatch.
            const std::string expected = drawn == 0 ? "none" : colours[drawn];
            // Asks at the centre of the pixel, half a unit from its corner, where the rules for
            // edges cannot decide the answer.
            const std::string hit = NameOf(App.ObjectAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // The counter goes up for mismatches alone, thanks to the order of the two conditions,
            // and the first five are reported in detail; the full number is checked at the end.
            if (hit != expected && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): drawn " << expected << ", hit " << hit;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace mox::GUI::Testing
