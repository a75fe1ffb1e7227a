/*
 * Defaults for a table model: columns aligned at the start, no sorting, and column 0 as a row's
 * text, empty without columns.
 */
#include <gui/TableModel.h>

namespace mox::GUI {

Alignment TableModel::ColumnAlignment(std::size_t) const
{
    return Alignment::Start;
}

bool TableModel::Sort(std::size_t, SortOrder)
{
    return false;
}

std::string TableModel::Text(std::size_t row) const
{
    return ColumnCount() > 0 ? CellText(row, 0) : std::string();
}

}  // namespace mox::GUI
