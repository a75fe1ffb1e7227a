#ifndef MOX_GUI_STRINGLISTMODEL_H
#define MOX_GUI_STRINGLISTMODEL_H

#include <gui/Export.h>
#include <gui/ListModel.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace mox::GUI {

// A list of strings, one a row, as Qt's QStringListModel and GTK's
// GtkStringList: each change tells the views that show it.
class MOX_GUI_API StringListModel : public ListModel {
public:
    StringListModel() = default;
    explicit StringListModel(std::vector<std::string> strings);
    StringListModel(std::initializer_list<std::string> strings);

    std::size_t RowCount() const override;
    std::string Text(std::size_t row) const override;
    const std::vector<std::string>& Strings() const;

    // Replaces every row: a reset.
    void SetStrings(std::vector<std::string> strings);
    // row may be RowCount(), to append; a row past it throws std::out_of_range.
    void Insert(std::size_t row, std::string text);
    void Append(std::string text);
    // Removes count rows from first; those past the end are not there to go.
    void Remove(std::size_t first, std::size_t count = 1);
    // Throws std::out_of_range for a row past the end.
    void SetText(std::size_t row, std::string text);
    // Sorts the rows by their bytes, stable, keeping each row's identity for
    // the views (their selection follows the rows).
    void Sort(bool descending = false);

private:
    std::vector<std::string> Rows;
};

}  // namespace mox::GUI

#endif
