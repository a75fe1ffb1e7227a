#ifndef MOX_GUI_INPUTOBSERVER_H
#define MOX_GUI_INPUTOBSERVER_H

#include <gui/Export.h>
#include <gui/InputEvents.h>

#include <cstddef>
#include <vector>

namespace mox::GUI {

// Hears the input that an application delivered, after each delivery: for
// what lives beside the objects and answers what none of them took, as the
// shortcuts of actions and a menu bar's Alt key do.
//
// Lifetime: an observer removes itself (Application::RemoveInputObserver)
// before it goes; the application owns none.
class MOX_GUI_API InputObserver {
public:
    // A key press (pressed) or release, told whether an object handled it
    // (or Tab moved the focus). Returning true for one that nothing handled
    // handles it: the application returns true, and tells no later
    // observer. The default handles nothing.
    virtual bool KeyDelivered(const KeyEvent& event, bool pressed, bool handled);

protected:
    InputObserver() = default;
    ~InputObserver() = default;
    InputObserver(const InputObserver&) = default;
    InputObserver& operator=(const InputObserver&) = default;
};

namespace Implementation {

// An application's observers, in the order they were added. One may add or
// remove observers while it is told of an event: one removed is not told
// after its removal, one added waits for the next event.
class MOX_GUI_API InputObservers {
public:
    void Add(InputObserver& observer);
    void Remove(InputObserver& observer);
    bool KeyDelivered(const KeyEvent& event, bool pressed, bool handled);

private:
    // Removals during a telling leave a null, dropped once it ends.
    void DropRemoved();

    std::vector<InputObserver*> Observers;
    unsigned Telling = 0;
};

}  // namespace Implementation

}  // namespace mox::GUI

#endif
