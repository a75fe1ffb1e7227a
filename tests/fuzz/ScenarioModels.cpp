/*
 * Holds a table and a tree in memory as the models behind the views of a widget scenario. A change
 * clamps or refuses its arguments, brings the stored data to its final state and only then sends
 * the notice, so an observer that reads back finds data that agrees with it. Inserting or removing
 * nothing sends no notice. A view that asks for a cell, a title or a node that is not there gets
 * an exception.
 */
#include "ScenarioModels.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace mox::GUI::Testing {

namespace {

// The start and the length of the run of count items from first that lies
// inside size items.
std::pair<std::size_t, std::size_t> Within(std::size_t size, std::size_t first, std::size_t count)
{
    // Clamping first keeps size - first from wrapping below zero. Of 5 items, first 3 and count 9
    // give {3, 2}, and first 8 gives {5, 0}, which the callers take as nothing to do.
    first = std::min(first, size);
    return {first, std::min(count, size - first)};
}

}  // namespace

ScenarioTable::ScenarioTable(std::size_t columns) : Columns(columns)
{
}

std::size_t ScenarioTable::RowCount() const
{
    return Rows.size();
}

std::size_t ScenarioTable::ColumnCount() const
{
    return Columns;
}

std::string ScenarioTable::CellText(std::size_t row, std::size_t column) const
{
    return Rows.at(row).at(column);
}

std::string ScenarioTable::HeaderText(std::size_t column) const
{
    if (column >= Columns) {
        throw std::out_of_range("a view asked for the title of a column the table does not have");
    }
    return "Column " + std::to_string(column);
}

Alignment ScenarioTable::ColumnAlignment(std::size_t column) const
{
    return column % 2 == 0 ? Alignment::Start : Alignment::End;
}

// Each notice is the last step: it may destroy the model.
bool ScenarioTable::Sort(std::size_t column, SortOrder order)
{
    if (column >= Columns) {
        return false;
    }
    // Row numbers are sorted, not rows, so that the old place of each is still known for the
    // notice. Descending swaps the operands, which keeps the comparison strict and leaves rows
    // with equal texts in their order.
    std::vector<std::size_t> byText(Rows.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::stable_sort(byText.begin(), byText.end(), [&](std::size_t a, std::size_t b) {
        return order == SortOrder::Ascending ? Rows[a][column] < Rows[b][column] : Rows[b][column] < Rows[a][column];
    });
    std::vector<std::vector<std::string>> sorted;
    std::vector<std::size_t> placed(Rows.size());
    for (std::size_t at = 0; at < byText.size(); ++at) {
        sorted.push_back(Rows[byText[at]]);
        // byText leads from new places to old ones, and placed is its inverse. Rows c, a, b sorted
        // ascending give byText {1, 2, 0} and placed {2, 0, 1}: old row 0 now stands at 2.
        placed[byText[at]] = at;
    }
    Rows = std::move(sorted);
    NotifyRowsReordered(placed);
    return true;
}

void ScenarioTable::Insert(std::size_t row, std::size_t count, const std::string& text)
{
    row = std::min(row, Rows.size());
    if (count == 0) {
        return;
    }
    std::vector<std::vector<std::string>> fresh(count);
    for (std::size_t added = 0; added < count; ++added) {
        for (std::size_t column = 0; column < Columns; ++column) {
            // Each new row gets exactly Columns cells, as Sort indexes them unchecked. Text x over
            // two columns gives x 0.0 and x 0.1, then x 1.0 and x 1.1.
            fresh[added].push_back(text + " " + std::to_string(added) + "." + std::to_string(column));
        }
    }
    Rows.insert(Rows.begin() + static_cast<std::ptrdiff_t>(row), fresh.begin(), fresh.end());
    NotifyRowsInserted(row, count);
}

void ScenarioTable::Remove(std::size_t row, std::size_t count)
{
    const auto [first, length] = Within(Rows.size(), row, count);
    if (length == 0) {
        return;
    }
    const auto start = Rows.begin() + static_cast<std::ptrdiff_t>(first);
    Rows.erase(start, start + static_cast<std::ptrdiff_t>(length));
    NotifyRowsRemoved(first, length);
}

void ScenarioTable::Change(std::size_t row, const std::string& text)
{
    if (row >= Rows.size()) {
        return;
    }
    for (std::string& cell : Rows[row]) {
        cell = text;
    }
    NotifyRowsChanged(row, 1);
}

void ScenarioTable::Reset(std::size_t columns, std::size_t rows)
{
    Columns = columns;
    Rows.assign(rows, std::vector<std::string>(columns));
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            // Column 0 runs 0, 7, 4, 1 and so on, which is out of order, and row 10 has the texts
            // of row 0, so a sort also meets ties.
            Rows[row][column] = std::to_string((row * 7 + column * 3) % 10);
        }
    }
    NotifyModelReset();
}

