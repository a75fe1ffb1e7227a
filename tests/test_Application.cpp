/*
 * Runs an application through whole drawing passes and checks what a host can see of them: the
 * trace text, the draw order, the quit flag and whether another pass is needed. Tests that compare
 * traces first take what construction wrote, so that only the passes are left to compare. Other
 * tests replace what a host may supply, such as the clipboard and the clock, and check who owns it
 * and what applies without it. The redraw table builds a fresh scene for every change, since the
 * flag it reads is cleared only by a pass. The last part looks at the running pass from inside
 * Draw, where objects hand shared state on to one another.
 */
#include "support/OffscreenContext.h"
#include "support/Probe.h"
#include "support/TraceCapture.h"

#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/DrawingPass.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

class ApplicationTest : public TraceTest {
protected:
    // As a fixture member the context exists before a test's body, and before the members of
    // derived fixtures, and goes after them. Applications in either place therefore have it for
    // their whole life.
    OffscreenContext Gl{16, 16};
};

// The trace expected of one pass over a single Button. It is built from typeid because the text of
// a type's name depends on the compiler.
const std::string& ButtonPass()
{
    static const std::string pass =
        Line("\nObjectTypeForEach=", typeid(Button)) + Line("\nCalling ", typeid(Button)) + "\nDerived Draw Called";
    return pass;
}

// An application with one button, its construction trace already taken.
class OneButtonTest : public ApplicationTest {
protected:
    // The fixture's members are constructed before SetUp runs, so taking the trace here drops what
    // building the button wrote and each test starts from an empty one.
    void SetUp() override
    {
        ApplicationTest::SetUp();
        TakeTrace();
    }

    // App must stay above the button, whose constructor needs it; it is then also destroyed after
    // the button.
    Application App;
    Button OnlyButton{App, Rect(0, 0, 1, 1), 0};
};

TEST_F(ApplicationTest, NewApplicationWritesNothingAndStartsBothTimerSpacesAtZero)
{
    Application app;
    app.Wait();
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_EQ(app.AddOnceTimer([] {}, 1), 0u);
    // One numbering shared by both kinds of timer would give 1 here.
    EXPECT_EQ(app.AddRecursiveTimer([] {}, 1, 1), 0u);
}

TEST_F(OneButtonTest, EveryWaitRunsExactlyOnePass)
{
    App.Wait();
    EXPECT_EQ(TakeTrace(), ButtonPass());
    App.Wait();
    App.Wait();
    EXPECT_EQ(TakeTrace(), ButtonPass() + ButtonPass());
}

TEST_F(OneButtonTest, ExitDoesNotStopTheNextWaitFromRunningItsPass)
{
    App.Exit();
    // Wait clears the flag that Exit set before it draws, so an Exit made earlier is forgotten.
    App.Wait();
    EXPECT_EQ(TakeTrace(), ButtonPass());
}

TEST_F(ApplicationTest, ExitFromADrawStandsAfterWait)
{
    Application app;
    Probe exits(app, Rect(0, 0, 1, 1), 0);
    // Here Exit comes from within the pass, after the flag was cleared, so it is still set when
    // Wait returns.
    exits.OnDraw = [&app] { app.Exit(); };
    app.Wait();
    EXPECT_TRUE(app.QuitRequested()) << "Wait clears the flag before its pass, not after";
    EXPECT_EQ(exits.Draws, 1);
}

TEST_F(OneButtonTest, DrawGUIAndDrawGUIAndActualiseRunTheSamePassAsWait)
{
    App.DrawGUI();
    App.DrawGUIAndActualise();
    EXPECT_EQ(TakeTrace(), ButtonPass() + ButtonPass());
}

TEST_F(ApplicationTest, HigherPlanesAreDrawnFirstAndTheNewestFirstOnEqualPlanes)
{
    Application app;
    Probe low(app, Rect(0, 0, 1, 1), 0);
    Probe high(app, Rect(0, 0, 1, 1), 1);
    Probe newerLow(app, Rect(0, 0, 1, 1), 0);
    // Planes are compared over the full unsigned range. Taken as int, UINT_MAX would be -1 and
    // fall below plane 0 instead of being drawn first.
    Probe top(app, Rect(0, 0, 1, 1), UINT_MAX);
    Probe belowTop(app, Rect(0, 0, 1, 1), UINT_MAX - 1);
    std::string order;
    low.OnDraw = [&] { order += "low "; };
    high.OnDraw = [&] { order += "high "; };
    newerLow.OnDraw = [&] { order += "newerLow "; };
    top.OnDraw = [&] { order += "top "; };
    belowTop.OnDraw = [&] { order += "belowTop "; };
    app.Wait();
    // low and newerLow share plane 0, and the one made later is drawn first. The object drawn
    // last, and so on top, is the oldest on the lowest plane.
    EXPECT_EQ(order, "top belowTop high newerLow low ");
}

