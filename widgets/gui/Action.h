#ifndef MOX_GUI_ACTION_H
#define MOX_GUI_ACTION_H

#include <gui/Emittable.h>
#include <gui/Export.h>
#include <gui/KeySequence.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

class Action;
class ActionGroup;
class Application;

namespace Implementation {

class Shortcuts;

// What shows an action and follows it: a menu, a menu bar.
class MOX_GUI_API ActionUser {
public:
    // The action's text, shortcut, checkability, check or enabling changed.
    virtual void ActionChanged(Action& action) = 0;
    // The action is being destroyed: forget it. Its members still hold.
    virtual void ActionGone(Action& action) = 0;

protected:
    ActionUser() = default;
    ~ActionUser() = default;
    ActionUser(const ActionUser&) = default;
    ActionUser& operator=(const ActionUser&) = default;
};

}  // namespace Implementation

// A command that menus show and a shortcut triggers, as Qt's QAction: a
// text, a shortcut such as Ctrl+S, and whether it is enabled, checkable
// and checked. Trigger() emits "Triggered" (Triggered); a checkable action
// toggles first, emitting "Toggled" (Toggled). Its shortcut fires while the
// window has the keyboard, unless the object with the focus takes that key
// (Ctrl+A in a text field selects its text), and while no popup is open;
// when two enabled actions share a shortcut, the key fires neither and
// says so on standard error, as Qt does.
//
// Lifetime: an action owns nothing and nothing owns it. Destroying it
// takes it out of its menus, its group and its application's shortcuts,
// also from inside its own "Triggered"; destroying the application first
// leaves it, which may then only be destroyed.
class MOX_GUI_API Action : public Emittable<Action> {
public:
    static constexpr char Triggered[] = "Triggered";
    static constexpr char Toggled[] = "Toggled";

    Action(mox::GUI::Application& app, std::string text);
    // shortcut: a portable text (KeySequence::Parse), "Ctrl+Q".
    Action(mox::GUI::Application& app, std::string text, std::string_view shortcut);
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Watches an action through a call out that may destroy it, as
    // GraphicObject::Tracker watches an object.
    class Tracker {
    public:
        explicit Tracker(Action& action) : Alive(action.Lifetime) {}
        bool Gone() const { return Alive.Gone(); }

    private:
        Implementation::Watch Alive;
    };

    const std::string& Text() const;
    void SetText(std::string text);
    const KeySequence& Shortcut() const;
    void SetShortcut(KeySequence shortcut);

    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    bool IsCheckable() const;
    // An action that is no longer checkable is unchecked.
    void SetCheckable(bool checkable);
    bool IsChecked() const;
    // Checks or unchecks a checkable action, emitting "Toggled" when that
    // changes it; checking one unchecks the others of its exclusive group
    // first. Does nothing to an action that is not checkable.
    void SetChecked(bool checked);

    // What a click on its menu item and its shortcut do: on an enabled
    // action, toggles a checkable one (checks it in an exclusive group,
    // where it stays checked) and emits "Triggered". A callback may destroy
    // the action.
    void Trigger();

    // The group it belongs to, or null (see ActionGroup).
    ActionGroup* Group() const;
    // Its application, null once the application is gone.
    mox::GUI::Application* App() const;

    // For the widgets that show the action: they hear of its changes and
    // of its end until they remove themselves.
    void AddUser(Implementation::ActionUser& user);
    void RemoveUser(Implementation::ActionUser& user);

private:
    friend class ActionGroup;
    friend class Implementation::Shortcuts;

    void Changed();
    // Sets the check and tells of it, with no group rule.
    void ChangeCheck(bool checked);
    void Enrol();

    std::string Caption;
    KeySequence Sequence;
    bool Enabled = true;
    bool Checkable = false;
    bool Checked = false;
    ActionGroup* InGroup = nullptr;
    mox::GUI::Application* Owner;
    // The application's shortcuts while the action has one; null when it
    // has none or the application is gone.
    Implementation::Shortcuts* ShortcutsIn = nullptr;
    // Users removed while they are told of a change leave a null behind.
    std::vector<Implementation::ActionUser*> Users;
    unsigned Telling = 0;
    Implementation::Watched Lifetime;
};

// Checkable actions of which one at most is checked, as the radio items of
// a menu and Qt's exclusive QActionGroup: adding an action makes it
// checkable, and checking one unchecks the others.
//
// Lifetime: a group owns nothing. An action that is destroyed leaves its
// group; a group that is destroyed lets its actions go, as they are.
class MOX_GUI_API ActionGroup {
public:
    ActionGroup() = default;
    ~ActionGroup();
    ActionGroup(const ActionGroup&) = delete;
    ActionGroup& operator=(const ActionGroup&) = delete;

    // Moves action here from its group, if any. A checked action added to
    // a group with a checked action is unchecked.
    void Add(Action& action);
    void Remove(Action& action);
    const std::vector<Action*>& Actions() const;
    // The checked action, or null.
    Action* Checked() const;

private:
    friend class Action;

    // Unchecks every member but keep.
    void UncheckOthers(const Action& keep);

    std::vector<Action*> Members;
};

}  // namespace mox::GUI

#endif
