#ifndef MOX_GUI_ROWHEIGHTS_H
#define MOX_GUI_ROWHEIGHTS_H

#include <gui/Export.h>

#include <cstddef>
#include <vector>

namespace mox::GUI::Implementation {

// Where each row of a view lies: rows of one height, kept as that height
// alone, or rows of their own heights, kept in a Fenwick tree of prefix
// sums, so that the top of a row and the row at a height each cost
// O(log n) however many rows there are. Rows that were not measured yet
// have the estimate, the height of one row.
class MOX_GUI_API RowHeights {
public:
    // count rows of height, all alike; forgets every measure.
    void Reset(std::size_t count, double height);
    // Keeps a height per row from now on (each starts at the estimate), or
    // goes back to rows of one height.
    void SetMeasured(bool measured);
    bool IsMeasured() const;

    std::size_t Count() const;
    // The estimate: the height of the rows of one height.
    double Estimate() const;
    double Height(std::size_t row) const;
    // The sum of the heights of the rows before row, row <= Count().
    double Top(std::size_t row) const;
    double Total() const;
    // The row that holds the height y: Top(row) <= y < Top(row + 1); the
    // last row for y past the end, and 0 for y before the start. Count()
    // when there is no row.
    std::size_t RowAt(double y) const;

    // Measured rows only: gives the row its own height.
    void SetHeight(std::size_t row, double height);
    // count rows at the estimate come in before first, or go from first on.
    void Insert(std::size_t first, std::size_t count);
    void Remove(std::size_t first, std::size_t count);
    // The rows' heights move with them, for a sort: row r goes to order[r].
    void Reorder(const std::vector<std::size_t>& order);

private:
    // Builds the tree from Heights in O(n).
    void Build();

    std::size_t Rows = 0;
    double Uniform = 0;
    bool Measured = false;
    // Measured rows: each one's height, and the Fenwick tree over them
    // (Tree[i] sums the heights of rows i - lowbit(i) to i - 1, 1-based).
    std::vector<double> Heights;
    std::vector<double> Tree;
};

}  // namespace mox::GUI::Implementation

#endif
