/*
 * Keeps the rows in a vector and reports each change to the views through the notices of
 * ListModel. Each mutator changes Rows first and notifies afterwards, so a view that reads the
 * model during a notice finds the new rows.
 */
#include <gui/StringListModel.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace mox::GUI {

StringListModel::StringListModel(std::vector<std::string> strings) : Rows(std::move(strings))
{
}

StringListModel::StringListModel(std::initializer_list<std::string> strings) : Rows(strings)
{
}

std::size_t StringListModel::RowCount() const
{
    return Rows.size();
}

std::string StringListModel::Text(std::size_t row) const
{
    return Rows.at(row);
}

const std::vector<std::string>& StringListModel::Strings() const
{
    return Rows;
}

// Each notice is the last step: it may destroy the model.
void StringListModel::SetStrings(std::vector<std::string> strings)
{
    Rows = std::move(strings);
    NotifyModelReset();
}

void StringListModel::Insert(std::size_t row, std::string text)
{
    if (row > Rows.size()) {
        throw std::out_of_range("StringListModel::Insert: the row is past the end");
    }
    Rows.insert(Rows.begin() + static_cast<std::ptrdiff_t>(row), std::move(text));
    NotifyRowsInserted(row, 1);
}

void StringListModel::Append(std::string text)
{
    Insert(Rows.size(), std::move(text));
}

void StringListModel::Remove(std::size_t first, std::size_t count)
{
    // Nothing would go, so the views get no notice.
    if (first >= Rows.size() || count == 0) {
        return;
    }
    // Cut to the rows that exist, and the notice carries the cut count: 10 rows from row 3 of 5
    // removes 2.
    count = std::min(count, Rows.size() - first);
    const auto start = Rows.begin() + static_cast<std::ptrdiff_t>(first);
    Rows.erase(start, start + static_cast<std::ptrdiff_t>(count));
    NotifyRowsRemoved(first, count);
}

void StringListModel::SetText(std::size_t row, std::string text)
{
    Rows.at(row) = std::move(text);
    NotifyRowsChanged(row, 1);
}

void StringListModel::Sort(bool descending)
{
    std::vector<std::size_t> byText(Rows.size());
    std::iota(byText.begin(), byText.end(), 0);
    // Sorts row numbers, not strings, to learn where each row goes. Descending swaps the operands
    // instead of reversing the result, so equal rows keep their order both ways.
    std::stable_sort(byText.begin(), byText.end(),
                     [&](std::size_t a, std::size_t b) { return descending ? Rows[b] < Rows[a] : Rows[a] < Rows[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(Rows.size());
    std::vector<std::size_t> order(Rows.size());
    for (std::size_t place = 0; place < byText.size(); ++place) {
        sorted.push_back(std::move(Rows[byText[place]]));
        // Maps each old row to its new place: "c", "a", "b" gives byText 1, 2, 0 and order 2, 0,
        // 1.
        order[byText[place]] = place;
    }
    Rows = std::move(sorted);
    NotifyRowsReordered(order);
}

}  // namespace mox::GUI
