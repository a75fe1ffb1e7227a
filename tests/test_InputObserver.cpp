// The observers of an application's input: told after each delivery, in
// order, with what the objects handled; added and removed while told.
#include "support/FixedTrace.h"

#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/InputObserver.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Log = std::vector<std::string>;

// Checks what an application tells its input observers, and in what order. Listener turns what it
// is told into lines of text in a log that the listeners of a test share, so one comparison checks
// content, count and the order between observers. The tests drive an Application with key and
// pointer calls, or destroy objects, and then compare the whole log. Takes is a listener's answer
// to keys and presses, and Then runs code in the middle of a key's delivery. The log is held by
// reference and has to outlive the listener.
class Listener : public InputObserver {
public:
    Listener(std::string name, Log& log) : Name(std::move(name)), Heard(log) {}

    bool KeyDelivered(const KeyEvent& event, bool pressed, bool handled) override
    {
        Heard.push_back(Name + (pressed ? " press " : " release ") + std::to_string(event.Key) +
                        (handled ? " handled" : ""));
        // Then runs after the line is logged, so a listener that removes itself here has still
        // left its trace, and before Takes is read, so it could still change the answer.
        if (Then) {
            Then();
        }
        return Takes;
    }

    bool PointerPressDelivered(const PointerEvent& event, bool handled) override
    {
        Heard.push_back(Name + " press at " + std::to_string(static_cast<int>(event.X)) + " button " +
                        std::to_string(event.Button) + (handled ? " handled" : ""));
        return Takes;
    }
    void PointerReleaseDelivered(const PointerEvent& event) override
    {
        Heard.push_back(Name + " release button " + std::to_string(event.Button));
    }
    void PointerMoveDelivered(const PointerEvent& event) override
    {
        // The hover is read at the moment of the call, which shows whether the application updated
        // it before telling its observers. Without Seen the line has no suffix.
        Heard.push_back(Name + " move to " + std::to_string(static_cast<int>(event.X)) +
                        (Seen != nullptr && Seen->Hovered() != nullptr ? " over something" : ""));
    }
    void PointerScrollDelivered(const ScrollEvent& event) override
    {
        Heard.push_back(Name + " scroll " + std::to_string(static_cast<int>(event.DeltaY)));
    }
    void PointerLeftDelivered() override { Heard.push_back(Name + " left"); }
    void ObjectDestroyed(const GraphicObject& object) override
    {
        // The object is compared by address alone: it is being destroyed, so nothing is called on
        // it.
        Heard.push_back(Name + (&object == Watched ? " watched object destroyed" : " object destroyed"));
    }

    std::string Name;
    Log& Heard;
    const Application* Seen = nullptr;
    const GraphicObject* Watched = nullptr;
    bool Takes = false;
    std::function<void()> Then;
};

class InputObserverTest : public ::testing::Test {
protected:
    FixedTrace Trace;
    Application App;
    Log Heard;
};

TEST_F(InputObserverTest, ObserversHearEveryKeyAfterItsDeliveryAndTheFirstTakesWhatNothingHandled)
{
    Listener first("first", Heard);
    Listener second("second", Heard);
    App.AddInputObserver(first);
    App.AddInputObserver(second);
    Button focused(App, {0, 0, 10, 10}, 0);
    App.SetFocus(&focused);

    EXPECT_TRUE(App.KeyPressed(Keys::Space, 0)) << "the button takes Space";
    EXPECT_TRUE(App.KeyReleased(Keys::Space, 0));
    EXPECT_FALSE(App.KeyPressed('Q', 0));
    // With nothing else handling Q, the first listener's answer becomes the result and the second
    // is not told: one line for this press, against two for the same key before. Space is still
    // heard by both, because the button handled it.
    first.Takes = true;
    EXPECT_TRUE(App.KeyPressed('Q', 0)) << "an observer handles what nothing else did";
    EXPECT_TRUE(App.KeyPressed(Keys::Space, 0));
    EXPECT_EQ(Heard,
              (Log{"first press 32 handled", "second press 32 handled", "first release 32 handled",
                   "second release 32 handled", "first press 81", "second press 81", "first press 81",
                   "first press 32 handled", "second press 32 handled"}));

    Heard.clear();
    App.RemoveInputObserver(first);
    App.RemoveInputObserver(first);
    App.KeyPressed('Q', 0);
    EXPECT_EQ(Heard, (Log{"second press 81"}));
}

TEST_F(InputObserverTest, AnObserverMayAddAndRemoveObserversWhileTold)
{
    Listener first("first", Heard);
    Listener second("second", Heard);
    Listener third("third", Heard);
    App.AddInputObserver(first);
    App.AddInputObserver(second);
    // Runs inside the delivery of the first key, changing the observers while they are being told.
    // On the second key first is no longer registered, so this does not run again and third is not
    // added twice.
    first.Then = [&] {
        App.RemoveInputObserver(first);
        App.RemoveInputObserver(second);
        App.AddInputObserver(third);
    };
    App.KeyPressed('Q', 0);
    EXPECT_EQ(Heard, (Log{"first press 81"})) << "one removed is not told, one added waits for the next event";
    Heard.clear();
    App.KeyPressed('Q', 0);
    EXPECT_EQ(Heard, (Log{"third press 81"}));
}

TEST_F(InputObserverTest, ObserversHearThePointerAfterTheHoverFollowedIt)
{
    Listener first("first", Heard);
    Listener second("second", Heard);
    App.AddInputObserver(first);
    App.AddInputObserver(second);
    Button button(App, {0, 0, 10, 10}, 0);
    second.Seen = &App;
    App.PointerMoved(5, 5);
    EXPECT_TRUE(App.PointerPressed(5, 5, PointerButtons::Left)) << "the button takes the left button";
    EXPECT_TRUE(App.PointerReleased(5, 5, PointerButtons::Left));
    EXPECT_FALSE(App.PointerPressed(5, 5, PointerButtons::Right));
    App.PointerReleased(5, 5, PointerButtons::Right);
    // From here first takes unhandled presses, so second has no line for the next one. Scrolling
    // and leaving ask the observer for no answer and reach both.
    first.Takes = true;
    EXPECT_TRUE(App.PointerPressed(5, 5, PointerButtons::Right)) << "an observer takes what nothing handled";
    App.PointerScrolled(0, 2);
    App.PointerLeft();
    EXPECT_EQ(Heard,
              (Log{"first move to 5", "second move to 5 over something", "first press at 5 button 0 handled",
                   "second press at 5 button 0 handled", "first release button 0", "second release button 0",
                   "first press at 5 button 1", "second press at 5 button 1", "first release button 1",
                   "second release button 1", "first press at 5 button 1", "first scroll 2", "second scroll 2",
                   "first left", "second left"}));
}

TEST_F(InputObserverTest, ObserversHearOfEveryObjectDestroyedAttachedOrNot)
{
    Listener observer("observer", Heard);
    App.AddInputObserver(observer);
    auto parent = std::make_unique<Button>(App, Implementation::Rectangle<float>{0, 0, 10, 10}, 0);
    auto child = std::make_unique<Button>(Implementation::Rectangle<float>{0, 0, 5, 5}, 0, *parent);
    // The address is taken while the child is alive and serves just for comparison. The parent
    // goes first, so the child outlives it and its own end has to be reported separately, after
    // the parent's.
    observer.Watched = child.get();
    parent.reset();
    child.reset();
    EXPECT_EQ(Heard, (Log{"observer object destroyed", "observer watched object destroyed"}))
        << "a child detached by its parent's end is told of too";
}

}  // namespace
}  // namespace mox::GUI::Testing
