/*
 * Shows a table model as rows of cells beneath a header of titles. The table keeps vectors indexed
 * by column (titles, widths, whether a width was set, cell factories), and TakeColumns sizes them
 * together when the model is reset. The header reads them to draw, and calls SetColumnWidth and
 * SortBy from pointer events; each row's Cells uses them to make, bind and place its cells.
 * Changes to rows arrive through the model's observer calls and go on to RowView. Binding and
 * sorting call out to code that may destroy the table, so both check a Tracker before touching
 * members again.
 */
#include <gui/TableView.h>

#include <gui/Application.h>
#include <gui/Label.h>
#include <gui/LayoutUtilities.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace mox::GUI {

namespace {

// These count in line heights, so they scale with the font: at a line height of 20, a column is at
// least 40 wide, and 100 or more by default, and an arrow key scrolls by 60.
constexpr float LeastLinesWide = 2;
constexpr float DefaultLinesWide = 5;
constexpr float LinesPerKey = 3;

// The side of the sort indicator, and the room it takes at the right of a
// title.
float IndicatorSize(const Theme& theme)
{
    // The line height is rounded before it is halved: 16.6 gives 17, then 8.5, then 9, where
    // halving first would give 8.
    return std::round(std::round(theme.Font.LineHeight()) * 0.5F);
}

float IndicatorRoom(const Theme& theme)
{
    return IndicatorSize(theme) + theme.Padding;
}

}  // namespace

// Runs in the table's initialiser list, before the vectors of columns exist, so it may only store
// the reference.
TableView::Header::Header(TableView& table) : GraphicObject(Implementation::Unplaced<float>(), 0, table), Table(table)
{
}

void TableView::Header::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Rectangle& area = Area();
    const bool enabled = IsEnabled();
    Painter::FillRectangle(area, Look::Face(theme, {enabled, false, false, false}));
    const Colour ink = enabled ? theme.Text : theme.DisabledText;
    // The titles scroll with the rows: with the viewport at 10 and an offset of 30, column 0
    // starts at -20.
    const float start = Table.Viewport().Left - Table.HorizontalOffset();
    for (std::size_t column = 0; column < Table.TitleTexts.size(); ++column) {
        const float left = start + Table.ColumnOffset(column);
        const float right = left + Table.ShownWidth(column);
        if (right <= area.Left || left >= area.Right) {
            continue;
        }
        const bool sorted = Table.SortedColumn == column;
        // Only the sorted column gives up room for the indicator, so the other titles can use
        // their full width.
        const float room = sorted ? IndicatorRoom(theme) : 0;
        // The max keeps the box from turning inside out when a column is narrower than its
        // paddings and the indicator.
        const Rectangle box{left + theme.Padding, area.Top,
                            std::max(left + theme.Padding, right - theme.Padding - room), area.Bottom};
        const Alignment alignment = Table.Source != nullptr ? Table.Source->ColumnAlignment(column) : Alignment::Start;
        Table.TitleTexts[column].Draw(App(), theme, box, alignment, ink);
        if (sorted) {
            // This box is as wide as the room held back above, the indicator and one padding, so
            // centring leaves half a padding on either side.
            DrawIndicator({box.Right, area.Top, right - theme.Padding, area.Bottom}, Table.SortedOrder, ink);
        }
        Painter::FillRectangle({right - theme.FrameWidth, area.Top, right, area.Bottom}, theme.Frame);
    }
    Painter::FillRectangle({area.Left, area.Bottom - theme.FrameWidth, area.Right, area.Bottom}, theme.Frame);
}

