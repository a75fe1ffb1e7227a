// Actions: triggering, checking, exclusive groups, the widgets that follow
// an action, and lifetimes through the action's own signals.
#include "support/WidgetTest.h"

#include <gui/Action.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Log = std::vector<std::string>;

class ActionTest : public WidgetTest {
protected:
    // Both handlers hold the action by reference and read it when they run, so it must be alive at
    // each emit. The digit is the checked state at that moment: an entry of "Save Toggled 1" means
    // the new state was already in place when the signal went out.
    void WatchAction(Action& action)
    {
        action.Connect(Action::Triggered, [this, &action](void*) {
            Signals.push_back(action.Text() + " Triggered " + (action.IsChecked() ? "1" : "0"));
        });
        action.Connect(Action::Toggled, [this, &action](void*) {
            Signals.push_back(action.Text() + " Toggled " + (action.IsChecked() ? "1" : "0"));
        });
    }
};

// Logs what it hears of an action, and may do more when told.
class User final : public Implementation::ActionUser {
public:
    void ActionChanged(Action& action) override
    {
        // The text is read and logged before the hook runs, because the hook may destroy the
        // action and leave the reference dangling.
        Heard.push_back("changed " + action.Text());
        if (OnChange) {
            OnChange(action);
        }
    }
    void ActionGone(Action& action) override
    {
        // An action that is ending can still be asked for its text and still accepts RemoveUser,
        // which the hooks rely on.
        Heard.push_back("gone " + action.Text());
        if (OnGone) {
            OnGone(action);
        }
    }

    Log Heard;
    std::function<void(Action&)> OnChange;
    std::function<void(Action&)> OnGone;
};

TEST_F(ActionTest, TriggerEmitsOnEnabledActionsAndTogglesCheckableOnesFirst)
{
    Action save(App, "Save", "Ctrl+S");
    WatchAction(save);
    struct Case {
        const char* what;
        std::function<void()> act;
        Log signals;
    };
    // The cases share one action and run in order, each starting from the state the one before
    // left. Checked goes 0, 0, 1, 0, 1, 1, 0: SetChecked(true) on the unchecked action toggles it
    // once, the repeat is silent, and SetCheckable(false) then has to uncheck it, which emits a
    // last Toggled. Moving a case changes what the later ones expect.
    const Case cases[] = {
        {"a plain action", [&] { save.Trigger(); }, {"Save Triggered 0"}},
        {"SetChecked on one not checkable", [&] { save.SetChecked(true); }, {}},
        {"a checkable one", [&] { save.SetCheckable(true), save.Trigger(); }, {"Save Toggled 1", "Save Triggered 1"}},
        {"again", [&] { save.Trigger(); }, {"Save Toggled 0", "Save Triggered 0"}},
        {"SetChecked", [&] { save.SetChecked(true); }, {"Save Toggled 1"}},
        {"SetChecked to the same", [&] { save.SetChecked(true); }, {}},
        {"no longer checkable", [&] { save.SetCheckable(false); }, {"Save Toggled 0"}},
        {"disabled", [&] { save.SetEnabled(false), save.Trigger(); }, {}},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(TakeSignals(), c.signals) << c.what;
    }
    EXPECT_EQ(save.Shortcut().Text(), "Ctrl+S");
    EXPECT_EQ(save.App(), &App);
}

TEST_F(ActionTest, AnExclusiveGroupKeepsOneCheckedAndTriggeringTheCheckedOneKeepsIt)
{
    Action light(App, "Light");
    Action dark(App, "Dark");
    ActionGroup theme;
    theme.Add(light);
    theme.Add(dark);
    EXPECT_TRUE(light.IsCheckable() && dark.IsCheckable()) << "joining a group makes an action checkable";
    WatchAction(light);
    WatchAction(dark);
    struct Case {
        const char* what;
        std::function<void()> act;
        Log signals;
        const Action* checked;
    };
    // Order matters here too, as the checked action carries over from case to case. When Dark is
    // triggered, Light is unchecked before Dark is checked, so a Toggled handler does not find
    // both checked. Only SetChecked(false) can leave the group with none, which Checked() reports
    // as null.
    const Case cases[] = {
        {"trigger one", [&] { light.Trigger(); }, {"Light Toggled 1", "Light Triggered 1"}, &light},
        {"trigger it again", [&] { light.Trigger(); }, {"Light Triggered 1"}, &light},
        {"trigger the other",
         [&] { dark.Trigger(); },
         {"Light Toggled 0", "Dark Toggled 1", "Dark Triggered 1"},
         &dark},
        {"SetChecked(false) on the checked one", [&] { dark.SetChecked(false); }, {"Dark Toggled 0"}, nullptr},
        {"SetChecked(true)", [&] { light.SetChecked(true); }, {"Light Toggled 1"}, &light},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(TakeSignals(), c.signals) << c.what;
        EXPECT_EQ(theme.Checked(), c.checked) << c.what;
    }

    Action other(App, "Other");
    other.SetCheckable(true);
    other.SetChecked(true);
    // Light is still checked from the last case, so the newcomer is the one that gives way. It had
    // to be made checkable first, or SetChecked would have done nothing.
    theme.Add(other);
    EXPECT_FALSE(other.IsChecked()) << "a checked action joining a group with a checked one is unchecked";
    EXPECT_EQ(theme.Actions(), (std::vector<Action*>{&light, &dark, &other}));
}

