/*
 * Stores selected rows as half-open runs, sorted, with at least one unselected row between
 * neighbours. Nearly every operation starts at RunAfter, which finds the first run ending past a
 * row, and works onwards from there. Methods that change the selection must restore that form,
 * since the binary search and the merging rely on it.
 */
#include <gui/RowSelection.h>

#include <algorithm>

namespace mox::GUI {

bool RowSelection::Contains(std::size_t row) const
{
    const auto run = RunAfter(row);
    return run != Selected.end() && run->First <= row;
}

bool RowSelection::IsEmpty() const
{
    return Selected.empty();
}

std::size_t RowSelection::Count() const
{
    std::size_t count = 0;
    for (const Run& run : Selected) {
        count += run.End - run.First;
    }
    return count;
}

const std::vector<RowSelection::Run>& RowSelection::Runs() const
{
    return Selected;
}

std::size_t RowSelection::NextSelected(std::size_t row, std::size_t end) const
{
    const auto run = RunAfter(row);
    if (run == Selected.end()) {
        return end;
    }
    // For a run of 4 to 7, asking from 1 gives 4 and asking from 5 gives 5 itself. The result is
    // capped at end, which also means that nothing was found.
    return std::min(std::max(run->First, row), end);
}

void RowSelection::Clear()
{
    Selected.clear();
}

// The runs that overlap or touch [first, end) become one.
void RowSelection::Add(std::size_t first, std::size_t end)
{
    if (end <= first) {
        return;
    }
    // Searching from first - 1 also finds a run that ends exactly at first. With runs [2, 5) and
    // [8, 10), Add(5, 8) absorbs both into [2, 10).
    auto from = RunAfter(first == 0 ? 0 : first - 1);
    auto to = from;
    while (to != Selected.end() && to->First <= end) {
        first = std::min(first, to->First);
        end = std::max(end, to->End);
        ++to;
    }
    // No run touches the new one, and from is the place that keeps the order.
    if (from == to) {
        Selected.insert(from, {first, end});
        return;
    }
    *from = {first, end};
    Selected.erase(from + 1, to);
}

void RowSelection::Remove(std::size_t first, std::size_t end)
{
    if (end <= first) {
        return;
    }
    auto run = RunAfter(first);
    if (run == Selected.end() || run->First >= end) {
        return;
    }
    // A run that holds [first, end) with rows on both sides splits in two.
    if (run->First < first && run->End > end) {
        // Copied before the run is cut, as its old end is needed: removing [4, 6) from [2, 10)
        // leaves [2, 4) and [6, 10).
        const Run after{end, run->End};
        run->End = first;
        Selected.insert(run + 1, after);
        return;
    }
    // From here the range is cleared in three parts: the first run loses its tail, runs wholly
    // inside go, and the last loses its front. Remove(4, 10) on [2, 5), [7, 8), [9, 12) leaves [2,
    // 4) and [10, 12).
    if (run->First < first) {
        run->End = first;
        ++run;
    }
    auto last = run;
    while (last != Selected.end() && last->End <= end) {
        ++last;
    }
    run = Selected.erase(run, last);
    if (run != Selected.end() && run->First < end) {
        run->First = end;
    }
}

void RowSelection::Toggle(std::size_t row)
{
    if (Contains(row)) {
        Remove(row, row + 1);
    } else {
        Add(row, row + 1);
    }
}

// A run that the new rows split keeps them out: they are not selected.
void RowSelection::RowsInserted(std::size_t first, std::size_t count)
{
    if (count == 0) {
        return;
    }
    auto run = RunAfter(first);
    if (run != Selected.end() && run->First < first) {
        const Run after{first + count, run->End + count};
        run->End = first;
        // Steps past the second half, which is already shifted. Inserting 3 rows at 4 into [2, 6)
        // gives [2, 4) and [7, 9).
        run = Selected.insert(run + 1, after) + 1;
    }
    for (; run != Selected.end(); ++run) {
        run->First += count;
        run->End += count;
    }
}

void RowSelection::RowsRemoved(std::size_t first, std::size_t count)
{
    if (count == 0) {
        return;
    }
    // Afterwards each run lies wholly before first or wholly from first + count on, so subtracting
    // count below cannot wrap.
    Remove(first, first + count);
    // The runs on either side of the gap may now touch.
    std::vector<Run> closed;
    closed.reserve(Selected.size());
    for (const Run& run : Selected) {
        const Run moved = run.First < first ? run : Run{run.First - count, run.End - count};
        // Removing rows 4 and 5 between [2, 4) and [6, 8) moves the second to [4, 6), and the two
        // join as [2, 6).
        if (!closed.empty() && closed.back().End == moved.First) {
            closed.back().End = moved.End;
        } else {
            closed.push_back(moved);
        }
    }
    Selected = std::move(closed);
}

// One mark a row, in the new order, then the runs of marks: linear in the
// rows, however the selection lies.
void RowSelection::RowsReordered(const std::vector<std::size_t>& order)
{
    // With order 2, 0, 1 and rows 0 and 1 selected, marks 2 and 0 are set, giving [0, 1) and [2,
    // 3). Selected rows beyond the end of order are dropped.
    std::vector<bool> marked(order.size(), false);
    for (const Run& run : Selected) {
        for (std::size_t row = run.First; row < run.End && row < order.size(); ++row) {
            if (order[row] < marked.size()) {
                marked[order[row]] = true;
            }
        }
    }
    Selected.clear();
    for (std::size_t row = 0; row < marked.size(); ++row) {
        if (!marked[row]) {
            continue;
        }
        if (!Selected.empty() && Selected.back().End == row) {
            ++Selected.back().End;
        } else {
            Selected.push_back({row, row + 1});
        }
    }
}

std::vector<RowSelection::Run>::iterator RowSelection::RunAfter(std::size_t row)
{
    // Searching by End works because the runs are disjoint and sorted, so their ends ascend too.
    // End is exclusive: a run ending at row is skipped.
    return std::upper_bound(Selected.begin(), Selected.end(), row,
                            [](std::size_t value, const Run& run) { return value < run.End; });
}

std::vector<RowSelection::Run>::const_iterator RowSelection::RunAfter(std::size_t row) const
{
    return std::upper_bound(Selected.begin(), Selected.end(), row,
                            [](std::size_t value, const Run& run) { return value < run.End; });
}

}  // namespace mox::GUI