// A triangle pointing up for ascending, down for descending, as in Qt's
// Fusion style.
void TableView::Header::DrawIndicator(const Rectangle& box, SortOrder order, Colour colour) const
{
    // The triangle is twice as wide as it is high: a size of 8 spans 4 to each side of the centre,
    // and 2 above and below it. Y grows downwards, so the smaller Y is the upper point.
    const float size = IndicatorSize(Theme::Of(App()));
    const Point centre{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
    const float half = size / 2;
    if (order == SortOrder::Ascending) {
        Painter::FillPolygon({{centre.X - half, centre.Y + half / 2},
                              {centre.X + half, centre.Y + half / 2},
                              {centre.X, centre.Y - half / 2}},
                             colour);
    } else {
        Painter::FillPolygon({{centre.X - half, centre.Y - half / 2},
                              {centre.X + half, centre.Y - half / 2},
                              {centre.X, centre.Y + half / 2}},
                             colour);
    }
}

// A press within a few pixels of a column's right edge resizes it; one
// anywhere else on a title may become a click that sorts.
bool TableView::Header::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left) {
        return false;
    }
    const float start = Table.Viewport().Left - Table.HorizontalOffset();
    // Edges are tried before titles, since the margin reaches into the titles on both sides of an
    // edge. Where two edges are both in reach, the left one wins.
    for (std::size_t column = 0; column < Table.TitleTexts.size(); ++column) {
        const float right = start + Table.ColumnOffset(column) + Table.ShownWidth(column);
        if (std::abs(event.X - right) <= Table.ResizeMargin()) {
            Resizing = column;
            ResizeStartX = event.X;
            // The drawn width, not the given one, so that a stretched last column is dragged from
            // the edge the user sees.
            ResizeStartWidth = Table.ShownWidth(column);
            return true;
        }
    }
    // Only remembered here; the release decides whether it was a click. Right of the columns this
    // is none, and the release then sorts nothing.
    Pressed = Table.ColumnAt(event.X);
    return true;
}

bool TableView::Header::HandlePointerMove(const PointerEvent& event)
{
    if (Resizing) {
        // Measured from where the drag began, not from the last move, so that clamping at the
        // least width adds up no error: pressed at 200 with a width of 80, a move to 230 gives
        // 110.
        Table.SetColumnWidth(*Resizing, ResizeStartWidth + event.X - ResizeStartX);
        return true;
    }
    return Pressed.has_value();
}

bool TableView::Header::HandlePointerRelease(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left) {
        return false;
    }
    // Both states are cleared before the sort, because afterwards this header may be gone. A drag
    // that resized has no pressed column, so it never sorts.
    const std::optional<std::size_t> pressed = Pressed;
    Resizing.reset();
    Pressed.reset();
    if (pressed && Table.ColumnAt(event.X) == pressed) {
        // Only an ascending sort of this same column turns to descending; a third click therefore
        // goes back to ascending.
        const bool again = Table.SortedColumn == pressed && Table.SortedOrder == SortOrder::Ascending;
        // The last step: sorting may destroy the table, and this header.
        Table.SortBy(*pressed, again ? SortOrder::Descending : SortOrder::Ascending);
    }
    return true;
}

void TableView::Header::HandlePointerCancel()
{
    Resizing.reset();
    Pressed.reset();
}

TableView::Cells::Cells(GraphicObject& parent, TableView& table)
    : GraphicObject(Implementation::Unplaced<float>(), 0, parent),
      Table(table)
{
    // A copy: a factory's Make may replace the factories.
    const std::vector<std::shared_ptr<const RowFactory>> factories = Table.CellFactories;
    for (const std::shared_ptr<const RowFactory>& factory : factories) {
        std::unique_ptr<GraphicObject> made = factory->Make(*this);
        // The row places and looks up the cells as its own children, so a widget made elsewhere,
        // or none, is refused. The cells already made go with the vector when this throws.
        if (made == nullptr || made->ParentObject() != this) {
            throw std::logic_error("TableView: a cell factory must make a widget inside the parent it is given");
        }
        Widgets.push_back(std::move(made));
    }
}

