#ifndef MOX_GUI_EXAMPLES_GALLERY_DATAPAGE_H
#define MOX_GUI_EXAMPLES_GALLERY_DATAPAGE_H

#include <gui/Layout.h>
#include <gui/ListView.h>
#include <gui/TabWidget.h>
#include <gui/TableModel.h>
#include <gui/TableView.h>

#include <cstddef>
#include <iosfwd>
#include <string>

namespace gallery {

constexpr int DataRows = 1000;

// The first twenty chemical elements: number, symbol and name.
class Elements : public mox::GUI::TableModel {
public:
    std::size_t RowCount() const override;
    std::size_t ColumnCount() const override;
    std::string CellText(std::size_t row, std::size_t column) const override;
    std::string HeaderText(std::size_t column) const override;
    mox::GUI::Alignment ColumnAlignment(std::size_t column) const override;
};

// The gallery's "Data" tab: a list of a thousand items beside a table of
// elements. A click writes one line to log: "Clicked Item 3",
// "Clicked Hydrogen".
class DataPage {
public:
    DataPage(mox::GUI::TabWidget& tabs, std::ostream& log);
    DataPage(const DataPage&) = delete;
    DataPage& operator=(const DataPage&) = delete;

    // The page, and its widgets for the tests that find them on the screen.
    mox::GUI::GraphicObject& Page;
    mox::GUI::ListView Items;
    Elements Table;
    mox::GUI::TableView Rows;

private:
    std::ostream& Log;
    mox::GUI::Row Whole;
};

}  // namespace gallery

#endif
