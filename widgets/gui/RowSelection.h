#ifndef MOX_GUI_ROWSELECTION_H
#define MOX_GUI_ROWSELECTION_H

#include <gui/Export.h>

#include <cstddef>
#include <vector>

namespace mox::GUI {

// The selected rows of a view, as runs of neighbouring rows, so that
// selecting a million rows costs one run: sorted, disjoint and never
// touching (neighbouring runs merge). Rows follow the model's notices, as
// Qt's selection model follows its model's.
class MOX_GUI_API RowSelection {
public:
    // The rows First to End - 1.
    struct Run {
        std::size_t First;
        std::size_t End;
        bool operator==(const Run& other) const { return First == other.First && End == other.End; }
    };

    bool Contains(std::size_t row) const;
    bool IsEmpty() const;
    // The number of rows selected.
    std::size_t Count() const;
    const std::vector<Run>& Runs() const;
    // The first selected row at or after row, or End when there is none.
    std::size_t NextSelected(std::size_t row, std::size_t end) const;

    void Clear();
    // Selects or deselects the rows first to end - 1; nothing when end <= first.
    void Add(std::size_t first, std::size_t end);
    void Remove(std::size_t first, std::size_t end);
    void Toggle(std::size_t row);

    // The model's notices: rows come in before first, or go from first on,
    // or move to order[row] (rows past the order's end are dropped).
    void RowsInserted(std::size_t first, std::size_t count);
    void RowsRemoved(std::size_t first, std::size_t count);
    void RowsReordered(const std::vector<std::size_t>& order);

    bool operator==(const RowSelection& other) const { return Selected == other.Selected; }
    bool operator!=(const RowSelection& other) const { return !(*this == other); }

private:
    // The first run that ends after row.
    std::vector<Run>::iterator RunAfter(std::size_t row);
    std::vector<Run>::const_iterator RunAfter(std::size_t row) const;

    std::vector<Run> Selected;
};

}  // namespace mox::GUI

#endif