TEST_F(ApplicationTest, DestroyingTheApplicationWritesNothingAndLeavesItsObjectsAlone)
{
    auto app = std::make_unique<Application>();
    Probe probe(*app, Rect(0, 0, 1, 1), 0);
    TakeTrace();
    // The probe outlives its application, so its own destructor later runs with no application
    // left.
    app.reset();
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_TRUE(probe.Visible);
    EXPECT_EQ(probe.Draws, 0);
}

// A host clipboard that logs its calls and tells when it is destroyed.
class HostClipboard : public Clipboard {
public:
    // The log is held by reference and written even by the destructor, so it must outlive the
    // application that owns the clipboard.
    explicit HostClipboard(std::vector<std::string>& log) : Log(log) {}
    ~HostClipboard() override { Log.emplace_back("destroyed"); }
    std::string Text() override
    {
        Log.emplace_back("read");
        return Held;
    }
    void SetText(const std::string& text) override
    {
        Log.emplace_back("set " + text);
        Held = text;
    }

private:
    std::vector<std::string>& Log;
    std::string Held = "from the host";
};

TEST_F(ApplicationTest, WithoutAHostClipboardTheApplicationKeepsTheTextItself)
{
    Application app;
    const Application& constApp = app;
    EXPECT_EQ(constApp.Clipboard().Text(), "");
    // A const application still hands out a clipboard that can be written, and it is the same one
    // that the non-const call reaches. Bytes outside ASCII come back unchanged.
    constApp.Clipboard().SetText("copied \xc3\xa9");
    EXPECT_EQ(app.Clipboard().Text(), "copied \xc3\xa9");
    app.Clipboard().SetText("again");
    EXPECT_EQ(app.Clipboard().Text(), "again") << "a copy replaces what was copied before";
    Application other;
    EXPECT_EQ(other.Clipboard().Text(), "") << "each application keeps its own";
}

