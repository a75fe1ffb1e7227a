/*
 * Passes the changes of a model on to its observers: a derived model changes its rows, then calls
 * the matching Notify method, which hands the same notice to the observer list.
 */
#include <gui/ListModel.h>

namespace mox::GUI {

// The derived parts are gone already: observers only forget the model.
ListModel::~ListModel()
{
    Observers.NotifyAndClear([](Observer& observer) { observer.ModelDestroyed(); });
}

void ListModel::AddObserver(Observer& observer)
{
    Observers.Add(observer);
}

void ListModel::RemoveObserver(Observer& observer)
{
    Observers.Remove(observer);
}

void ListModel::NotifyRowsInserted(std::size_t first, std::size_t count)
{
    Observers.Notify([=](Observer& observer) { observer.RowsInserted(first, count); });
}

void ListModel::NotifyRowsRemoved(std::size_t first, std::size_t count)
{
    Observers.Notify([=](Observer& observer) { observer.RowsRemoved(first, count); });
}

void ListModel::NotifyRowsChanged(std::size_t first, std::size_t count)
{
    Observers.Notify([=](Observer& observer) { observer.RowsChanged(first, count); });
}

// The order is captured by reference, so it must outlive the whole round: a vector kept in the
// model would go with it if an observer destroys the model.
void ListModel::NotifyRowsReordered(const std::vector<std::size_t>& order)
{
    Observers.Notify([&order](Observer& observer) { observer.RowsReordered(order); });
}

void ListModel::NotifyModelReset()
{
    Observers.Notify([](Observer& observer) { observer.ModelReset(); });
}

}  // namespace mox::GUI
