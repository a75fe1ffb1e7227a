#include <gui/ListModel.h>

#include <algorithm>

namespace mox::GUI {

// The derived parts are gone already: observers only forget the model.
ListModel::~ListModel()
{
    const std::vector<Observer*> observers = Observers;
    Observers.clear();
    for (Observer* observer : observers) {
        if (observer != nullptr) {
            observer->ModelDestroyed();
        }
    }
}

void ListModel::AddObserver(Observer& observer)
{
    if (std::find(Observers.begin(), Observers.end(), &observer) == Observers.end()) {
        Observers.push_back(&observer);
    }
}

void ListModel::RemoveObserver(Observer& observer)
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

void ListModel::NotifyRowsInserted(std::size_t first, std::size_t count)
{
    Notify([=](Observer& observer) { observer.RowsInserted(first, count); });
}

void ListModel::NotifyRowsRemoved(std::size_t first, std::size_t count)
{
    Notify([=](Observer& observer) { observer.RowsRemoved(first, count); });
}

void ListModel::NotifyRowsChanged(std::size_t first, std::size_t count)
{
    Notify([=](Observer& observer) { observer.RowsChanged(first, count); });
}

void ListModel::NotifyRowsReordered(const std::vector<std::size_t>& order)
{
    Notify([&order](Observer& observer) { observer.RowsReordered(order); });
}

void ListModel::NotifyModelReset()
{
    Notify([](Observer& observer) { observer.ModelReset(); });
}

// Counts the notices running, and drops the observers that left once the
// last one ends, unless a notice destroyed the model.
class ListModel::NoticeScope {
public:
    explicit NoticeScope(ListModel& model) : Model(model), Alive(model.Lifetime) { ++Model.Notifying; }
    ~NoticeScope()
    {
        if (Alive.Gone() || --Model.Notifying > 0) {
            return;
        }
        std::vector<Observer*>& observers = Model.Observers;
        observers.erase(std::remove(observers.begin(), observers.end(), nullptr), observers.end());
    }
    NoticeScope(const NoticeScope&) = delete;
    NoticeScope& operator=(const NoticeScope&) = delete;

    bool ModelGone() const { return Alive.Gone(); }

private:
    ListModel& Model;
    Implementation::Watch Alive;
};

template <class Notice>
void ListModel::Notify(Notice notice)
{
    const NoticeScope scope(*this);
    // Those added during the notice joined after the change: they skip it.
    const std::size_t count = Observers.size();
    for (std::size_t index = 0; index < count; ++index) {
        if (Observer* observer = Observers[index]) {
            notice(*observer);
            if (scope.ModelGone()) {
                return;
            }
        }
    }
}

}  // namespace mox::GUI