TEST_F(ActionTest, ActionsAndGroupsMayGoInAnyOrder)
{
    auto group = std::make_unique<ActionGroup>();
    auto first = std::make_unique<Action>(App, "First");
    Action second(App, "Second");
    group->Add(*first);
    group->Add(second);
    // An action that goes first takes itself out of its group, so the list keeps no pointer to it.
    first.reset();
    EXPECT_EQ(group->Actions(), (std::vector<Action*>{&second}));
    // In the other order, the group clears the link that its remaining members hold to it.
    group.reset();
    EXPECT_EQ(second.Group(), nullptr);
    second.Trigger();
    EXPECT_TRUE(second.IsChecked()) << "it stays checkable, and toggles on its own";

    ActionGroup other;
    other.Add(second);
    ActionGroup moved;
    // Adding to a second group takes the action out of the first, so the lists and Group() agree.
    moved.Add(second);
    EXPECT_TRUE(other.Actions().empty()) << "an action is in one group at most";
    EXPECT_EQ(second.Group(), &moved);
}

TEST_F(ActionTest, UsersHearOfChangesAndOfTheEnd)
{
    User menu;
    auto quit = std::make_unique<Action>(App, "Quit");
    quit->AddUser(menu);
    quit->SetText("Quit");
    quit->SetText("Exit");
    quit->SetShortcut(KeySequence::Parse("Ctrl+Q"));
    quit->SetEnabled(false);
    quit->SetEnabled(false);
    quit->SetCheckable(true);
    quit.reset();
    // Six setter calls give four notices. Setting the text to the "Quit" it already has and
    // disabling twice change nothing and stay silent; the new text, the shortcut, the first
    // SetEnabled and SetCheckable count. Each notice carries "Exit", as the text is read after the
    // change.
    EXPECT_EQ(menu.Heard, (Log{"changed Exit", "changed Exit", "changed Exit", "changed Exit", "gone Exit"}));
}

TEST_F(ActionTest, AUserMayRemoveItselfOrOthersWhileTold)
{
    User first;
    User second;
    Action open(App, "Open");
    open.AddUser(first);
    open.AddUser(second);
    // Both users leave while the action is still going through them, so its walk must cope with
    // losing the current user and one not yet reached.
    first.OnChange = [&](Action& action) {
        action.RemoveUser(first);
        action.RemoveUser(second);
    };
    open.SetText("Open…");
    EXPECT_EQ(first.Heard, (Log{"changed Open…"}));
    EXPECT_TRUE(second.Heard.empty()) << "removed before its turn";
    open.SetText("Open");
    EXPECT_EQ(first.Heard.size(), 1u);

    // A user told of the end destroys another user, which removes itself.
    auto doomed = std::make_unique<User>();
    User killer;
    killer.OnGone = [&](Action& action) {
        // The user is taken off the action before it is freed; the other way round, the action
        // would go on to a dangling pointer.
        action.RemoveUser(*doomed);
        doomed.reset();
    };
    auto gone = std::make_unique<Action>(App, "Gone");
    // Users are told in the order they were added, so killer has its turn while doomed still waits
    // for one.
    gone->AddUser(killer);
    gone->AddUser(*doomed);
    gone.reset();
    EXPECT_EQ(killer.Heard, (Log{"gone Gone"}));
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(ActionTest, AnActionMayBeDestroyedFromItsOwnSignalsAndItsUsers)
{
    struct Case {
        const char* what;
        bool checkable;
        const char* signal;
    };
    const Case cases[] = {
        {"Triggered", false, Action::Triggered},
        {"Toggled of a checkable action", true, Action::Toggled},
    };
    for (const Case& c : cases) {
        auto action = std::make_unique<Action>(App, "Doomed", "Ctrl+D");
        action->SetCheckable(c.checkable);
        int calls = 0;
        // The handler counts first and resets last. The action is gone once reset returns, though
        // the emit and the key delivery that led here are still on the stack.
        action->Connect(c.signal, [&](void*) {
            ++calls;
            action.reset();
        });
        // For the Triggered case this is the next handler of the same signal; for the Toggled case
        // it belongs to the signal that would follow. Either would raise calls to 2.
        action->Connect(Action::Triggered, [&](void*) { ++calls; });
        // The key reaches the action through its "Ctrl+D" shortcut, and still counts as handled
        // although the action died handling it.
        EXPECT_TRUE(App.KeyPressed('D', Modifiers::Control)) << c.what;
        EXPECT_EQ(action, nullptr) << c.what;
        EXPECT_EQ(calls, 1) << c.what << ": nothing more runs on the destroyed action";
    }

    User destroying;
    auto changed = std::make_unique<Action>(App, "Changed");
    changed->AddUser(destroying);
    // The action dies inside its own SetCheckable, which must not touch it again after telling its
    // users.
    destroying.OnChange = [&](Action&) { changed.reset(); };
    changed->SetCheckable(true);
    EXPECT_EQ(changed, nullptr);
}

TEST_F(ActionTest, AnActionMayOutliveItsApplication)
{
    auto app = std::make_unique<Application>();
    Action quit(*app, "Quit", "Ctrl+Q");
    app.reset();
    EXPECT_EQ(quit.App(), nullptr);
    // The shortcut can still be changed and read back when there is no application left.
    quit.SetShortcut(KeySequence::Parse("Ctrl+W"));
    EXPECT_EQ(quit.Shortcut().Text(), "Ctrl+W");
}

}  // namespace
}  // namespace mox::GUI::Testing
