#ifndef MOX_GUI_OBSERVERLIST_H
#define MOX_GUI_OBSERVERLIST_H

#include <gui/Utilities.h>

#include <cstddef>
#include <vector>

namespace mox::GUI::Implementation {

// The observers of a model, which the model tells of its changes: each
// notice goes to the observers there when it starts, in the order they
// came. A notice may add and remove observers, and destroy the model that
// holds the list: the notice then ends at once, touching nothing.
template <class Observer>
class ObserverList {
public:
    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    // An observer added twice is told once.
    void Add(Observer& observer);
    void Remove(Observer& observer);
    // Calls notice(observer) on each observer; false when a notice destroyed
    // the list, with the model that holds it.
    template <class Notice>
    bool Notify(Notice notice);
    // Calls notice(observer) once on each observer, which leaves the list:
    // for the model's destructor.
    template <class Notice>
    void NotifyAndClear(Notice notice);

private:
    class Scope;

    // Null where an observer left during a notice, dropped once none runs.
    std::vector<Observer*> Observers;
    unsigned Notifying = 0;
    Watched Lifetime;
};

}  // namespace mox::GUI::Implementation

#include <gui/ObserverList.inl>

#endif
