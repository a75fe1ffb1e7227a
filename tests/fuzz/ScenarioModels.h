#ifndef MOX_GUI_TESTS_SCENARIOMODELS_H
#define MOX_GUI_TESTS_SCENARIOMODELS_H

#include <gui/ListModel.h>
#include <gui/TableModel.h>
#include <gui/TreeModel.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {

// A table of a few columns held in memory, which a widget scenario changes
// row by row, sorts and resets with another number of columns, telling the
// views each time.
class ScenarioTable : public TableModel {
public:
    explicit ScenarioTable(std::size_t columns);

    std::size_t RowCount() const override;
    std::size_t ColumnCount() const override;
    std::string CellText(std::size_t row, std::size_t column) const override;
    std::string HeaderText(std::size_t column) const override;
    Alignment ColumnAlignment(std::size_t column) const override;
    bool Sort(std::size_t column, SortOrder order) override;

    // Rows past the end are clamped to it; the texts come from text.
    void Insert(std::size_t row, std::size_t count, const std::string& text);
    void Remove(std::size_t row, std::size_t count);
    void Change(std::size_t row, const std::string& text);
    // Every row anew, in as many columns.
    void Reset(std::size_t columns, std::size_t rows);

private:
    std::size_t Columns;
    std::vector<std::vector<std::string>> Rows;
};

// A tree held in memory, node 0 the root, which a widget scenario grows,
// prunes, renames, reverses and resets, telling the views each time. A
// node's children that a view asks for past the end are asked wrongly:
// they throw.
class ScenarioTree : public TreeModel {
public:
    ScenarioTree();

    std::size_t ChildCount(Node parent) const override;
    Node Child(Node parent, std::size_t index) const override;
    std::string Text(Node node) const override;

    // The nodes that stand now, the root first; a node removed stays out.
    std::vector<Node> Standing() const;
    const std::vector<Node>& ChildrenOf(Node parent) const;
    void Add(Node parent, std::size_t index, std::size_t count, const std::string& text);
    void Remove(Node parent, std::size_t index, std::size_t count);
    void Rename(Node parent, std::size_t index, const std::string& text);
    void Reverse(Node parent);
    // Removes every node but the root, without a notice of each, then
    // tells of a reset.
    void Reset();

private:
    struct Entry {
        std::string Text;
        bool Stands = true;
        std::vector<Node> Children;
    };
    void Fell(Node node);

    std::vector<Entry> Nodes;
};

// Hears a list model's notices, and then does what the scenario says,
// which may destroy the model or the observer.
class ListNotices final : public ListModel::Observer {
public:
    explicit ListNotices(std::function<void()> heard) : Heard(std::move(heard)) {}

    void RowsInserted(std::size_t, std::size_t) override { Heard(); }
    void RowsRemoved(std::size_t, std::size_t) override { Heard(); }
    void RowsChanged(std::size_t, std::size_t) override { Heard(); }
    void RowsReordered(const std::vector<std::size_t>&) override { Heard(); }
    void ModelReset() override { Heard(); }
    void ModelDestroyed() override {}

private:
    std::function<void()> Heard;
};

class TreeNotices final : public TreeModel::Observer {
public:
    explicit TreeNotices(std::function<void()> heard) : Heard(std::move(heard)) {}

    void ChildrenInserted(TreeModel::Node, std::size_t, std::size_t) override { Heard(); }
    void ChildrenRemoved(TreeModel::Node, std::size_t, std::size_t) override { Heard(); }
    void ChildrenChanged(TreeModel::Node, std::size_t, std::size_t) override { Heard(); }
    void ChildrenReordered(TreeModel::Node, const std::vector<std::size_t>&) override { Heard(); }
    void ModelReset() override { Heard(); }
    void ModelDestroyed() override {}

private:
    std::function<void()> Heard;
};

}  // namespace mox::GUI::Testing

#endif
