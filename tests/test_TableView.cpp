// The table view: cells placed in their columns under a header, columns
// resized by dragging the titles' edges, sorting through the model by a
// click on a title, rows wider than the view, and destruction in any order.
#include "support/OffscreenContext.h"
#include "support/WidgetTest.h"

#include <gui/CheckBox.h>
#include <gui/Label.h>
#include <gui/TableView.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// Fruit with a count and a colour; sorts by any column, the count as a
// number.
class FruitTable : public TableModel {
public:
    using Row = std::array<std::string, 3>;

    std::size_t RowCount() const override { return Rows.size(); }
    std::size_t ColumnCount() const override { return Columns; }
    // Both lookups are checked, so a row or column past the end throws std::out_of_range.
    std::string CellText(std::size_t row, std::size_t column) const override { return Rows.at(row).at(column); }
    // The column must be below 3; it goes straight into the array.
    std::string HeaderText(std::size_t column) const override
    {
        static const char* const titles[] = {"Name", "Count", "Colour"};
        return titles[column];
    }
    Alignment ColumnAlignment(std::size_t column) const override
    {
        return column == 1 ? Alignment::End : Alignment::Start;
    }
    // Sorts row numbers first and the rows by them afterwards, as the view has to learn where each
    // old row went. False means that nothing was reordered, and then no notice is sent.
    bool Sort(std::size_t column, SortOrder order) override
    {
        // Counted before the refusal, so a test can see that the model was asked even when it did
        // not sort.
        ++Sorts;
        if (!Sortable) {
            return false;
        }
        std::vector<std::size_t> byKey(Rows.size());
        std::iota(byKey.begin(), byKey.end(), 0);
        // Counts are compared as numbers, since as text "120" would come before "3". std::stoi
        // throws on a count that does not start with a number.
        const auto key = [&](std::size_t row) { return column == 1 ? std::stoi(Rows[row][1]) : 0; };
        // Descending swaps the operands instead of negating the result: equal keys must be less in
        // neither direction, as std::stable_sort requires. Rows with equal keys so keep their
        // order both ways.
        std::stable_sort(byKey.begin(), byKey.end(), [&](std::size_t a, std::size_t b) {
            const bool less = column == 1 ? key(a) < key(b) : Rows[a][column] < Rows[b][column];
            const bool more = column == 1 ? key(b) < key(a) : Rows[b][column] < Rows[a][column];
            return order == SortOrder::Ascending ? less : more;
        });
        std::vector<Row> sorted;
        // The inverse of byKey, which gives the old row for each new place; this gives the new
        // place for each old row. Counts 12, 3, 120 sorted descending make byKey {2, 0, 1} and
        // placed {1, 2, 0}: old row 0, with 12, is now row 1.
        std::vector<std::size_t> placed(Rows.size());
        for (std::size_t at = 0; at < byKey.size(); ++at) {
            sorted.push_back(Rows[byKey[at]]);
            placed[byKey[at]] = at;
        }
        // The new rows are in place before the notice goes out, since whoever hears it may read
        // cells at once.
        Rows = sorted;
        NotifyRowsReordered(placed);
        return true;
    }
    // Only the number of columns falls; each row keeps its three texts. The change is announced as
    // a full reset.
    void Narrow()
    {
        Columns = 2;
        NotifyModelReset();
    }

    std::vector<Row> Rows{{"Cherry", "12", "red"}, {"Apple", "3", "green"}, {"Banana", "120", "yellow"}};
    std::size_t Columns = 3;
    bool Sortable = true;
    int Sorts = 0;
};

// Reads four bytes a pixel and leaves out the fourth. At a width of 420, x = 3 and y = 2 start at
// byte (2 * 420 + 3) * 4 = 3372. Nothing is checked: x and y must lie inside the picture, and
// width must be that of the context, not of the table.
Colour PixelAt(const std::vector<unsigned char>& rows, int width, int x, int y)
{
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rows[at], rows[at + 1], rows[at + 2]};
}

// Sets a table over the fruit model, with a clock of its own; the SortChanged signals it watches
// are read back with TakeSignals.
class TableViewTest : public WidgetTest {
protected:
    TableViewTest()
    {
        // The clock moves on by 1000 at each reading, so the time the application sees depends on
        // how often it asks and not on the speed of the machine.
        App.SetTimeSource([this] { return Clock += 1000; });
        Watch(Table, TableView::SortChanged);
    }