ScenarioTree::ScenarioTree() : Nodes(1)
{
}

std::size_t ScenarioTree::ChildCount(Node parent) const
{
    return ChildrenOf(parent).size();
}

TreeModel::Node ScenarioTree::Child(Node parent, std::size_t index) const
{
    return ChildrenOf(parent).at(index);
}

std::string ScenarioTree::Text(Node node) const
{
    if (!Nodes.at(node).Stands) {
        throw std::logic_error("a view asked for the text of a node that was removed");
    }
    return Nodes[node].Text;
}

std::vector<TreeModel::Node> ScenarioTree::Standing() const
{
    std::vector<Node> standing;
    for (Node node = 0; node < Nodes.size(); ++node) {
        if (Nodes[node].Stands) {
            standing.push_back(node);
        }
    }
    return standing;
}

const std::vector<TreeModel::Node>& ScenarioTree::ChildrenOf(Node parent) const
{
    // The call of at throws for a number never given out, the test for a node since removed.
    // Removed entries keep their place in Nodes, so no number is used twice.
    if (!Nodes.at(parent).Stands) {
        throw std::logic_error("a view asked for the children of a node that was removed");
    }
    return Nodes[parent].Children;
}

void ScenarioTree::Add(Node parent, std::size_t index, std::size_t count, const std::string& text)
{
    if (!Nodes.at(parent).Stands || count == 0) {
        return;
    }
    index = std::min(index, Nodes[parent].Children.size());
    std::vector<Node> fresh;
    for (std::size_t added = 0; added < count; ++added) {
        fresh.push_back(Nodes.size());
        Nodes.push_back({text + " " + std::to_string(Nodes.size()), true, {}});
    }
    // Taken only after the loop: push_back may move the entries, and a reference taken earlier
    // would dangle.
    std::vector<Node>& children = Nodes[parent].Children;
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), fresh.begin(), fresh.end());
    NotifyChildrenInserted(parent, index, count);
}

void ScenarioTree::Remove(Node parent, std::size_t index, std::size_t count)
{
    if (!Nodes.at(parent).Stands) {
        return;
    }
    std::vector<Node>& children = Nodes[parent].Children;
    const auto [first, length] = Within(children.size(), index, count);
    if (length == 0) {
        return;
    }
    const auto start = children.begin() + static_cast<std::ptrdiff_t>(first);
    // Fell clears flags and leaves the lists of children alone, so these iterators are still valid
    // for the erase.
    std::for_each(start, start + static_cast<std::ptrdiff_t>(length), [this](Node node) { Fell(node); });
    children.erase(start, start + static_cast<std::ptrdiff_t>(length));
    NotifyChildrenRemoved(parent, first, length);
}

void ScenarioTree::Rename(Node parent, std::size_t index, const std::string& text)
{
    if (!Nodes.at(parent).Stands || index >= Nodes[parent].Children.size()) {
        return;
    }
    Nodes[Nodes[parent].Children[index]].Text = text;
    NotifyChildrenChanged(parent, index, 1);
}

void ScenarioTree::Reverse(Node parent)
{
    if (!Nodes.at(parent).Stands) {
        return;
    }
    std::vector<Node>& children = Nodes[parent].Children;
    std::reverse(children.begin(), children.end());
    std::vector<std::size_t> order(children.size());
    // Filled from the back, so three children give {2, 1, 0}. A reversal is its own inverse, so
    // the list reads the same from old to new as from new to old.
    std::iota(order.rbegin(), order.rend(), std::size_t{0});
    NotifyChildrenReordered(parent, order);
}

void ScenarioTree::Reset()
{
    for (const Node child : Nodes[Root].Children) {
        Fell(child);
    }
    Nodes[Root].Children.clear();
    NotifyModelReset();
}

// Marks the whole subtree, as descendants stay listed under a removed parent and would otherwise
// count as standing. The caller takes the top node out of its parent's list.
void ScenarioTree::Fell(Node node)
{
    Nodes[node].Stands = false;
    for (const Node child : Nodes[node].Children) {
        Fell(child);
    }
}

}  // namespace mox::GUI::Testing
