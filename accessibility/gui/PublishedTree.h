#ifndef MOX_GUI_PUBLISHEDTREE_H
#define MOX_GUI_PUBLISHEDTREE_H

#include <gui/AccessibilityObserver.h>
#include <gui/AccessibleNode.h>
#include <gui/AccessibleWindow.h>

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <atk/atk.h>

namespace mox::GUI::Implementation {

// The inside of an AccessibleWindow: the ATK objects of the nodes that
// clients asked for (made on demand, kept until their node goes), the
// children of the nodes as they were last walked, and the observer of the
// application that turns its changes into ATK's signals.
class PublishedTree final : public AccessibilityObserver {
public:
    PublishedTree(mox::GUI::Application& app, std::string title, AccessibleWindow::Placement placement);
    ~PublishedTree();
    PublishedTree(const PublishedTree&) = delete;
    PublishedTree& operator=(const PublishedTree&) = delete;

    mox::GUI::Application& App() const { return Owner; }
    AtkObject* Window() const { return WindowObject; }
    const std::string& Title() const { return Caption; }
    void SetTitle(std::string title);
    bool IsActive() const { return Active; }
    void SetActive(bool active);
    ScreenPlacement Placement() const;

    // The object of a node, made when first asked for; null for a node that
    // is not in the tree. The tree keeps the reference.
    AtkObject* ObjectOf(const AccessibleNode& node);
    // The object of a node if it was made, else null.
    AtkObject* FoundObjectOf(const AccessibleNode& node) const;
    // The children of a node (none: of the window), walked once per round
    // of the host's loop, or again after a change of the tree.
    const std::vector<AccessibleNode>& ChildrenOf(const std::optional<AccessibleNode>& node);
    // The object that holds node among its children: its parent's, or the
    // window.
    AtkObject* ParentObjectOf(const AccessibleNode& node);
    // The node that has the focus: the object with the focus, or the nearest
    // of its ancestors in the tree, or that object's current item; none when
    // nothing has the focus.
    std::optional<AccessibleNode> FocusedNode() const;

    // Runs a call from a client into the application, keeping an exception
    // for the host (TakeFailure) instead of letting it cross ATK's C code.
    template <class Result, class Call>
    Result Guarded(Result failed, Call call);
    std::exception_ptr TakeFailure();

    // Actions called by clients, run at once or kept for the host.
    void SetDefersActions(bool defers) { Deferring = defers; }
    // Does action of node, or keeps it for RunDeferredAction when actions
    // are deferred: then whether the node can do it now.
    bool DoAction(const AccessibleNode& node, std::size_t action);
    bool RunDeferredAction();
    bool HasDeferredActions() const { return !Deferred.empty(); }

    void Flush();

    void ObjectAdded(GraphicObject& object) noexcept override;
    void ObjectDestroyed(const GraphicObject& object) noexcept override;
    void ObjectShown(GraphicObject& object, bool shown) noexcept override;
    void ObjectEnabled(GraphicObject& object, bool enabled) noexcept override;
    void ObjectChanged(GraphicObject& object, const AccessibleEvent& event) noexcept override;

private:
    struct Key {
        const GraphicObject* Object;
        std::size_t Item;
        bool operator==(const Key& other) const { return Object == other.Object && Item == other.Item; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    // An object made, and the key of its parent's when it was made: none for
    // the window. Objects keep their parents. Whether it managed its
    // descendants when made: clients keep the children of one that did not.
    struct Made {
        AtkObject* Object;
        std::optional<Key> Parent;
        bool ManagesDescendants;
    };
    static Key KeyOf(const AccessibleNode& node);

    void Forget();
    void Drop(const Key& key);
    void DropItemsFrom(const GraphicObject& object, std::size_t first);
    void TellAdded(GraphicObject& object);
    void TellLabelledNames(const GraphicObject& label);
    std::optional<AccessibleNode> TextStandIn(GraphicObject& part) const;
    void ForgetLabels(const GraphicObject& object);
    void TellShown(GraphicObject& object, bool shown) noexcept;
    void TellItems(GraphicObject& object, const AccessibleEvent& event);
    void DropDeferredActions(const GraphicObject& object, bool itemsOnly) noexcept;
    bool MustRepublish(GraphicObject& object, const AccessibleEvent& event) const;
    void Withdraw(const GraphicObject& object) noexcept;
    void TellFocus();
    void TellText(AtkObject* atk, AccessibleText& text, const AccessibleEvent& event);
    void TellState(AtkObject* atk, GraphicObject& object, const AccessibleEvent& event);
    // Emits a state change on the objects of object's subtree that were made.
    void TellSubtreeState(const GraphicObject& object, AtkStateType state, bool on);
    std::size_t IndexAmongSiblings(const AccessibleNode& node);
    // Tells a made object's parent that it goes, from what was kept alone:
    // its node is being destroyed, and so may be its ancestors; later, at
    // the end of the round, when it is destroyed.
    void TellRemoved(const Key& key, const Made& made, bool later);
    void TellRemovedLater();

    mox::GUI::Application& Owner;
    std::string Caption;
    AccessibleWindow::Placement Place;
    AtkObject* WindowObject;
    bool Active = false;
    std::unordered_map<Key, Made, KeyHash> Objects;
    // The items made, by object, for the changes of items.
    std::unordered_map<const GraphicObject*, std::map<std::size_t, AtkObject*>> Items;
    // The objects made that take their names from labels, by label.
    std::unordered_multimap<const GraphicObject*, const GraphicObject*> Labelled;
    std::unordered_map<AtkObject*, std::vector<AccessibleNode>> Children;
    std::vector<GraphicObject*> Added;
    // The removals of destroyed objects, told at the end of the round; each
    // holds a reference to the parent and to the child.
    struct Removal {
        AtkObject* Parent;
        guint Index;
        AtkObject* Child;
    };
    std::vector<Removal> Removed;
    struct DeferredAction {
        AccessibleNode Node;
        std::size_t Action;
    };
    bool Deferring = false;
    std::deque<DeferredAction> Deferred;
    std::optional<AccessibleNode> Focused;
    std::exception_ptr Failure;
};

template <class Result, class Call>
Result PublishedTree::Guarded(Result failed, Call call)
{
    try {
        return call();
    } catch (...) {
        if (!Failure) {
            Failure = std::current_exception();
        }
        return failed;
    }
}

}  // namespace mox::GUI::Implementation

#endif