    // Reads what the table shows, not what the model holds. A cell without a widget, or with one
    // that is no label, becomes "(none)", so it turns up as a difference in the comparison and not
    // as a null pointer.
    std::vector<std::string> Column(std::size_t column) const
    {
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < Table.RowCount(); ++row) {
            const auto* label = dynamic_cast<const Label*>(Table.CellWidget(row, column));
            texts.push_back(label != nullptr ? label->Text() : "(none)");
        }
        return texts;
    }
    // The middle of a column's title.
    void ClickTitle(std::size_t column)
    {
        // The horizontal place comes from the cell in row 0, so the table needs at least one row.
        // The middle keeps clear of the title's edges, where a press would start a resize.
        const Rectangle cell = Table.CellArea(0, column);
        const Rectangle header = Table.HeaderArea();
        Click((cell.Left + cell.Right) / 2, (header.Top + header.Bottom) / 2);
    }

    clock_t Clock = 0;
    // Larger than the table, which is 400 by 200; its 420 is the width that PixelAt is given.
    OffscreenContext Gl{420, 220};
    // Declared before the table that refers to it, and so destroyed after it.
    FruitTable Model;
    TableView Table{App, {0, 0, 400, 200}, 0, Model};
};

TEST_F(TableViewTest, CellsLieInTheirColumnsUnderTheHeader)
{
    EXPECT_EQ(Table.ColumnCount(), 3u);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Cherry", "Apple", "Banana"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"12", "3", "120"}));
    const Rectangle header = Table.HeaderArea();
    const Rectangle view = Table.Viewport();
    EXPECT_EQ(header.Bottom, view.Top);
    EXPECT_EQ(header.Top, 1) << "inside the frame";
    EXPECT_GT(header.Bottom - header.Top, Theme::Of(App).Font.LineHeight());
    // A widget may lie inside its cell at the sides, where there is padding, but has to start at
    // the very top of it.
    for (std::size_t column = 0; column < 3; ++column) {
        const Rectangle cell = Table.CellArea(1, column);
        const Rectangle widget = Table.CellWidget(1, column)->WindowArea();
        EXPECT_GE(widget.Left, cell.Left) << column;
        EXPECT_LE(widget.Right, cell.Right) << column;
        EXPECT_EQ(widget.Top, cell.Top);
    }
    EXPECT_EQ(Table.CellArea(0, 1).Left, Table.CellArea(0, 0).Right);
    EXPECT_EQ(Table.CellArea(0, 2).Right, view.Right) << "the last column takes the room left";
    const auto* count = dynamic_cast<const Label*>(Table.CellWidget(0, 1));
    EXPECT_EQ(count->HorizontalAlignment(), Alignment::End) << "the column's alignment";
    EXPECT_EQ(Table.ColumnAt(Table.CellArea(0, 1).Left + 1), std::optional<std::size_t>(1));
}

TEST_F(TableViewTest, DraggingATitlesEdgeResizesItsColumn)
{
    const float before = Table.ColumnWidth(0);
    const float edge = Table.CellArea(0, 0).Right;
    const Rectangle header = Table.HeaderArea();
    const float middle = (header.Top + header.Bottom) / 2;
    // Grabs the edge from one pixel inside and lets go 39 past it, a way of 40. The width grows by
    // the way moved, not to where the pointer ends, so the grab itself adds no jump.
    Drag(edge - 1, middle, edge + 39, middle);
    EXPECT_EQ(Table.ColumnWidth(0), before + 40);
    EXPECT_EQ(Table.CellArea(0, 1).Left, edge + 40);
    EXPECT_GE(Table.CellWidget(0, 1)->WindowArea().Left, edge + 40) << "the cells moved with it";
    // The drag ends over the header too, yet it must not count as a click on a title.
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{}) << "a resize sorts nothing";
    // The edge now lies at edge + 40. Letting go at -500 would ask for a negative width, so the
    // column stops at its least.
    Drag(edge + 40, middle, -500, middle);
    const float least = 2 * std::round(Theme::Of(App).Font.LineHeight());
    EXPECT_EQ(Table.ColumnWidth(0), least) << "two lines at least";

    // A width that is not a number is no width; one past any length is the
    // largest length, and the table still lays out, draws and scrolls.
    const float edgeNow = Table.CellArea(0, 0).Right;
    // Every ordered comparison with NaN is false, so it can slip through a limit written as
    // comparisons. Column 0 must keep the least width from the drag before.
    Drag(edgeNow - 1, middle, std::numeric_limits<float>::quiet_NaN(), middle);
    Table.SetColumnWidth(1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Table.ColumnWidth(0), least);
    // Columns 0 and 1 start equally wide, so the first width of column 0 serves for column 1 as
    // well.
    EXPECT_EQ(Table.ColumnWidth(1), before) << "not a number";
    // 3e38 is still finite, close to the largest float of about 3.4e38, but the sum of two such
    // widths is infinite; the second value is infinite from the start. Both must end at 1e9.
    for (const float huge : {3e38f, std::numeric_limits<float>::infinity()}) {
        Table.SetColumnWidth(0, huge);
        EXPECT_EQ(Table.ColumnWidth(0), 1e9f) << huge;
        EXPECT_NO_THROW(App.DrawGUI()) << huge;
        EXPECT_NO_THROW(Table.ScrollHorizontallyTo(1e9f)) << huge;
        EXPECT_NO_THROW(Table.SetArea({0, 0, 300, 150})) << huge;
        // Back to the left, so that the next width is tried from the same place.
        Table.ScrollHorizontallyTo(0);
    }
}

