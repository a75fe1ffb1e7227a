// The shortcuts of actions: what the focus takes goes to it, an ambiguous
// shortcut fires nothing and says so, a disabled action does not count.
#include "support/WidgetTest.h"

#include <gui/Action.h>
#include <gui/TextField.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Log = std::vector<std::string>;

// Logs each watched action's trigger under the action's own text, so that an expected log reads
// "Save Triggered" and shows which action fired as well as how often.
class ShortcutsTest : public WidgetTest {
protected:
    void WatchTriggers(Action& action) { Watch(action, Action::Triggered, action.Text()); }
};

TEST_F(ShortcutsTest, AShortcutFiresUnlessTheFocusTakesItsKey)
{
    // Created without the focus, so the first cases reach the shortcuts directly. The field
    // competes for Ctrl+A and Ctrl+Z but not for Ctrl+S, which is why there are three actions.
    TextField name(App, {0, 0, 200, 30}, 0);
    Action save(App, "Save", "Ctrl+S");
    Action selectAll(App, "Select all", "Ctrl+A");
    Action undo(App, "Undo", "Ctrl+Z");
    for (Action* action : {&save, &selectAll, &undo}) {
        WatchTriggers(*action);
    }
    struct Case {
        const char* what;
        std::function<bool()> act;
        bool handled;
        Log signals;
    };
    // The cases run in order on the same objects, and a focus set by one holds for those after it.
    // The extra 0x10 bit does not keep Ctrl+S from matching, while an added Shift does.
    const Case cases[] = {
        {"no focus", [&] { return App.KeyPressed('A', Modifiers::Control); }, true, {"Select all Triggered"}},
        {"Caps Lock held", [&] { return App.KeyPressed('S', Modifiers::Control | 0x10); }, true, {"Save Triggered"}},
        {"the release does nothing", [&] { return App.KeyReleased('S', Modifiers::Control); }, false, {}},
        {"a key repeat fires again, as in Qt",
         [&] { return App.KeyPressed('S', Modifiers::Control, true); },
         true,
         {"Save Triggered"}},
        {"other modifiers", [&] { return App.KeyPressed('S', Modifiers::Control | Modifiers::Shift); }, false, {}},
        {"the text field takes Ctrl+A",
         [&] {
             // The focus stays here for the last two cases. A key that is handled with an empty
             // log was taken by the field before any shortcut saw it.
             App.SetFocus(&name);
             return App.KeyPressed('A', Modifiers::Control);
         },
         true,
         {}},
        {"and Ctrl+Z", [&] { return App.KeyPressed('Z', Modifiers::Control); }, true, {}},
        {"but not Ctrl+S", [&] { return App.KeyPressed('S', Modifiers::Control); }, true, {"Save Triggered"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.act(), c.handled) << c.what;
        EXPECT_EQ(TakeSignals(), c.signals) << c.what;
    }
}

TEST_F(ShortcutsTest, TwoEnabledActionsWithOneShortcutFireNeitherAndSaySoOnce)
{
    Action save(App, "Save", "Ctrl+S");
    Action send(App, "Send", "Ctrl+S");
    Action open(App, "Open", "Ctrl+O");
    for (Action* action : {&save, &send, &open}) {
        WatchTriggers(*action);
    }
    struct Case {
        const char* what;
        std::function<void()> act;
        Log signals;
        std::string said;
    };
    // Compared with the whole of the error output, the newline included, so a second message or
    // another wording fails the test.
    const std::string ambiguous = "Ambiguous shortcut Ctrl+S: \"Save\" and \"Send\" have it, so it triggers neither\n";
    // Each case starts from what the one before it left, so their order matters: the actions are
    // disabled one after the other, then enabled again with different shortcuts. The second case
    // passes true for a key repeat, which fires nothing and repeats no message.
    const Case cases[] = {
        {"both enabled", [&] { App.KeyPressed('S', Modifiers::Control); }, {}, ambiguous},
        {"a held key says it no more", [&] { App.KeyPressed('S', Modifiers::Control, true); }, {}, ""},
        {"another shortcut", [&] { App.KeyPressed('O', Modifiers::Control); }, {"Open Triggered"}, ""},
        {"one disabled",
         [&] {
             send.SetEnabled(false);
             App.KeyPressed('S', Modifiers::Control);
         },
         {"Save Triggered"},
         ""},
        {"both disabled",
         [&] {
             // Send is still disabled from the case before, so no enabled action has Ctrl+S:
             // nothing fires, and nothing is ambiguous either.
             save.SetEnabled(false);
             App.KeyPressed('S', Modifiers::Control);
         },
         {},
         ""},
        {"one given another shortcut",
         [&] {
             save.SetEnabled(true);
             send.SetEnabled(true);
             // Both actions are enabled again, but their shortcuts now differ by Shift, so each
             // key press has one match.
             send.SetShortcut(KeySequence::Parse("Ctrl+Shift+S"));
             App.KeyPressed('S', Modifiers::Control);
             App.KeyPressed('S', Modifiers::Control | Modifiers::Shift);
         },
         {"Save Triggered", "Send Triggered"},
         ""},
        {"one without a shortcut",
         [&] {
             // An empty sequence matches no key. Save keeps Ctrl+S, which the added Shift does not
             // match, so nothing fires.
             send.SetShortcut({});
             App.KeyPressed('S', Modifiers::Control | Modifiers::Shift);
         },
         {},
         ""},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        // Runs between the start of the capture and the call that ends it, so the output checked
        // is that of this case alone.
        c.act();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << c.what;
        EXPECT_EQ(TakeSignals(), c.signals) << c.what;
    }
}

TEST_F(ShortcutsTest, ADestroyedActionLeavesTheShortcuts)
{
    auto save = std::make_unique<Action>(App, "Save", "Ctrl+S");
    Action send(App, "Send", "Ctrl+S");
    WatchTriggers(send);
    // Destroyed while Send still has the same shortcut. If Save still counted, Ctrl+S would be
    // ambiguous and trigger neither, so the one signal below shows that it has left.
    save.reset();
    EXPECT_TRUE(App.KeyPressed('S', Modifiers::Control));
    EXPECT_EQ(TakeSignals(), (Log{"Send Triggered"}));
}

}  // namespace
}  // namespace mox::GUI::Testing