// Each cell's binding is a call out, which may replace the cells or
// destroy the table: this row then touches nothing more.
void TableView::Cells::Bind(const RowState& state)
{
    const Tracker self(*this);
    for (std::size_t column = 0; column < Widgets.size(); ++column) {
        // Holding the factory keeps it alive while its Bind runs, even if that call replaces the
        // column's factory.
        const std::shared_ptr<const RowFactory> factory = Table.CellFactories.at(column);
        factory->Bind(*Widgets[column], state);
        if (self.Gone()) {
            return;
        }
    }
    // Placing on each bind, and not only when the area changes, moves the cells when columns were
    // resized but the row itself stayed where it was.
    PlaceCells();
}

GraphicObject* TableView::Cells::Cell(std::size_t column) const
{
    return column < Widgets.size() ? Widgets[column].get() : nullptr;
}

// The height is fixed at the tallest cell's preferred one, while the width may be anything from
// zero up and is at best that of all columns.
SizeHint TableView::Cells::Hint() const
{
    float height = 0;
    for (const std::unique_ptr<GraphicObject>& cell : Widgets) {
        height = std::max(height, cell->Hint().Preferred.Height);
    }
    const float infinity = std::numeric_limits<float>::infinity();
    return {{0, height}, {Table.ContentWidth(), height}, {infinity, height}};
}

void TableView::Cells::Draw()
{
}

void TableView::Cells::HandleAreaChange()
{
    PlaceCells();
}

void TableView::Cells::PlaceCells()
{
    const Rectangle& area = Area();
    const float padding = Table.Padding();
    // Both counts are checked because they can differ: the row may still be making its cells, or
    // TakeColumns may have shortened the widths while old rows wait to be replaced.
    for (std::size_t column = 0; column < Widgets.size() && column < Table.Widths.size(); ++column) {
        const float left = area.Left + Table.ColumnOffset(column);
        const float right = left + Table.ShownWidth(column);
        // The padding lies inside the column, and a column too narrow for it gets a cell of no
        // width rather than a negative one.
        Place(*Widgets[column], {left + padding, area.Top, std::max(left + padding, right - padding), area.Bottom});
    }
}

TableView::TableView(mox::GUI::Application& app, const Rectangle& area, unsigned plane, TableModel& model)
    : RowView(app, area, plane),
      Titles(*this)
{
    // Comes last, since it makes rows, and these need the base, the header and the vectors of
    // columns.
    Observe(model);
}

TableView::TableView(const Rectangle& area, unsigned plane, GraphicObject& parent, TableModel& model)
    : RowView(area, plane, parent),
      Titles(*this)
{
    Observe(model);
}

TableView::TableView(mox::GUI::Application& app, TableModel& model)
    : TableView(app, Implementation::Unplaced<float>(), 0, model)
{
}

TableView::TableView(GraphicObject& parent, TableModel& model)
    : TableView(Implementation::Unplaced<float>(), 0, parent, model)
{
}

TableView::~TableView()
{
    // Null once the model has gone first, when there is no longer anything to unregister from.
    if (Source != nullptr) {
        Source->RemoveObserver(*this);
    }
}

TableModel* TableView::Model() const
{
    return Source;
}

// The rows go with the old model before the new one's columns come.
void TableView::SetModel(TableModel& model)
{
    // Setting the same model again is no reset: the sort indicator, the rows and the widths stay.
    if (&model == Source) {
        return;
    }
    if (Source != nullptr) {
        Source->RemoveObserver(*this);
        Source = nullptr;
    }
    // The indicator told of the old model's order, which says nothing about the new one's. Widths
    // that were set do carry over, by column index.
    SortedColumn.reset();
    Observe(model);
}

std::size_t TableView::ColumnCount() const
{
    return Widths.size();
}

float TableView::ColumnWidth(std::size_t column) const
{
    return Widths.at(column);
}

