/*
 * Matches key presses that nothing handled against the shortcuts of registered actions and
 * triggers the one that fits. Of makes the single instance of an application on first use; it
 * observes input from construction to destruction. The actions are not owned, so each must be
 * removed before it dies.
 */
#include <gui/Shortcuts.h>

#include <gui/Action.h>
#include <gui/Application.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace mox::GUI::Implementation {

namespace {

// Its address is the key of the extension slot; the value is not used.
const char ExtensionKey = 0;

}  // namespace

Shortcuts& Shortcuts::Of(mox::GUI::Application& app)
{
    std::shared_ptr<void>& slot = app.Extension(&ExtensionKey);
    if (!slot) {
        slot = std::make_shared<Shortcuts>(app);
    }
    return *static_cast<Shortcuts*>(slot.get());
}

Shortcuts::Shortcuts(mox::GUI::Application& app) : App(app)
{
    App.AddInputObserver(*this);
}

Shortcuts::~Shortcuts()
{
    App.RemoveInputObserver(*this);
    // Without this the actions would keep pointers to a destroyed object.
    for (Action* action : Actions) {
        action->ShortcutsIn = nullptr;
        action->Owner = nullptr;
    }
}

void Shortcuts::Add(Action& action)
{
    Actions.push_back(&action);
}

void Shortcuts::Remove(Action& action)
{
    Actions.erase(std::remove(Actions.begin(), Actions.end(), &action), Actions.end());
}

bool Shortcuts::KeyDelivered(const KeyEvent& event, bool pressed, bool handled)
{
    // A popup that takes input has the keys, as a menu or a dialog of
    // Qt's, which is a window of its own, has them.
    if (!pressed || handled || App.InnermostPopup() != nullptr) {
        return false;
    }
    Action* found = nullptr;
    for (Action* action : Actions) {
        if (!action->IsEnabled() || !action->Shortcut().Matches(event)) {
            continue;
        }
        if (found != nullptr) {
            if (!event.Repeat) {
                std::cerr << "Ambiguous shortcut " << action->Shortcut().Text() << ": \"" << found->Text()
                          << "\" and \"" << action->Text() << "\" have it, so it triggers neither\n";
            }
            // An ambiguous press still counts as handled; only its repeats go unreported.
            return true;
        }
        found = action;
    }
    if (found == nullptr) {
        return false;
    }
    // Triggered after the loop, so that actions added or removed meanwhile cannot upset the
    // iteration.
    found->Trigger();
    return true;
}

}  // namespace mox::GUI::Implementation
