/*
 * Keeps an action's state and passes each change on to its users, its group and its application's
 * shortcuts. Setters that find nothing to change return at once; the others go through Changed,
 * which calls the users, and a changed check then emits "Toggled". Users and callbacks may destroy
 * the action in the middle of this, so code that touches members after such a call first asks a
 * Watch on Lifetime. Action and ActionGroup point at each other without owning, and each clears
 * the other's pointer when it goes.
 */
#include <gui/Action.h>

#include <gui/Application.h>
#include <gui/Shortcuts.h>

#include <algorithm>
#include <utility>

namespace mox::GUI {

Action::Action(mox::GUI::Application& app, std::string text) : Caption(std::move(text)), Owner(&app)
{
}

Action::Action(mox::GUI::Application& app, std::string text, std::string_view shortcut)
    : Caption(std::move(text)),
      Sequence(KeySequence::Parse(shortcut)),
      Owner(&app)
{
    Enrol();
}

// Tells the users while every member still holds; a user may remove
// itself or others, but nothing else of the action.
Action::~Action()
{
    // With Telling above zero, RemoveUser nulls entries instead of erasing them, so a user that
    // removes itself or another from ActionGone does not upset this loop.
    ++Telling;
    for (Implementation::ActionUser*& entry : Users) {
        if (Implementation::ActionUser* const user = entry) {
            entry = nullptr;
            user->ActionGone(*this);
        }
    }
    if (InGroup != nullptr) {
        InGroup->Remove(*this);
    }
    if (ShortcutsIn != nullptr) {
        ShortcutsIn->Remove(*this);
    }
}

const std::string& Action::Text() const
{
    return Caption;
}

void Action::SetText(std::string text)
{
    if (text != Caption) {
        Caption = std::move(text);
        Changed();
    }
}

const KeySequence& Action::Shortcut() const
{
    return Sequence;
}

void Action::SetShortcut(KeySequence shortcut)
{
    if (shortcut == Sequence) {
        return;
    }
    Sequence = shortcut;
    // Only an empty shortcut leaves the application's list. Going from one shortcut to another
    // stays enrolled, and nulling the pointer lets Enrol add the action again later.
    if (Sequence.IsEmpty() && ShortcutsIn != nullptr) {
        ShortcutsIn->Remove(*this);
        ShortcutsIn = nullptr;
    }
    Enrol();
    Changed();
}

bool Action::IsEnabled() const
{
    return Enabled;
}

void Action::SetEnabled(bool enabled)
{
    if (enabled != Enabled) {
        Enabled = enabled;
        Changed();
    }
}

bool Action::IsCheckable() const
{
    return Checkable;
}

void Action::SetCheckable(bool checkable)
{
    if (checkable == Checkable) {
        return;
    }
    const Implementation::Watch alive(Lifetime);
    if (!checkable) {
        ChangeCheck(false);
        if (alive.Gone()) {
            return;
        }
    }
    Checkable = checkable;
    Changed();
}

bool Action::IsChecked() const
{
    return Checked;
}

void Action::SetChecked(bool checked)
{
    if (!Checkable || checked == Checked) {
        return;
    }
    if (checked && InGroup != nullptr) {
        const Implementation::Watch alive(Lifetime);
        // The old choice is unchecked before this one is checked, so its "Toggled" comes first.
        InGroup->UncheckOthers(*this);
        if (alive.Gone()) {
            return;
        }
    }
    ChangeCheck(checked);
}

void Action::Trigger()
{
    if (!Enabled) {
        return;
    }
    const Implementation::Watch alive(Lifetime);
    if (Checkable) {
        // In a group this asks for true even when already checked: SetChecked then does nothing,
        // but "Triggered" is still emitted. Outside a group a checked action becomes unchecked.
        SetChecked(InGroup != nullptr || !Checked);
        if (alive.Gone()) {
            return;
        }
    }
    Emit(Triggered);
}

ActionGroup* Action::Group() const
{
    return InGroup;
}

mox::GUI::Application* Action::App() const
{
    return Owner;
}

void Action::AddUser(Implementation::ActionUser& user)
{
    Users.push_back(&user);
}

void Action::RemoveUser(Implementation::ActionUser& user)
{
    const auto found = std::find(Users.begin(), Users.end(), &user);
    if (found == Users.end()) {
        return;
    }
    if (Telling > 0) {
        *found = nullptr;
    } else {
        Users.erase(found);
    }
}

// A user told of the change may change the action again, or destroy it.
void Action::Changed()
{
    const Implementation::Watch alive(Lifetime);
    ++Telling;
    // Goes by index because a user may add another, which can reallocate the vector; one added at
    // the end is told too.
    for (std::size_t i = 0; !alive.Gone() && i < Users.size(); ++i) {
        if (Implementation::ActionUser* const user = Users[i]) {
            user->ActionChanged(*this);
        }
    }
    // Only the outermost call sweeps out the nulls. When a user changes the action again, the
    // inner call takes Telling from 2 to 1 and leaves the entries where the outer loop expects
    // them.
    if (!alive.Gone() && --Telling == 0) {
        Users.erase(std::remove(Users.begin(), Users.end(), nullptr), Users.end());
    }
}

void Action::ChangeCheck(bool checked)
{
    if (checked == Checked) {
        return;
    }
    Checked = checked;
    const Implementation::Watch alive(Lifetime);
    Changed();
    if (!alive.Gone()) {
        Emit(Toggled);
    }
}

void Action::Enrol()
{
    // Safe to repeat: an action already enrolled, without a shortcut or without an application is
    // left alone.
    if (!Sequence.IsEmpty() && ShortcutsIn == nullptr && Owner != nullptr) {
        ShortcutsIn = &Implementation::Shortcuts::Of(*Owner);
        ShortcutsIn->Add(*this);
    }
}

ActionGroup::~ActionGroup()
{
    for (Action* action : Members) {
        action->InGroup = nullptr;
    }
}

void ActionGroup::Add(Action& action)
{
    if (action.InGroup == this) {
        return;
    }
    if (action.InGroup != nullptr) {
        action.InGroup->Remove(action);
    }
    // Asked before the action joins, or a checked newcomer would count as the other checked one
    // and be unchecked in a group that had none.
    const bool another = Checked() != nullptr;
    Members.push_back(&action);
    action.InGroup = this;
    // Its users and its "Toggled" may destroy it, which takes it out of the
    // group.
    const Implementation::Watch alive(action.Lifetime);
    action.SetCheckable(true);
    if (!alive.Gone() && action.IsChecked() && another) {
        action.ChangeCheck(false);
    }
}

void ActionGroup::Remove(Action& action)
{
    const auto found = std::find(Members.begin(), Members.end(), &action);
    if (found != Members.end()) {
        Members.erase(found);
        action.InGroup = nullptr;
    }
}

const std::vector<Action*>& ActionGroup::Actions() const
{
    return Members;
}

Action* ActionGroup::Checked() const
{
    const auto found = std::find_if(Members.begin(), Members.end(), [](const Action* a) { return a->IsChecked(); });
    return found != Members.end() ? *found : nullptr;
}

// One other member at most is checked. Its "Toggled" may destroy the
// group, which is not touched after it.
void ActionGroup::UncheckOthers(const Action& keep)
{
    for (Action* const other : Members) {
        if (other != &keep && other->IsChecked()) {
            other->ChangeCheck(false);
            return;
        }
    }
}

}  // namespace mox::GUI