// A width that is not a number is none; past the largest length, a column
// would put its cells where no coordinate reaches.
void TableView::SetColumnWidth(std::size_t column, float width)
{
    float& shown = Widths.at(column);
    if (std::isnan(width)) {
        return;
    }
    const float least = LeastLinesWide * LineHeight();
    // The upper bound is raised to the least width because std::clamp needs its bounds in order.
    // An infinite width ends at the largest length.
    shown = std::clamp(width, least, std::max(least, static_cast<float>(Implementation::LargestLength)));
    // From here on the width is kept through theme changes and model resets, as long as the column
    // exists.
    WidthSet.at(column) = true;
    Titles.RequestRedraw();
    Rearrange();
    RebindRows();
}

Rectangle TableView::CellArea(std::size_t row, std::size_t column) const
{
    const Rectangle area = RowArea(row);
    const float left = area.Left + ColumnOffset(column);
    return {left, area.Top, left + ShownWidth(column), area.Bottom};
}

std::optional<std::size_t> TableView::ColumnAt(float x) const
{
    float left = Viewport().Left - HorizontalOffset();
    for (std::size_t column = 0; column < Widths.size(); ++column) {
        const float right = left + ShownWidth(column);
        // The left edge belongs to the column and the right one to the next, so no x is in two:
        // with widths of 100 and 80 from 0, x = 100 is column 1.
        if (x >= left && x < right) {
            return column;
        }
        left = right;
    }
    return std::nullopt;
}

Rectangle TableView::HeaderArea() const
{
    return Titles.Area();
}

void TableView::SortBy(std::size_t column, SortOrder order)
{
    if (Source == nullptr || column >= ColumnCount()) {
        return;
    }
    // The model's Sort is foreign code that may destroy this table. While it runs, the indicator
    // still names the previous column.
    const Tracker self(*this);
    const bool sorted = Source->Sort(column, order);
    // A model that did not sort leaves the indicator as it was, and nothing is emitted.
    if (self.Gone() || !sorted) {
        return;
    }
    SortedColumn = column;
    SortedOrder = order;
    Titles.RequestRedraw();
    // Emitted last, so that handlers read the new column and order, and may destroy the table.
    Emit(SortChanged);
}

std::optional<std::size_t> TableView::SortIndicatorColumn() const
{
    return SortedColumn;
}

SortOrder TableView::SortIndicatorOrder() const
{
    return SortedOrder;
}

void TableView::UseDefaultCells()
{
    // All factories are exchanged before the rows are made again, so the rows are rebuilt once and
    // not once for each column.
    for (std::size_t column = 0; column < CellFactories.size(); ++column) {
        CellFactories[column] = std::make_shared<const RowFactory>(DefaultCell(column));
    }
    UseCells();
}

GraphicObject* TableView::CellWidget(std::size_t row, std::size_t column) const
{
    // A row without a widget gives null here, and the cast passes the null on.
    const auto* cells = dynamic_cast<const Cells*>(WidgetOfRow(row));
    return cells != nullptr ? cells->Cell(column) : nullptr;
}

std::string TableView::Text(std::size_t row) const
{
    return Source != nullptr ? Source->Text(row) : std::string();
}

AccessibleRole TableView::ViewRole() const
{
    return AccessibleRole::Table;
}

void TableView::DescribeRow(std::size_t row, AccessibleItem& about) const
{
    // The base fills in the item first, then the role and the name are replaced. Cells "Tea" and
    // "4" make the name "Tea, 4"; with no model, the base's name stays.
    RowView::DescribeRow(row, about);
    about.Role = AccessibleRole::TableRow;
    if (Source == nullptr) {
        return;
    }
    about.Name.clear();
    for (std::size_t column = 0; column < ColumnCount(); ++column) {
        about.Name += (column == 0 ? "" : ", ") + Source->CellText(row, column);
    }
}

