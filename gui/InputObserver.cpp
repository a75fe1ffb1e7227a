#include <gui/InputObserver.h>

#include <algorithm>

namespace mox::GUI {

bool InputObserver::KeyDelivered(const KeyEvent&, bool, bool)
{
    return false;
}

namespace Implementation {

void InputObservers::Add(InputObserver& observer)
{
    Observers.push_back(&observer);
}

void InputObservers::Remove(InputObserver& observer)
{
    const auto found = std::find(Observers.begin(), Observers.end(), &observer);
    if (found == Observers.end()) {
        return;
    }
    if (Telling > 0) {
        *found = nullptr;
    } else {
        Observers.erase(found);
    }
}

// Counts only the observers there were at the start, so that one added
// while they are told waits for the next event.
bool InputObservers::KeyDelivered(const KeyEvent& event, bool pressed, bool handled)
{
    const std::size_t count = Observers.size();
    ++Telling;
    bool taken = false;
    try {
        for (std::size_t i = 0; i < count && !taken; ++i) {
            if (InputObserver* const observer = Observers[i]) {
                taken = observer->KeyDelivered(event, pressed, handled) && !handled;
            }
        }
    } catch (...) {
        DropRemoved();
        throw;
    }
    DropRemoved();
    return taken;
}

void InputObservers::DropRemoved()
{
    if (--Telling == 0) {
        Observers.erase(std::remove(Observers.begin(), Observers.end(), nullptr), Observers.end());
    }
}

}  // namespace Implementation

}  // namespace mox::GUI
