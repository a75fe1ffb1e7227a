#ifndef MOX_GUI_ACCESSIBLENODE_H
#define MOX_GUI_ACCESSIBLENODE_H

#include <gui/Accessible.h>
#include <gui/AccessibleInterfaces.h>
#include <gui/Export.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace mox::GUI {

class Application;
class GraphicObject;

// A node of an application's accessible tree, what assistive technologies
// walk: an object that shows itself (its role is not None), or an item of
// one (AccessibleItems). An object whose role is None is left out and its
// children stand in its place; an object that hides its children
// (AccessibleDescription::HidesChildren) shows its items instead. Siblings
// come in reading order: by lines from top to bottom, each from left to
// right, an object joining the line of the one above it when its middle
// lies above that one's bottom; objects with no area yet come last, in the
// order they were built.
//
// A node names its object and does not keep it alive: use one while the
// object lives, and, for an item, while the item's index means it.
class MOX_GUI_API AccessibleNode {
public:
    explicit AccessibleNode(GraphicObject& object) : Target(&object) {}
    AccessibleNode(GraphicObject& object, std::size_t item) : Target(&object), Index(item) {}

    GraphicObject& Object() const { return *Target; }
    const std::optional<std::size_t>& Item() const { return Index; }

    // The nodes at the top of the application's tree, in reading order.
    static void TopLevel(mox::GUI::Application& app, std::vector<AccessibleNode>& nodes);
    // The node's children, in reading order, then an object's items; an
    // item's are those of its Content.
    void Children(std::vector<AccessibleNode>& nodes) const;
    // The node whose children hold this one; none for a node at the top, or
    // one that is not in the tree.
    std::optional<AccessibleNode> Parent() const;
    // The node that has the application's focus: the object with the focus,
    // or the nearest of its ancestors in the tree (a spin box for its
    // field), or that one's current item; none when nothing has the focus.
    static std::optional<AccessibleNode> Focused(mox::GUI::Application& app);
    // Whether the node is in a tree: an object attached to its application,
    // that shows itself and that no ancestor hides (but as an item's
    // content), or an item that its object has.
    bool IsInTree() const;

    // What assistive technologies are told: what Describe says (or the
    // item's description), with the name and description the program gave
    // the object, the name of the label a layout puts beside an unnamed one
    // (Arrangement::LabelFor), and the states the toolkit knows: Enabled,
    // Visible (it and its ancestors are), Showing (visible, attached, and
    // not clipped away), Focusable and Focused (the node is Focused()).
    AccessibleDescription Describe() const;
    // Where the node lies in the window (GraphicObject::WindowArea).
    Rectangle Area() const;
    // What takes a point of the object's rectangle to the window: the
    // content offsets of its ancestors, for what its interfaces place
    // (AccessibleText's characters).
    Point WindowOffset() const;

    // What the node does: an object's AccessibleAction, an item's actions.
    std::size_t ActionCount() const;
    std::string_view ActionName(std::size_t index) const;
    bool DoAction(std::size_t index) const;
    // The object's interfaces, or null; always null for an item.
    AccessibleValue* Value() const;
    AccessibleText* Text() const;
    AccessibleItems* Items() const;

    bool operator==(const AccessibleNode& other) const { return Target == other.Target && Index == other.Index; }
    bool operator!=(const AccessibleNode& other) const { return !(*this == other); }

private:
    // The object's items, also for an item node.
    AccessibleItems* OwnerItems() const;
    AccessibleItem DescribeItem() const;
    void AddToolkitStates(AccessibleDescription& about) const;

    GraphicObject* Target;
    std::optional<std::size_t> Index;
};

}  // namespace mox::GUI

#endif