TEST_F(TableViewTest, AClickOnATitleSortsThroughTheModel)
{
    Table.SetSelectionMode(SelectionMode::Multiple);
    // Row 0 for now. Sorted by count the order is 3, 12, 120, so the item moves to row 1 and the
    // current row has to move with it instead of keeping its number.
    Table.SetCurrentRow(0);  // Cherry
    ClickTitle(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"3", "12", "120"}));
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{"SortChanged"});
    EXPECT_EQ(Table.SortIndicatorColumn(), std::optional<std::size_t>(1));
    EXPECT_EQ(Table.SortIndicatorOrder(), SortOrder::Ascending);
    EXPECT_EQ(Table.CurrentText(), "Cherry") << "the current row stays on its item";
    // A second click on the same title turns the order round.
    ClickTitle(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"120", "12", "3"}));
    EXPECT_EQ(Table.SortIndicatorOrder(), SortOrder::Descending);
    // Another title starts ascending again, although the last sort was descending.
    ClickTitle(0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Apple", "Banana", "Cherry"}));
    EXPECT_EQ(Table.SortIndicatorOrder(), SortOrder::Ascending);
    TakeSignals();
    Model.Sortable = false;
    ClickTitle(2);
    // Three sorts were carried out and the fourth refused: the table did ask the model.
    EXPECT_EQ(Model.Sorts, 4);
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{}) << "a model that does not sort";
    // Nothing was sorted by column 2, so the indicator stays where the last real sort put it.
    EXPECT_EQ(Table.SortIndicatorColumn(), std::optional<std::size_t>(0));
}

TEST_F(TableViewTest, WideRowsScrollSideways)
{
    // Two columns of 300 are wider than the 400 of the whole table, so the horizontal bar has to
    // appear.
    Table.SetColumnWidth(0, 300);
    Table.SetColumnWidth(1, 300);
    EXPECT_TRUE(Table.HorizontalBar().Visible);
    // Taken while nothing is scrolled, so that the distance moved can be compared with the offset
    // below.
    const float left = Table.CellArea(0, 1).Left;
    App.SetFocus(&Table);
    Press(Keys::Right);
    EXPECT_GT(Table.HorizontalOffset(), 0);
    EXPECT_EQ(Table.CellArea(0, 1).Left, left - Table.HorizontalOffset());
    EXPECT_EQ(Table.CellWidget(0, 1)->WindowArea().Left, Table.CellArea(0, 1).Left + Theme::Of(App).Padding);
    // One key press scrolls by less than the 300 of column 0, so that column is still the one at
    // the left edge.
    EXPECT_EQ(Table.ColumnAt(Table.Viewport().Left + 1), std::optional<std::size_t>(0));
    Press(Keys::Left);
    EXPECT_EQ(Table.HorizontalOffset(), 0);
}

TEST_F(TableViewTest, TheHeaderAndTheSelectionAreDrawnFromTheTheme)
{
    Table.SetCurrentRow(1);
    ClickTitle(0);
    // There is no DrawGUI here: the picture that ReadRows fetches is drawn during Wait.
    App.Wait();
    const std::vector<unsigned char> pixels = Gl.ReadRows();
    const Theme& theme = Theme::Of(App);
    const Rectangle header = Table.HeaderArea();
    EXPECT_EQ(PixelAt(pixels, 420, 3, static_cast<int>(header.Top) + 2), theme.Button);
    // The separator is the last pixel of column 0; Right itself already belongs to column 1.
    const int separator = static_cast<int>(Table.CellArea(0, 0).Right) - 1;
    EXPECT_EQ(PixelAt(pixels, 420, separator, static_cast<int>(header.Top) + 3), theme.Frame);
    // The indicator sits at the right of the sorted title.
    bool indicator = false;
    // Looks through the 20 pixels left of the separator over the whole height of the header. One
    // pixel in the text colour is enough, which leaves the indicator's shape open.
    for (int x = separator - 20; x < separator; ++x) {
        for (int y = static_cast<int>(header.Top); y < static_cast<int>(header.Bottom); ++y) {
            indicator = indicator || PixelAt(pixels, 420, x, y) == theme.Text;
        }
    }
    EXPECT_TRUE(indicator);
    // Asked again after the sort: Apple was made current as row 1, and sorting by name has moved
    // it to row 0.
    const std::size_t row = *Table.CurrentRow();
    const Rectangle selected = Table.CellArea(row, 2);
    EXPECT_EQ(PixelAt(pixels, 420, static_cast<int>(selected.Right) - 3, static_cast<int>(selected.Bottom) - 3),
              theme.Highlight)
        << "the whole row";
}

