#ifndef MOX_GUI_INPUTOBSERVER_H
#define MOX_GUI_INPUTOBSERVER_H

#include <gui/Export.h>
#include <gui/InputEvents.h>

#include <cstddef>
#include <vector>

namespace mox::GUI {

class GraphicObject;

// Hears the input that an application delivered, after each delivery: for
// what lives beside the objects and answers what none of them took, as the
// shortcuts of actions, a menu bar's Alt key and context menus do, or
// follows the pointer, as tooltips do. The defaults do nothing and handle
// nothing.
//
// Lifetime: an observer removes itself (Application::RemoveInputObserver)
// before it goes; the application owns none.
class MOX_GUI_API InputObserver {
public:
    // A key press (pressed) or release, told whether an object handled it
    // (or Tab moved the focus). Returning true for one that nothing handled
    // handles it: the application returns true, and tells no later
    // observer.
    virtual bool KeyDelivered(const KeyEvent& event, bool pressed, bool handled);
    // A pointer press, the same way.
    virtual bool PointerPressDelivered(const PointerEvent& event, bool handled);
    virtual void PointerReleaseDelivered(const PointerEvent& event);
    // A move, once the hover followed it.
    virtual void PointerMoveDelivered(const PointerEvent& event);
    virtual void PointerScrollDelivered(const ScrollEvent& event);
    virtual void PointerLeftDelivered();
    // An object of the application is being destroyed, attached or not:
    // forget it. Only its address counts, and this must not throw.
    virtual void ObjectDestroyed(const GraphicObject& object);
    // A popup opened or closed (Application::OpenPopup), for what tells of
    // menus and dialogs, such as an accessibility bridge.
    virtual void PopupOpened(GraphicObject& popup);
    virtual void PopupClosed(GraphicObject& popup);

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
    bool IsEmpty() const { return Observers.empty(); }

    // Tells every observer with the member function hear; when mayTake
    // (nothing handled the event), until one returns true, and tells
    // whether one did.
    template <class... Params, class... Args>
    bool Tell(bool mayTake, bool (InputObserver::*hear)(Params...), const Args&... args);
    template <class... Params, class... Args>
    void Tell(void (InputObserver::*hear)(Params...), Args&&... args);

private:
    // Counts only the observers there were at the start, so that one added
    // while they are told waits for the next event. Removals during a
    // telling leave a null, dropped once it ends.
    template <class Hear>
    bool Walk(Hear hear);
    void DropRemoved();

    std::vector<InputObserver*> Observers;
    unsigned Telling = 0;
};

}  // namespace Implementation

}  // namespace mox::GUI

#include <gui/InputObserver.inl>

#endif
