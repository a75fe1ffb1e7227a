/*
 * Carries a model's changes to its observers: a derived model calls the protected Notify methods,
 * and each passes its arguments through the list to the matching Observer method.
 */
#include <gui/TreeModel.h>

namespace mox::GUI {

TreeModel::~TreeModel()
{
    // The derived model is already destroyed here, so an observer that asked for ChildCount or
    // Child would reach a pure virtual method.
    Observers.NotifyAndClear([](Observer& observer) { observer.ModelDestroyed(); });
}

bool TreeModel::HasChildren(Node node) const
{
    return ChildCount(node) > 0;
}

void TreeModel::AddObserver(Observer& observer)
{
    Observers.Add(observer);
}

void TreeModel::RemoveObserver(Observer& observer)
{
    Observers.Remove(observer);
}

void TreeModel::NotifyChildrenInserted(Node parent, std::size_t first, std::size_t count)
{
    Observers.Notify([=](Observer& observer) { observer.ChildrenInserted(parent, first, count); });
}

void TreeModel::NotifyChildrenRemoved(Node parent, std::size_t first, std::size_t count)
{
    Observers.Notify([=](Observer& observer) { observer.ChildrenRemoved(parent, first, count); });
}

void TreeModel::NotifyChildrenChanged(Node parent, std::size_t first, std::size_t count)
{
    Observers.Notify([=](Observer& observer) { observer.ChildrenChanged(parent, first, count); });
}

void TreeModel::NotifyChildrenReordered(Node parent, const std::vector<std::size_t>& order)
{
    // By reference, as [=] would copy the whole vector into the lambda.
    Observers.Notify([&](Observer& observer) { observer.ChildrenReordered(parent, order); });
}

void TreeModel::NotifyModelReset()
{
    Observers.Notify([](Observer& observer) { observer.ModelReset(); });
}

}  // namespace mox::GUI
