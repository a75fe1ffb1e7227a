#ifndef MOX_GUI_OBSERVERLIST_INL
#define MOX_GUI_OBSERVERLIST_INL

#include <algorithm>
#include <utility>

namespace mox::GUI::Implementation {

// Counts the notices running, and drops the observers that left once the
// last one ends, unless a notice destroyed the list.
template <class Observer>
class ObserverList<Observer>::Scope {
public:
    explicit Scope(ObserverList& list) : List(list), Alive(list.Lifetime) { ++List.Notifying; }
    ~Scope()
    {
        if (Alive.Gone() || --List.Notifying > 0) {
            return;
        }
        List.Observers.erase(std::remove(List.Observers.begin(), List.Observers.end(), nullptr), List.Observers.end());
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    bool ListGone() const { return Alive.Gone(); }

private:
    ObserverList& List;
    Watch Alive;
};

template <class Observer>
void ObserverList<Observer>::Add(Observer& observer)
{
    if (std::find(Observers.begin(), Observers.end(), &observer) == Observers.end()) {
        Observers.push_back(&observer);
    }
}

template <class Observer>
void ObserverList<Observer>::Remove(Observer& observer)
{
    const auto found = std::find(Observers.begin(), Observers.end(), &observer);
    if (found == Observers.end()) {
        return;
    }
    if (Notifying > 0) {
        *found = nullptr;
    } else {
        Observers.erase(found);
    }
}

template <class Observer>
template <class Notice>
bool ObserverList<Observer>::Notify(Notice notice)
{
    const Scope scope(*this);
    // Those added during the notice joined after the change: they skip it.
    const std::size_t count = Observers.size();
    for (std::size_t index = 0; index < count && !scope.ListGone(); ++index) {
        if (Observer* observer = Observers[index]) {
            notice(*observer);
        }
    }
    return !scope.ListGone();
}

// Each observer leaves the list as it is told: one that an earlier notice
// destroys has left it meanwhile, and is not told.
template <class Observer>
template <class Notice>
void ObserverList<Observer>::NotifyAndClear(Notice notice)
{
    const Scope scope(*this);
    for (std::size_t index = 0; index < Observers.size() && !scope.ListGone(); ++index) {
        if (Observer* observer = std::exchange(Observers[index], nullptr)) {
            notice(*observer);
        }
    }
}

}  // namespace mox::GUI::Implementation

#endif
