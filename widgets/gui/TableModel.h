#ifndef MOX_GUI_TABLEMODEL_H
#define MOX_GUI_TABLEMODEL_H

#include <gui/Alignment.h>
#include <gui/Export.h>
#include <gui/ListModel.h>

#include <cstddef>
#include <string>

namespace mox::GUI {

enum class SortOrder { Ascending, Descending };

// Rows of several columns for a TableView, as Qt's QAbstractTableModel: a
// list model whose rows have a text in each column, with a title for each
// column, and sorted by a column when a view asks. Its notices are the
// list's; a change of the columns comes as a reset.
class MOX_GUI_API TableModel : public ListModel {
public:
    virtual std::size_t ColumnCount() const = 0;
    // The text of a row in a column, row < RowCount(), column < ColumnCount().
    virtual std::string CellText(std::size_t row, std::size_t column) const = 0;
    virtual std::string HeaderText(std::size_t column) const = 0;
    // How a column's texts sit in their cells: at the start by default (a
    // column of numbers may say End).
    virtual Alignment ColumnAlignment(std::size_t column) const;
    // Sorts the rows by a column, as a click on its title asks, telling the
    // views with RowsReordered so that their selection follows the rows;
    // true if it sorted. By default the model does not sort: false.
    virtual bool Sort(std::size_t column, SortOrder order);

    // The first column's text.
    std::string Text(std::size_t row) const override;
};

}  // namespace mox::GUI

#endif
