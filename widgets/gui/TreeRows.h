#ifndef MOX_GUI_TREEROWS_H
#define MOX_GUI_TREEROWS_H

#include <gui/Export.h>
#include <gui/TreeModel.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace mox::GUI::Implementation {

// The rows a tree view shows, as GTK's GtkTreeListModel flattens a tree:
// the root's children and, below each expanded node, its children, depth
// first. Only the expanded nodes are kept, each with its count of children
// and its expanded children; a row is found on the way down from the root
// through the expanded nodes before it, so a million collapsed children
// take no room, and their nodes are asked of the model only when a row of
// theirs is wanted.
class MOX_GUI_API TreeRows {
public:
    using Node = TreeModel::Node;

    // What stands at a row: the node, its parent and its index among the
    // parent's children, its depth (0 for the root's children), and whether
    // it is expanded.
    struct Place {
        Node Id;
        Node Parent;
        std::size_t Index;
        std::size_t Depth;
        bool Expanded;
    };
    // The rows that a change inserted or removed.
    struct Span {
        std::size_t First;
        std::size_t Count;
    };

    TreeRows();

    // Every node collapsed, and the root with that many children.
    void Reset(std::size_t rootChildren);
    std::size_t Count() const;
    // What stands at row, row < Count(); asks model for the node of a
    // collapsed row.
    Place At(const TreeModel& model, std::size_t row) const;
    // The row of parent's child index, if parent is the root or expanded.
    std::optional<std::size_t> RowOf(Node parent, std::size_t index) const;
    bool IsExpanded(Node node) const;
    // The row of an expanded node.
    std::optional<std::size_t> RowOfExpanded(Node node) const;
    // How many rows an expanded node has below it; 0 for a collapsed one.
    std::size_t RowsBelow(Node node) const;

    // Expands the collapsed row, whose node has children children: they
    // come after it. The node must not be expanded elsewhere.
    Span Expand(const TreeModel& model, std::size_t row, std::size_t children);
    // Collapses the expanded row; its descendants go, and with them every
    // expansion below.
    Span Collapse(std::size_t row);

    // The model's notices, for a parent that is the root or expanded: the
    // rows inserted or removed, or none when nothing shown changed.
    std::optional<Span> Insert(Node parent, std::size_t first, std::size_t count);
    std::optional<Span> Remove(Node parent, std::size_t first, std::size_t count);
    // The rows' new places, order[row] for each row, or empty when parent's
    // children are not shown.
    std::vector<std::size_t> Reorder(Node parent, const std::vector<std::size_t>& order);

private:
    // An expanded node, or the root.
    struct Branch {
        Node Id = TreeModel::Root;
        Branch* Up = nullptr;
        // Its index among Up's children, and the depth of its children.
        std::size_t Index = 0;
        std::size_t Depth = 0;
        std::size_t Children = 0;
        // The rows below it: its children and their expanded descendants.
        std::size_t Rows = 0;
        // Its expanded children, by index.
        std::vector<std::unique_ptr<Branch>> Open;
    };

    Branch* Find(Node node);
    const Branch* Find(Node node) const;
    // The row of branch's child index, counted from branch's first child.
    static std::size_t Within(const Branch& branch, std::size_t index);
    // The row of branch's first child.
    std::size_t Start(const Branch& branch) const;
    void Grow(Branch& branch, std::size_t rows, bool more);
    void Forget(const Branch& branch);
    // The expanded children of branch with an index from first on.
    static std::vector<std::unique_ptr<Branch>>::iterator OpenFrom(Branch& branch, std::size_t first);

    Branch Root;
    std::unordered_map<Node, Branch*> Expanded;
};

}  // namespace mox::GUI::Implementation

#endif