TEST_F(ApplicationTest, TheHostClipboardServesOnceSetAndIsOwnedByTheApplication)
{
    std::vector<std::string> log;
    {
        Application app;
        app.Clipboard().SetText("kept");
        // From here on reads and copies go to the host only: "x" appears in its log and does not
        // replace the "kept" that the application holds.
        app.SetClipboard(std::make_unique<HostClipboard>(log));
        EXPECT_EQ(app.Clipboard().Text(), "from the host");
        app.Clipboard().SetText("x");
        EXPECT_EQ(log, (std::vector<std::string>{"read", "set x"}));

        // Null is a valid argument and means no host clipboard.
        app.SetClipboard(nullptr);
        EXPECT_EQ(log.back(), "destroyed") << "replacing the host clipboard destroys it";
        EXPECT_EQ(app.Clipboard().Text(), "kept") << "back to the application's own";

        app.SetClipboard(std::make_unique<HostClipboard>(log));
        // Drops the entries so far, the first clipboard's "destroyed" among them, so the single
        // entry checked after the scope comes from the application's own destructor.
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed"}));
}

TEST_F(ApplicationTest, NowReadsTheTimersClock)
{
    Application app;
    clock_t ticks = 1234;
    app.SetTimeSource([&ticks] { return ticks; });
    EXPECT_EQ(app.Now(), 1234);
    ticks = 1300;
    EXPECT_EQ(app.Now(), 1300);
}

TEST_F(ApplicationTest, GlPositionStartsAtZero)
{
    const Application app;
    const Rect& position = app.GlPosition();
    EXPECT_EQ(position.Left, 0);
    EXPECT_EQ(position.Right, 0);
    EXPECT_EQ(position.Top, 0);
    EXPECT_EQ(position.Bottom, 0);
}

TEST_F(ApplicationTest, ContentScaleIsOneUntilTheHostSetsAPositiveOne)
{
    Application app;
    EXPECT_EQ(app.ContentScale(), 1);
    app.SetContentScale(2);
    EXPECT_EQ(app.ContentScale(), 2);
    const float infinity = std::numeric_limits<float>::infinity();
    // A refused value puts the scale back to 1; it does not keep the 2 set before. Zero, negative
    // numbers, NaN and both infinities count as refused.
    for (const float refused : {0.0f, -1.5f, std::nanf(""), infinity, -infinity}) {
        app.SetContentScale(refused);
        EXPECT_EQ(app.ContentScale(), 1) << refused;
    }
    struct Case {
        float given;
        float taken;
    };
    // Positive finite values are never refused, only brought into range: 17 comes down to the
    // maximum and 1e-6 up to the minimum, while 16 and 0.0625 (1/16) are taken as given.
    const Case clamped[] = {{1e6f, Application::MaximumContentScale},
                            {17, Application::MaximumContentScale},
                            {16, 16},
                            {0.0625f, 0.0625f},
                            {1e-6f, Application::MinimumContentScale}};
    for (const Case& c : clamped) {
        app.SetContentScale(c.given);
        EXPECT_EQ(app.ContentScale(), c.taken) << c.given;
    }
}

TEST_F(ApplicationTest, AnExtensionSlotIsKeptPerKeyAndGoesWithTheApplication)
{
    // The slot's key is the address, not the value. Both ints hold 0, yet they name two slots.
    const int first = 0;
    const int second = 0;
    auto held = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = held;
    {
        Application app;
        EXPECT_EQ(app.Extension(&first), nullptr);
        // Extension returns the slot by reference, so it can be assigned. The move leaves the slot
        // as the only owner, which lets the weak pointer tell when the application lets go.
        app.Extension(&first) = std::move(held);
        EXPECT_EQ(app.Extension(&second), nullptr);
        EXPECT_EQ(*std::static_pointer_cast<int>(app.Extension(&first)), 7);
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

// A panel with a child, and an object whose parent is gone, after a pass.
struct RedrawScene {
    // The members below are all built before this body runs. Detached is made as a child of a
    // temporary probe and stays behind when that goes, so no application is reached through it.
    // The final Wait clears the request that building the scene raised.
    RedrawScene()
    {
        auto former = std::make_unique<Probe>(App, Rect(0, 0, 10, 10), 0);
        Detached = std::make_unique<Probe>(Rect(0, 0, 1, 1), 0, *former);
        former.reset();
        App.Wait();
    }

    // Declared first because the objects below need it to be built; it is also the last to go.
    Application App;
    std::unique_ptr<Probe> Panel = std::make_unique<Probe>(App, Rect(0, 0, 10, 10), 0);
    std::unique_ptr<Probe> Child = std::make_unique<Probe>(Rect(0, 0, 5, 5), 0, *Panel);
    // Lies outside the panel's 10 by 10 area but can still be hit at 25, 25, since the panel does
    // not clip its children.
    Button Ok{Rect(20, 20, 30, 30), 0, *Panel};
    std::unique_ptr<Probe> Detached;
};

TEST_F(ApplicationTest, WhatAsksForARedrawAndWhatDoesNot)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each change gets a scene that needs no redraw, and Asks says whether it needs one
    // afterwards. Cases with several steps call Wait before the last, so that only the last step's
    // request is left to see.
    const struct {
        const char* What;
        std::function<void(RedrawScene&)> Change;
        bool Asks;
    } cases[] = {
        {"nothing", [](RedrawScene&) {}, false},
        {"a pass", [](RedrawScene& s) { s.App.Wait(); }, false},
        {"a new top-level object", [](RedrawScene& s) { Probe(s.App, Rect(0, 0, 1, 1), 0); }, true},
        {"a new child", [](RedrawScene& s) { Probe(Rect(0, 0, 1, 1), 0, *s.Panel); }, true},
        {"a new child of a detached object", [](RedrawScene& s) { Probe(Rect(0, 0, 1, 1), 0, *s.Detached); }, false},
        {"destroying a child", [](RedrawScene& s) { s.Child.reset(); }, true},
        {"destroying a panel", [](RedrawScene& s) { s.Panel.reset(); }, true},
        {"destroying a detached object", [](RedrawScene& s) { s.Detached.reset(); }, false},
        {"SetArea", [](RedrawScene& s) { s.Child->SetArea(Rect(1, 1, 2, 2)); }, true},
        {"SetArea to an inverted rectangle", [](RedrawScene& s) { s.Child->SetArea(Rect(2, 2, 1, 1)); }, true},
        {"SetArea that throws",
         [nan](RedrawScene& s) { EXPECT_THROW(s.Child->SetArea(Rect(nan, 0, 1, 1)), std::invalid_argument); }, false},
        {"SetArea on a detached object", [](RedrawScene& s) { s.Detached->SetArea(Rect(1, 1, 2, 2)); }, false},
        {"SetVisible(false)", [](RedrawScene& s) { s.Child->SetVisible(false); }, true},
        {"SetVisible(true) on a visible object", [](RedrawScene& s) { s.Child->SetVisible(true); }, false},
        {"writing Visible", [](RedrawScene& s) { s.Child->Visible = false; }, false},
        {"SetClipsChildren(true)", [](RedrawScene& s) { s.Panel->SetClipsChildren(true); }, true},
        {"SetClipsChildren(false) on an object that does not clip",
         [](RedrawScene& s) { s.Panel->SetClipsChildren(false); }, false},
        {"SetClipsChildren on a detached object", [](RedrawScene& s) { s.Detached->SetClipsChildren(true); }, false},
        {"an object's RequestRedraw", [](RedrawScene& s) { s.Child->RequestRedraw(); }, true},
        {"a detached object's RequestRedraw", [](RedrawScene& s) { s.Detached->RequestRedraw(); }, false},
        {"the application's RequestRedraw", [](RedrawScene& s) { s.App.RequestRedraw(); }, true},
        {"SetEnabled(false)", [](RedrawScene& s) { s.Child->SetEnabled(false); }, true},
        {"SetEnabled(true) on an enabled object", [](RedrawScene& s) { s.Child->SetEnabled(true); }, false},
        {"a move over an object that is not a button", [](RedrawScene& s) { s.App.PointerMoved(2, 2); }, false},
        {"a button hovered", [](RedrawScene& s) { s.App.PointerMoved(25, 25); }, true},
        {"a button left",
         [](RedrawScene& s) {
             // Entering the button asks for a redraw by itself; the Wait that follows clears that,
             // and what remains comes from leaving.
             s.App.PointerMoved(25, 25);
             s.App.Wait();
             s.App.PointerMoved(2, 2);
         },
         true},
        {"a button pressed",
         [](RedrawScene& s) {
             s.App.PointerMoved(25, 25);
             // Takes away the request made by the hover, so that the press has to make its own.
             s.App.Wait();
             s.App.PointerPressed(25, 25, PointerButtons::Left);
         },
         true},
        {"a held button dragged off",
         [](RedrawScene& s) {
             s.App.PointerPressed(25, 25, PointerButtons::Left);
             s.App.Wait();
             // The button is still held here, so its look changes when the pointer goes off it,
             // even without a release.
             s.App.PointerMoved(2, 2);
         },
         true},
        {"a move inside a held button",
         [](RedrawScene& s) {
             s.App.PointerPressed(25, 25, PointerButtons::Left);
             s.App.Wait();
             // 26, 26 is still inside the button's 20 to 30, so neither hover nor press changes.
             s.App.PointerMoved(26, 26);
         },
         false},
        {"a button focused", [](RedrawScene& s) { s.App.SetFocus(&s.Ok); }, true},
        {"a key a button ignores",
         [](RedrawScene& s) {
             s.App.SetFocus(&s.Ok);
             // Gaining the focus asks for a redraw too, and has to be cleared before the key is
             // sent.
             s.App.Wait();
             s.App.KeyPressed('A', 0);
         },
         false},
        {"a change during a pass",
         [](RedrawScene& s) {
             // The request comes while the pass is running and must survive its end, or the
             // panel's new area would not be drawn until something else asked.
             s.Child->OnDraw = [&s] { s.Panel->SetArea(Rect(0, 0, 9, 9)); };
             s.App.Wait();
         },
         true},
        {"a pass that throws",
         [](RedrawScene& s) {
             s.Child->OnDraw = [] { throw std::runtime_error("draw failed"); };
             // A pass cut short has not drawn everything, so the need for one remains.
             EXPECT_THROW(s.App.Wait(), std::runtime_error);
         },
         true},
    };
    for (const auto& c : cases) {
        // A new scene each time keeps a destroyed child or a focused button from reaching the next
        // case.
        RedrawScene scene;
        // Checks the starting point: if the flag were already set, a change that asks for nothing
        // could not be told from one that does.
        ASSERT_FALSE(scene.App.NeedsRedraw()) << c.What;
        c.Change(scene);
        EXPECT_EQ(scene.App.NeedsRedraw(), c.Asks) << c.What;
    }
}

TEST_F(ApplicationTest, NewApplicationNeedsItsFirstPass)
{
    Application app;
    EXPECT_TRUE(app.NeedsRedraw());
    app.Wait();
    EXPECT_FALSE(app.NeedsRedraw());
}

}  // namespace
}  // namespace mox::GUI::Testing