SizeHint TableView::Hint() const
{
    SizeHint hint = RowView::Hint();
    const Theme& theme = Theme::Of(App());
    // Adds what surrounds the columns, so that they fit without scrolling: columns of 300, a bar
    // of 12 and a frame of 1 ask for 314.
    const float columns = ContentWidth() + ScrollBar::Thickness(theme) + 2 * theme.FrameWidth;
    hint.Preferred.Width = std::max(hint.Preferred.Width, columns);
    return hint;
}

bool TableView::EmitsSignal(std::string_view name) const
{
    return name == SortChanged || RowView::EmitsSignal(name);
}

std::size_t TableView::ModelRowCount() const
{
    return Source != nullptr ? Source->RowCount() : 0;
}

Rectangle TableView::WidgetArea(std::size_t, const Rectangle& rowArea) const
{
    // The row's widget takes the whole row, since PlaceCells does the padding for each column.
    return rowArea;
}

float TableView::ContentWidth() const
{
    // Sums the given widths, not the shown ones: ShownWidth works out the last column's stretch
    // from this sum, so using it here would never end.
    float width = 0;
    for (const float column : Widths) {
        width += column;
    }
    return width;
}

float TableView::HeaderHeight() const
{
    return LineHeight() + Padding();
}

void TableView::HandleColumnsMoved()
{
    const Rectangle inner = Painter::Inset(Area(), Theme::Of(App()).FrameWidth);
    const Rectangle view = Viewport();
    // The header fills the strip between the frame and the viewport's top, and keeps to the
    // viewport's sides. Sideways scrolling moves the titles drawn in it, not the header.
    Titles.SetArea({view.Left, inner.Top, view.Right, view.Top});
}

bool TableView::HandleKeyPress(const KeyEvent& event)
{
    const bool sideways = event.Key == Keys::Left || event.Key == Keys::Right;
    if (!sideways || event.Modifiers != 0) {
        return RowView::HandleKeyPress(event);
    }
    const float offset = HorizontalOffset();
    const float step = LinesPerKey * LineHeight();
    const Tracker self(*this);
    ScrollHorizontallyTo(offset + (event.Key == Keys::Left ? -step : step));
    // Reports whether anything moved, so at either end the key is left unhandled for others. Gone
    // is asked first, as a destroyed table has no offset to read.
    return self.Gone() || HorizontalOffset() != offset;
}

// The titles' widths follow the theme's font, unless the program set them.
void TableView::HandleThemeChange()
{
    // The widths are renewed before the base handles the change, so that its work starts from the
    // new ones.
    for (std::size_t column = 0; column < Widths.size(); ++column) {
        if (!WidthSet[column]) {
            Widths[column] = DefaultWidth(column);
        }
    }
    RowView::HandleThemeChange();
}

void TableView::Observe(TableModel& model)
{
    // Set before the reset, which reads the columns and rows through it.
    Source = &model;
    model.AddObserver(*this);
    ModelReset();
}

void TableView::SetCellFactory(std::size_t column, RowFactory factory)
{
    // Checked before anything is stored, so a bad factory or column leaves the present cells in
    // place.
    if (!factory.Make || !factory.Bind) {
        throw std::invalid_argument("SetCellFactory: the factory needs both Make and Bind");
    }
    CellFactories.at(column) = std::make_shared<const RowFactory>(std::move(factory));
    UseCells();
}

TableView::RowFactory TableView::DefaultCell(std::size_t column)
{
    return {MakeLabel, [this, column](GraphicObject& widget, const RowState& state) {
                auto& label = static_cast<Label&>(widget);
                // A model that is gone, or now has fewer columns, gives a blank label instead of
                // being asked for a column it lacks.
                const bool shown = Source != nullptr && column < Source->ColumnCount();
                label.SetAlignment(shown ? Source->ColumnAlignment(column) : Alignment::Start, Alignment::Center);
                ShowText(label, shown ? Source->CellText(state.Row, column) : std::string(), state);
            }};
}

