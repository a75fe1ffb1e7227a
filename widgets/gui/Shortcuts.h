#ifndef MOX_GUI_SHORTCUTS_H
#define MOX_GUI_SHORTCUTS_H

#include <gui/Export.h>
#include <gui/InputObserver.h>

#include <vector>

namespace mox::GUI {

class Action;
class Application;

namespace Implementation {

// The actions of one application that have a shortcut, triggered by the
// key presses that nothing else handled. Kept in the application's
// extension slot, made by the first action with a shortcut.
class MOX_GUI_API Shortcuts final : public InputObserver {
public:
    static Shortcuts& Of(mox::GUI::Application& app);

    explicit Shortcuts(mox::GUI::Application& app);
    // The application is going: its actions forget it.
    ~Shortcuts();
    Shortcuts(const Shortcuts&) = delete;
    Shortcuts& operator=(const Shortcuts&) = delete;

    void Add(Action& action);
    void Remove(Action& action);

    // Triggers the one enabled action whose shortcut the unhandled press
    // is; with two or more, triggers none and says so on standard error.
    bool KeyDelivered(const KeyEvent& event, bool pressed, bool handled) override;

private:
    mox::GUI::Application& App;
    std::vector<Action*> Actions;
};

}  // namespace Implementation

}  // namespace mox::GUI

#endif
