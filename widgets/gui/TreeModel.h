#ifndef MOX_GUI_TREEMODEL_H
#define MOX_GUI_TREEMODEL_H

#include <gui/Export.h>
#include <gui/ObserverList.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mox::GUI {

// A tree of data for a TreeView, in the shape Qt's QAbstractItemModel and
// GTK's GtkTreeListModel share: each node's children are asked for only
// when a view expands the node, so a tree of a million nodes costs what its
// expanded nodes cost. Nodes are numbers the model gives, each the same for
// as long as its node stands; Root, the invisible node whose children are
// the top-level rows, is 0.
//
// Lifetime: as ListModel's: the model and its observers may be destroyed
// in any order, also from inside a notice.
class MOX_GUI_API TreeModel {
public:
    using Node = std::uint64_t;
    static constexpr Node Root = 0;

    // What a view hears of its model, after each change; a notice may do
    // anything, destroying the model or the observer too.
    class Observer {
    public:
        // parent's children first..first + count - 1 are new; those after
        // moved on by count.
        virtual void ChildrenInserted(Node parent, std::size_t first, std::size_t count) = 0;
        // parent's children that stood at first..first + count - 1 are gone,
        // with their descendants.
        virtual void ChildrenRemoved(Node parent, std::size_t first, std::size_t count) = 0;
        // The data of those children changed; they are the same nodes.
        virtual void ChildrenChanged(Node parent, std::size_t first, std::size_t count) = 0;
        // parent's children in another order: the child that stood at i now
        // stands at order[i], with its descendants.
        virtual void ChildrenReordered(Node parent, const std::vector<std::size_t>& order) = 0;
        virtual void ModelReset() = 0;
        // The model is being destroyed: ask it nothing more.
        virtual void ModelDestroyed() = 0;

    protected:
        ~Observer() = default;
    };

    TreeModel() = default;
    virtual ~TreeModel();
    TreeModel(const TreeModel&) = delete;
    TreeModel& operator=(const TreeModel&) = delete;

    // The number of parent's children: asked when a view shows them.
    virtual std::size_t ChildCount(Node parent) const = 0;
    // parent's child at index, index < ChildCount(parent).
    virtual Node Child(Node parent, std::size_t index) const = 0;
    // The text a view shows for the node.
    virtual std::string Text(Node node) const = 0;
    // Whether the node may have children, for a view to show that it can be
    // expanded without asking for them: ChildCount(node) > 0 by default.
    virtual bool HasChildren(Node node) const;

    void AddObserver(Observer& observer);
    void RemoveObserver(Observer& observer);

protected:
    void NotifyChildrenInserted(Node parent, std::size_t first, std::size_t count);
    void NotifyChildrenRemoved(Node parent, std::size_t first, std::size_t count);
    void NotifyChildrenChanged(Node parent, std::size_t first, std::size_t count);
    void NotifyChildrenReordered(Node parent, const std::vector<std::size_t>& order);
    void NotifyModelReset();

private:
    Implementation::ObserverList<Observer> Observers;
};

}  // namespace mox::GUI

#endif
