#ifndef MOX_GUI_TESTS_TESTTREE_H
#define MOX_GUI_TESTS_TESTTREE_H

#include <gui/TreeModel.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace mox::GUI::Testing {

// A tree held in memory, node 0 the root, for the tree tests: every change
// tells the views, and the children that views ask for are counted.
class TestTree : public TreeModel {
public:
    TestTree() : Nodes(1) {}

    std::size_t ChildCount(Node parent) const override
    {
        ++ChildCountCalls;
        return Nodes.at(parent).Children.size();
    }
    Node Child(Node parent, std::size_t index) const override
    {
        ++ChildCalls;
        return Nodes.at(parent).Children.at(index);
    }
    std::string Text(Node node) const override { return Nodes.at(node).Text; }
    bool HasChildren(Node node) const override { return !Nodes.at(node).Children.empty(); }

    // Adds a child at index (at the end by default) and tells the views.
    Node Add(Node parent, std::string text, std::size_t index = std::numeric_limits<std::size_t>::max())
    {
        const Node node = Nodes.size();
        Nodes.push_back({std::move(text), parent, {}});
        std::vector<Node>& children = Nodes[parent].Children;
        index = std::min(index, children.size());
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), node);
        NotifyChildrenInserted(parent, index, 1);
        return node;
    }
    // Adds children without telling anyone, as a model filled before it is shown.
    Node AddQuietly(Node parent, std::string text)
    {
        const Node node = Nodes.size();
        Nodes.push_back({std::move(text), parent, {}});
        Nodes[parent].Children.push_back(node);
        return node;
    }
    void Remove(Node parent, std::size_t index, std::size_t count = 1)
    {
        std::vector<Node>& children = Nodes[parent].Children;
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(index),
                       children.begin() + static_cast<std::ptrdiff_t>(index + count));
        NotifyChildrenRemoved(parent, index, count);
    }
    void Rename(Node parent, std::size_t index, std::string text)
    {
        Nodes[Nodes[parent].Children[index]].Text = std::move(text);
        NotifyChildrenChanged(parent, index, 1);
    }
    // Reverses the order of parent's children.
    void Reverse(Node parent)
    {
        std::vector<Node>& children = Nodes[parent].Children;
        std::reverse(children.begin(), children.end());
        std::vector<std::size_t> order(children.size());
        for (std::size_t index = 0; index < order.size(); ++index) {
            order[index] = order.size() - 1 - index;
        }
        NotifyChildrenReordered(parent, order);
    }
    const std::vector<Node>& ChildrenOf(Node parent) const { return Nodes.at(parent).Children; }
    Node ParentOf(Node node) const { return Nodes.at(node).Parent; }
    void Reset() { NotifyModelReset(); }

    mutable std::size_t ChildCountCalls = 0;
    mutable std::size_t ChildCalls = 0;

private:
    struct Entry {
        std::string Text;
        Node Parent;
        std::vector<Node> Children;
    };
    std::vector<Entry> Nodes;
};

}  // namespace mox::GUI::Testing

#endif
