#ifndef MOX_GUI_TABLEVIEW_H
#define MOX_GUI_TABLEVIEW_H

#include <gui/Caption.h>
#include <gui/Export.h>
#include <gui/RowView.h>
#include <gui/TableModel.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

// Rows of columns over a TableModel, as Qt's QTableView with its
// horizontal header and GTK's GtkColumnView: a header of the columns'
// titles above the rows (see RowView for the rows, the selection and the
// input, which take whole rows).
//
// A drag on the edge between two titles resizes the column on its left; a
// click on a title sorts the rows by that column through the model
// (TableModel::Sort), ascending, and a second click descending. A sort the
// model made emits "SortChanged" (SortChanged) with a null pointer, and the
// title shows its order. The last column takes the room the others leave;
// rows wider than the viewport scroll sideways, by the horizontal bar, the
// wheel, and Left and Right.
//
// Each cell is a Label with the cell's text by default, in the column's
// alignment; SetCellFactory gives a column widgets of another kind.
//
// Lifetime: as ListView's, with a TableModel.
class MOX_GUI_API TableView : public Implementation::RowView, private ListModel::Observer {
public:
    static constexpr char SortChanged[] = "SortChanged";

    TableView(mox::GUI::Application& app, const Rectangle& area, unsigned plane, TableModel& model);
    TableView(const Rectangle& area, unsigned plane, GraphicObject& parent, TableModel& model);
    TableView(mox::GUI::Application& app, TableModel& model);
    TableView(GraphicObject& parent, TableModel& model);
    ~TableView() override;

    // The model shown; null once it is gone.
    TableModel* Model() const;
    void SetModel(TableModel& model);

    std::size_t ColumnCount() const;
    // The width a column was given: by default its title's with room for
    // the sort indicator, and five lines at least. The last column is drawn
    // wider when the others leave it more.
    float ColumnWidth(std::size_t column) const;
    // At least two lines wide.
    void SetColumnWidth(std::size_t column, float width);
    // Where a row's cell lies, in or out of view.
    Rectangle CellArea(std::size_t row, std::size_t column) const;
    // The column at x, or none.
    std::optional<std::size_t> ColumnAt(float x) const;
    // The header of the titles, above the viewport.
    Rectangle HeaderArea() const;

    // Asks the model to sort, as a click on the column's title does.
    void SortBy(std::size_t column, SortOrder order);
    // The column the rows were last sorted by, and in which order.
    std::optional<std::size_t> SortIndicatorColumn() const;
    SortOrder SortIndicatorOrder() const;

    // A column's cells of Widget, made and shown as RowView::FactoryOf
    // says; bind is told each row's state. Replaces every row's widgets.
    template <class Widget, class Make, class Bind>
    void SetCellFactory(std::size_t column, Make make, Bind bind);
    void UseDefaultCells();
    // The widget of a row's cell, or null when the row has none.
    GraphicObject* CellWidget(std::size_t row, std::size_t column) const;

    // The first column's text, which type-ahead searches.
    std::string Text(std::size_t row) const override;
    // Preferred: the columns' widths, and the list's height.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;

protected:
    std::size_t ModelRowCount() const override;
    Rectangle WidgetArea(std::size_t row, const Rectangle& rowArea) const override;
    float ContentWidth() const override;
    float HeaderHeight() const override;
    void HandleColumnsMoved() override;
    // A table whose rows are table rows, named by their cells' texts.
    AccessibleRole ViewRole() const override;
    void DescribeRow(std::size_t row, AccessibleItem& about) const override;
    bool HandleKeyPress(const KeyEvent& event) override;
    void HandleThemeChange() override;

private:
    // The titles: it draws them and answers the drags and clicks on them.
    class Header : public GraphicObject {
    public:
        Header(TableView& table);

    protected:
        void Draw() override;
        bool HandlePointerPress(const PointerEvent& event) override;
        bool HandlePointerMove(const PointerEvent& event) override;
        bool HandlePointerRelease(const PointerEvent& event) override;
        void HandlePointerCancel() override;

    private:
        void DrawIndicator(const Rectangle& box, SortOrder order, Colour colour) const;

        TableView& Table;
        std::optional<std::size_t> Resizing;
        float ResizeStartX = 0;
        float ResizeStartWidth = 0;
        std::optional<std::size_t> Pressed;
    };

    // A row's widget: its cells, placed in the columns.
    class Cells : public GraphicObject {
    public:
        Cells(GraphicObject& parent, TableView& table);
        void Bind(const RowState& state);
        GraphicObject* Cell(std::size_t column) const;
        // As tall as its tallest cell.
        SizeHint Hint() const override;

    protected:
        void Draw() override;
        void HandleAreaChange() override;

    private:
        void PlaceCells();

        TableView& Table;
        std::vector<std::unique_ptr<GraphicObject>> Widgets;
    };

    // The table's rows are Cells: a factory of rows is the cells'.
    using RowView::SetRowFactory;
    using RowView::UseDefaultRows;

    void Observe(TableModel& model);
    void SetCellFactory(std::size_t column, RowFactory factory);
    RowFactory DefaultCell(std::size_t column);
    // Rows of Cells.
    RowFactory CellsFactory();
    void UseCells();
    // Takes the model's columns, keeping the widths of those it had.
    void TakeColumns();
    float DefaultWidth(std::size_t column) const;
    // The width a column is drawn with, the last one stretched.
    float ShownWidth(std::size_t column) const;
    // From the rows' left edge to the column's.
    float ColumnOffset(std::size_t column) const;
    float ResizeMargin() const;

    void RowsInserted(std::size_t first, std::size_t count) override;
    void RowsRemoved(std::size_t first, std::size_t count) override;
    void RowsChanged(std::size_t first, std::size_t count) override;
    void RowsReordered(const std::vector<std::size_t>& order) override;
    void ModelReset() override;
    void ModelDestroyed() override;

    TableModel* Source = nullptr;
    Header Titles;
    std::vector<Implementation::Caption> TitleTexts;
    std::vector<float> Widths;
    std::vector<bool> WidthSet;
    std::vector<std::shared_ptr<const RowFactory>> CellFactories;
    std::optional<std::size_t> SortedColumn;
    SortOrder SortedOrder = SortOrder::Ascending;
};

}  // namespace mox::GUI

#include <gui/TableView.inl>

#endif
