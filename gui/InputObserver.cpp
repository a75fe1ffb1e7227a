/*
 * Gives observers do-nothing answers for the events they do not override, and keeps the observer
 * list steady during a telling: a removal then only blanks its entry, and the list is compacted
 * later.
 */
#include <gui/InputObserver.h>

#include <algorithm>

namespace mox::GUI {

bool InputObserver::KeyDelivered(const KeyEvent&, bool, bool)
{
    return false;
}

bool InputObserver::PointerPressDelivered(const PointerEvent&, bool)
{
    return false;
}

void InputObserver::PointerReleaseDelivered(const PointerEvent&)
{
}

void InputObserver::PointerMoveDelivered(const PointerEvent&)
{
}

void InputObserver::PointerScrollDelivered(const ScrollEvent&)
{
}

void InputObserver::PointerLeftDelivered()
{
}

void InputObserver::ObjectDestroyed(const GraphicObject&)
{
}

void InputObserver::PopupOpened(GraphicObject&)
{
}

void InputObserver::PopupClosed(GraphicObject&)
{
}

namespace Implementation {

void InputObservers::Add(InputObserver& observer)
{
    // Duplicates are not checked: an observer added twice needs two removals.
    Observers.push_back(&observer);
}

void InputObservers::Remove(InputObserver& observer)
{
    const auto found = std::find(Observers.begin(), Observers.end(), &observer);
    if (found == Observers.end()) {
        return;
    }
    // Erasing during a telling would shift later observers down, and the walk could skip one.
    if (Telling > 0) {
        *found = nullptr;
    } else {
        Observers.erase(found);
    }
}

void InputObservers::DropRemoved()
{
    // With two nested tellings, the inner one leaves 1 here and keeps the nulls for the outer.
    if (--Telling == 0) {
        Observers.erase(std::remove(Observers.begin(), Observers.end(), nullptr), Observers.end());
    }
}

}  // namespace Implementation

}  // namespace mox::GUI
