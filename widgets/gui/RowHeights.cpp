/*
 * Answers where a row starts and which row lies at a height, in one of two modes. With uniform
 * rows only the count and one height are kept, and answers are plain arithmetic. With measured
 * rows, Heights is the source and Tree is derived from it: SetHeight patches the tree, while
 * changes to the number or order of rows rebuild it.
 */
#include <gui/RowHeights.h>

#include <algorithm>

namespace mox::GUI::Implementation {

namespace {

std::size_t LowestBit(std::size_t index)
{
    // Unsigned wraparound makes this the two's complement negation: 12 is 1100 in binary and gives
    // 4.
    return index & (~index + 1);
}

}  // namespace

void RowHeights::Reset(std::size_t count, double height)
{
    Rows = count;
    Uniform = height;
    if (Measured) {
        Heights.assign(count, height);
        Build();
    }
}

void RowHeights::SetMeasured(bool measured)
{
    // Returning early keeps the heights already measured; a real switch drops them.
    if (measured == Measured) {
        return;
    }
    Measured = measured;
    Heights.clear();
    Tree.clear();
    if (measured) {
        Heights.assign(Rows, Uniform);
        Build();
    }
}

bool RowHeights::IsMeasured() const
{
    return Measured;
}

std::size_t RowHeights::Count() const
{
    return Rows;
}

double RowHeights::Estimate() const
{
    return Uniform;
}

double RowHeights::Height(std::size_t row) const
{
    return Measured ? Heights[row] : Uniform;
}

double RowHeights::Top(std::size_t row) const
{
    if (!Measured) {
        return static_cast<double>(row) * Uniform;
    }
    double sum = 0;
    // Each step drops the lowest set bit: Top(6) adds Tree[6], rows 4 and 5, to Tree[4], rows 0 to
    // 3.
    for (std::size_t index = row; index > 0; index -= LowestBit(index)) {
        sum += Tree[index];
    }
    return sum;
}

double RowHeights::Total() const
{
    return Top(Rows);
}

// Walks down the tree from its largest power of two, as a binary search
// over the prefix sums that reads one node a level.
std::size_t RowHeights::RowAt(double y) const
{
    if (Rows == 0) {
        return 0;
    }
    // Written as a negation so that NaN also ends here.
    if (!(y > 0)) {
        return 0;
    }
    if (!Measured) {
        const double row = Uniform > 0 ? y / Uniform : 0;
        // Compared as doubles before the cast, since converting a value too large for size_t is
        // undefined.
        return row < static_cast<double>(Rows - 1) ? static_cast<std::size_t>(row) : Rows - 1;
    }
    std::size_t step = 1;
    while (step * 2 <= Rows) {
        step *= 2;
    }
    std::size_t before = 0;
    double below = 0;
    for (; step > 0; step /= 2) {
        const std::size_t next = before + step;
        // With heights 10, 20, 30 and y = 30, step 2 takes Tree[2] = 30 and step 1 would reach 60,
        // so the answer is row 2. Equality moves on, because a row starts at its own top.
        if (next <= Rows && below + Tree[next] <= y) {
            before = next;
            below += Tree[next];
        }
    }
    return std::min(before, Rows - 1);
}

void RowHeights::SetHeight(std::size_t row, double height)
{
    if (!Measured || row >= Rows) {
        return;
    }
    const double change = height - Heights[row];
    if (change == 0) {
        return;
    }
    Heights[row] = height;
    // Visits just the nodes that cover the row: for row 2 of 8, these are 3, 4 and 8.
    for (std::size_t index = row + 1; index <= Rows; index += LowestBit(index)) {
        Tree[index] += change;
    }
}

void RowHeights::Insert(std::size_t first, std::size_t count)
{
    Rows += count;
    if (Measured) {
        Heights.insert(Heights.begin() + static_cast<std::ptrdiff_t>(std::min(first, Heights.size())), count, Uniform);
        Build();
    }
}

void RowHeights::Remove(std::size_t first, std::size_t count)
{
    if (first >= Rows) {
        return;
    }
    // Clamped by subtraction, so first + count cannot overflow: removing 5 from row 8 of 10
    // removes 2.
    count = std::min(count, Rows - first);
    Rows -= count;
    if (Measured) {
        const auto start = Heights.begin() + static_cast<std::ptrdiff_t>(first);
        Heights.erase(start, start + static_cast<std::ptrdiff_t>(count));
        Build();
    }
}

void RowHeights::Reorder(const std::vector<std::size_t>& order)
{
    if (!Measured) {
        return;
    }
    // Rows that order does not reach fall back to the estimate. Heights 10, 20, 30 with order 2,
    // 0, 1 become 20, 30, 10.
    std::vector<double> moved(Rows, Uniform);
    for (std::size_t row = 0; row < Rows && row < order.size(); ++row) {
        if (order[row] < Rows) {
            moved[order[row]] = Heights[row];
        }
    }
    Heights = std::move(moved);
    Build();
}

// Each node adds itself to its parent once: linear in the rows.
void RowHeights::Build()
{
    Tree.assign(Rows + 1, 0);
    // Ascending order means a node is complete before it is added to its parent. Tree[0] stays
    // unused.
    for (std::size_t index = 1; index <= Rows; ++index) {
        Tree[index] += Heights[index - 1];
        const std::size_t parent = index + LowestBit(index);
        if (parent <= Rows) {
            Tree[parent] += Tree[index];
        }
    }
}

}  // namespace mox::GUI::Implementation
