// The observers of an application's input: told after each delivery, in
// order, with what the objects handled; added and removed while told.
#include "support/FixedTrace.h"

#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/InputObserver.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Log = std::vector<std::string>;

class Listener : public InputObserver {
public:
    Listener(std::string name, Log& log) : Name(std::move(name)), Heard(log) {}

    bool KeyDelivered(const KeyEvent& event, bool pressed, bool handled) override
    {
        Heard.push_back(Name + (pressed ? " press " : " release ") + std::to_string(event.Key) +
                        (handled ? " handled" : ""));
        if (Then) {
            Then();
        }
        return Takes;
    }

    std::string Name;
    Log& Heard;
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

}  // namespace
}  // namespace mox::GUI::Testing
