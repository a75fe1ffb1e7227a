#ifndef MOX_GUI_ATKNODES_H
#define MOX_GUI_ATKNODES_H

#include <gui/AccessibleNode.h>

#include <optional>
#include <string>

#include <atk/atk.h>

namespace mox::GUI::Implementation {

class PublishedTree;

// What the ATK object of a node keeps: the tree it belongs to and the node,
// or neither once the node is gone (the object is then defunct, and every
// call on it answers as for nothing), and the strings it last handed out,
// which ATK's getters return without a copy.
struct NodeData {
    PublishedTree* Tree = nullptr;
    // None for the window.
    std::optional<AccessibleNode> Node;
    std::string Name;
    std::string Description;
    std::string ActionName;
};

// The ATK interfaces an object has besides AtkObject and AtkComponent,
// fixed when it is made: a GType for each set.
enum NodeInterface : unsigned {
    ActionInterface = 1U << 0,
    ValueInterface = 1U << 1,
    TextInterface = 1U << 2,
    EditableTextInterface = 1U << 3,
    SelectionInterface = 1U << 4,
    WindowInterface = 1U << 5,
    // Selection of the radio buttons among the children: the checked ones.
    RadioSelectionInterface = 1U << 6,
};

// The interfaces that a node's object needs.
unsigned InterfacesOf(const AccessibleNode& node);
// A new ATK object (one reference, the caller's) for a node of tree, or for
// its window when node is none.
AtkObject* MakeNodeObject(PublishedTree& tree, const std::optional<AccessibleNode>& node, unsigned interfaces);
// The data of one of these objects; null for any other ATK object.
NodeData* DataOf(AtkObject* object);
// Makes the object defunct: it tells so from now on.
void Orphan(AtkObject* object);
// ATK's role for a role, and its state for a state.
AtkRole AtkRoleOf(AccessibleRole role);
AtkStateType AtkStateOf(AccessibleState state);

}  // namespace mox::GUI::Implementation

#endif