TEST_F(TableViewTest, CellsOfAColumnFromAFactory)
{
    std::vector<bool> ripe{true, false, true};
    // The first function only makes the check box; the second knows the row and so sets the text
    // and the tick.
    Table.SetCellFactory<CheckBox>(
        2, [](GraphicObject& parent) { return std::make_unique<CheckBox>(parent, ""); },
        [&](CheckBox& box, const RowState& state) {
            box.SetText(Model.CellText(state.Row, 2));
            box.SetChecked(ripe[state.Row]);
        });
    // Row 2 is Banana: ripe[2] is true and its colour is yellow.
    const auto* box = dynamic_cast<const CheckBox*>(Table.CellWidget(2, 2));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(box->Text(), "yellow");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Cherry", "Apple", "Banana"})) << "the other columns stay";
    Table.UseDefaultCells();
    // Column answers "(none)" for a check box, so this also proves that the widgets themselves
    // were changed back to labels.
    EXPECT_EQ(Column(2), (std::vector<std::string>{"red", "green", "yellow"}));
}

// A cell's Bind that replaces its column's factory drops the row of cells
// it is in; the row's other cells are left alone, and the new factory's
// cells come in their place.
TEST_F(TableViewTest, ACellsBindMayReplaceItsOwnFactory)
{
    int replaced = 0;
    const auto plain = [](GraphicObject& parent) { return std::make_unique<CheckBox>(parent, ""); };
    Table.SetCellFactory<CheckBox>(0, plain, [&](CheckBox&, const RowState&) {
        // Only the first call replaces the factory. The new bind neither counts nor replaces, so
        // this cannot go on for ever.
        if (replaced++ == 0) {
            // This replaces the function that is being run, so nothing may follow that still needs
            // its captures. The new bind captures nothing and is the only one that ticks a box,
            // which is how the check below recognises it.
            Table.SetCellFactory<CheckBox>(0, plain, [](CheckBox& box, const RowState&) { box.SetChecked(true); });
        }
    });
    App.DrawGUI();
    EXPECT_GE(replaced, 1);
    const auto* box = dynamic_cast<const CheckBox*>(Table.CellWidget(1, 0));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(Column(1), (std::vector<std::string>{"12", "3", "120"}));
}

TEST_F(TableViewTest, ColumnsComeAgainWithAReset)
{
    Model.Narrow();
    EXPECT_EQ(Table.ColumnCount(), 2u);
    // Asking for a cell in a column that is gone gives null and does not throw.
    EXPECT_EQ(Table.CellWidget(0, 2), nullptr);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"12", "3", "120"}));
    App.Wait();
}

// Works without the fixture, whose members are destroyed in a fixed order; here pointers choose
// which goes first. The application is declared first and so outlives both.
TEST(TableLifetime, TheModelOrTheTableGoesFirst)
{
    Application app(Application::WithoutTrace);
    auto model = std::make_unique<FruitTable>();
    auto table = std::make_unique<TableView>(app, Rectangle{0, 0, 300, 200}, 0, *model);
    // The table still refers to the model as it goes. From then on it has to answer like an empty
    // one: no model, no rows, no columns.
    model.reset();
    EXPECT_EQ(table->Model(), nullptr);
    EXPECT_EQ(table->RowCount(), 0u);
    EXPECT_EQ(table->ColumnCount(), 0u);
    app.Wait();

    // The sort's own signal destroys the table.
    model = std::make_unique<FruitTable>();
    // The new table is built before the assignment destroys the old one, so for a moment both
    // belong to the application.
    table = std::make_unique<TableView>(app, Rectangle{0, 0, 300, 200}, 0, *model);
    table->Connect(TableView::SortChanged, [&] { table.reset(); });
    // A copy, taken while the table still exists: the three pointer events use only this and the
    // application, as the handler destroys the table on the way.
    const Rectangle header = table->HeaderArea();
    app.PointerMoved(20, header.Top + 3);
    app.PointerPressed(20, header.Top + 3, PointerButtons::Left);
    app.PointerReleased(20, header.Top + 3, PointerButtons::Left);
    EXPECT_EQ(table, nullptr);
    // Runs the application once more, which must by now have let go of the destroyed table.
    app.Wait();
}

}  // namespace
}  // namespace mox::GUI::Testing