namespace mox::GUI::Testing {
namespace {

// A state that objects' Draws share, which logs its resets.
class LoggedState final : public Implementation::SharedDrawState {
public:
    // The log is shared with the Sharer objects, so resets and draws end up in one sequence.
    explicit LoggedState(std::vector<std::string>& log) : Log(log) {}
    void Reset() override { Log.emplace_back("reset"); }

private:
    std::vector<std::string>& Log;
};

// An object that, in its Draw, logs whether the state is kept and keeps it.
class Sharer : public GraphicObject {
public:
    Sharer(mox::GUI::Application& app, unsigned plane, bool shares, LoggedState& state, std::vector<std::string>& log,
           std::string name)
        : GraphicObject(app, Rect(0, 0, 1, 1), plane),
          State(state),
          Log(log),
          Name(std::move(name))
    {
        // Sharing is the object's own declaration. The pass goes by it when it decides whether to
        // reset the state before this object's Draw.
        SetSharesDrawState(shares);
    }
    bool Throws = false;
    std::uint64_t PassNumber = 0;

protected:
    void Draw() override
    {
        // The pass can be had only while one runs; outside it RunningPass() is null, so this is
        // valid in Draw alone.
        Implementation::DrawingPass* pass = App().RunningPass();
        PassNumber = pass->Number();
        // Read before KeepDrawState below, which would itself make this the kept state and hide
        // what the previous object left.
        const bool kept = pass->KeptDrawState() == &State;
        // KeepDrawState returns whether the pass took the state over. For an object that does not
        // share, it returns false and nothing is kept after its Draw.
        Log.push_back(Name + (kept ? " kept" : " fresh") + (pass->KeepDrawState(State) ? " keeps" : " resets"));
        // Throws only after the state was kept, so the pass ends by an exception with a reset
        // still due.
        if (Throws) {
            throw std::runtime_error("thrown");
        }
    }

private:
    LoggedState& State;
    std::vector<std::string>& Log;
    std::string Name;
};

// State set by one Draw stays for the next Draws of objects that share it,
// and is reset once: before an object that does not share it, and when the
// pass ends, even by an exception.
TEST_F(ApplicationTest, StateThatDrawsShareIsKeptAlongARunAndResetOnce)
{
    Application app;
    std::vector<std::string> log;
    LoggedState state(log);
    // Planes 4 to 1 fix the draw order as first, second, other, last.
    Sharer first(app, 4, true, state, log, "first");
    Sharer second(app, 3, true, state, log, "second");
    Sharer other(app, 2, false, state, log, "other");
    Sharer last(app, 1, true, state, log, "last");
    EXPECT_EQ(app.RunningPass(), nullptr) << "no pass runs";
    app.Wait();
    // "second" finds what "first" left. The reset comes before "other" draws, and none follows it,
    // as it kept nothing. "last" therefore starts fresh, and its state is reset by the end of the
    // pass.
    EXPECT_EQ(log,
              (std::vector<std::string>{"first fresh keeps", "second kept keeps", "reset", "other fresh resets",
                                        "last fresh keeps", "reset"}));
    log.clear();
    // "last" is drawn last, so the other three finish normally before the exception.
    last.Throws = true;
    const std::uint64_t number = first.PassNumber;
    EXPECT_THROW(app.Wait(), std::runtime_error);
    EXPECT_EQ(log.back(), "reset") << "the pass that an exception ends resets it too";
    // The pass that failed still took a number: "first" was drawn in it before the throw and saw
    // the next one.
    EXPECT_EQ(first.PassNumber, number + 1) << "each pass has a number of its own";
}

}  // namespace
}  // namespace mox::GUI::Testing