TableView::RowFactory TableView::CellsFactory()
{
    // Factories work on two levels: this one makes a whole row, whose Cells then calls the factory
    // of each column. Binding goes down the same way.
    return {[this](GraphicObject& parent) -> std::unique_ptr<GraphicObject> {
                return std::make_unique<Cells>(parent, *this);
            },
            [](GraphicObject& widget, const RowState& state) { static_cast<Cells&>(widget).Bind(state); }};
}

// New rows of cells from the cells' factories, for the same rows.
void TableView::UseCells()
{
    SetRowFactory(CellsFactory());
}

void TableView::TakeColumns()
{
    const std::size_t count = Source != nullptr ? Source->ColumnCount() : 0;
    // The titles come first, since DefaultWidth below measures them.
    TitleTexts.clear();
    for (std::size_t column = 0; column < count; ++column) {
        TitleTexts.emplace_back(Source->HeaderText(column));
    }
    // Columns kept by index hold on to their set widths and factories, and new ones start unset.
    // Going from three columns to two and back forgets what was set for the third.
    Widths.resize(count, 0);
    WidthSet.resize(count, false);
    CellFactories.resize(count);
    for (std::size_t column = 0; column < count; ++column) {
        // Recomputed for old columns too, as their titles may have changed.
        if (!WidthSet[column]) {
            Widths[column] = DefaultWidth(column);
        }
        if (CellFactories[column] == nullptr) {
            CellFactories[column] = std::make_shared<const RowFactory>(DefaultCell(column));
        }
    }
    if (SortedColumn && *SortedColumn >= count) {
        SortedColumn.reset();
    }
    Titles.RequestRedraw();
}

float TableView::DefaultWidth(std::size_t column) const
{
    const Theme& theme = Theme::Of(App());
    const float title = std::ceil(TitleTexts.at(column).TextSize(theme).Width);
    // Room for the indicator is always counted, so sorting does not cut the title. At a line
    // height of 20 and a padding of 4, a title of 42 needs 42 + 8 + 14 = 64 and gets 100, while
    // one of 120 gets 142.
    return std::max(title + 2 * theme.Padding + IndicatorRoom(theme), DefaultLinesWide * LineHeight());
}

float TableView::ShownWidth(std::size_t column) const
{
    if (column + 1 < Widths.size()) {
        return Widths[column];
    }
    const Rectangle view = Viewport();
    // Widths of 100, 80 and 60 in a viewport of 300 show the last at 300 - 180 = 120; in one of
    // 200 it keeps its 60 and the rows scroll. The column must exist, or at throws.
    return std::max(Widths.at(column), view.Right - view.Left - (ContentWidth() - Widths.at(column)));
}

float TableView::ColumnOffset(std::size_t column) const
{
    float offset = 0;
    // Given widths are enough, because only the last column is stretched and none starts after it.
    for (std::size_t before = 0; before < column && before < Widths.size(); ++before) {
        offset += Widths[before];
    }
    return offset;
}

float TableView::ResizeMargin() const
{
    return std::max(2.0F, Padding() / 2);
}

void TableView::RowsInserted(std::size_t first, std::size_t count)
{
    InsertRows(first, count);
}

void TableView::RowsRemoved(std::size_t first, std::size_t count)
{
    RemoveRows(first, count);
}

void TableView::RowsChanged(std::size_t first, std::size_t count)
{
    ChangeRows(first, count);
}

void TableView::RowsReordered(const std::vector<std::size_t>& order)
{
    ReorderRows(order);
}

// The columns may be others: the rows' cells are made again.
void TableView::ModelReset()
{
    // The columns must be taken first: the new rows are made from their factories and placed by
    // their widths.
    TakeColumns();
    ResetRows(CellsFactory());
}

void TableView::ModelDestroyed()
{
    // Cleared first, so the reset finds no columns and no rows and does not call the dying model.
    // Set widths and factories are dropped with the columns.
    Source = nullptr;
    ModelReset();
}

}  // namespace mox::GUI
