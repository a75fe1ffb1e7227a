/*
 * Shows the rows of a model through a few widgets that pass from row to row as the view scrolls.
 * Changes of size, theme or row count go through Arrange, which settles the viewport, the bars and
 * the offsets, then calls Refill to pick the rows near the viewport and to take, bind, measure and
 * place their widgets. Clicks, keys and setters that select rows end in Change, which refills
 * before it emits. A derived view must report its model's changes through InsertRows, RemoveRows,
 * ReorderRows, ChangeRows or ResetRows. Factories and signal handlers may destroy the view, so a
 * Tracker is held over such calls and no member is touched once it says Gone.
 */
#include <gui/RowView.h>

#include <gui/Application.h>
#include <gui/Label.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>
#include <gui/ViewportPlan.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace mox::GUI::Implementation {

namespace {

// The rows beyond each edge of the viewport that keep a widget.
constexpr std::size_t ExtraRows = 1;
// Multiplied by the estimated row height: with rows of 20, a DeltaY of 1 takes 60 off the offset.
constexpr double RowsPerNotch = 3;
constexpr clock_t DoubleClickMilliseconds = 400;
constexpr float PreferredLinesWide = 16;
// A view of more rows says that it manages its descendants: assistive
// technologies then ask for the rows they need instead of walking them all,
// and hear of none coming or going. A smaller one's rows are walked, and
// each row added or removed is told.
constexpr std::size_t ManagedRows = 500;
constexpr float PreferredRows = 10;
constexpr float MinimumLines = 3;

bool Has(unsigned modifiers, unsigned bit)
{
    return (modifiers & bit) != 0;
}

float Line(const Theme& theme)
{
    return std::round(theme.Font.LineHeight());
}

float WidthOf(const mox::GUI::Rectangle& area)
{
    return area.Right - area.Left;
}

float HeightOf(const mox::GUI::Rectangle& area)
{
    return area.Bottom - area.Top;
}

// Compares exactly, with no tolerance, which is enough for Place: the same row laid out from the
// same Base gives the same numbers again.
bool SameRectangle(const mox::GUI::Rectangle& a, const mox::GUI::Rectangle& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

}  // namespace

// The port is the direct parent of the row widgets. It keeps no state of its own for drawing:
// selection, current row and offsets live in the view, so Draw calls back there.
RowView::Port::Port(const mox::GUI::Rectangle& area, unsigned plane, RowView& view)
    : GraphicObject(area, plane, view),
      View(view)
{
}

void RowView::Port::Draw()
{
    View.DrawRows();
}

// The port and both bars start with the whole area as a placeholder; the first Arrange gives them
// their real rectangles.
RowView::RowView(mox::GUI::Application& app, const mox::GUI::Rectangle& area, unsigned plane)
    : GraphicObject(app, area, plane),
      Rows(area, 1, *this),
      Vertical(area, 0, *this, Orientation::Vertical),
      Horizontal(area, 0, *this, Orientation::Horizontal)
{
    Start();
}

RowView::RowView(const mox::GUI::Rectangle& area, unsigned plane, GraphicObject& parent)
    : GraphicObject(area, plane, parent),
      Rows(area, 1, *this),
      Vertical(area, 0, *this, Orientation::Vertical),
      Horizontal(area, 0, *this, Orientation::Horizontal)
{
    Start();
}

RowView::~RowView() = default;

// The derived view calls ResetRows once its model is there: the rows' count
// is its to tell.
void RowView::Start()
{
    Rows.SetClipsChildren(true);
    // This only stores the two functions. No widget is made and no text asked for until there are
    // rows to bind, so it can run inside the constructor.
    Factory = std::make_shared<const RowFactory>(DefaultFactory());
    // The view's own calls to SetValue may come back through this handler too; the Arranging flag
    // makes FollowBars ignore those.
    Vertical.Connect(ScrollBar::ValueChanged, [this](void*) { FollowBars(); });
    Horizontal.Connect(ScrollBar::ValueChanged, [this](void*) { FollowBars(); });
}

std::size_t RowView::RowCount() const
{
    return Heights.Count();
}

void RowView::SetSelectionMode(SelectionMode mode)
{
    if (mode == Selecting) {
        return;
    }
    // The mode is stored before Change emits, so a handler of SelectionChanged that asks for Mode
    // gets the new one.
    Selecting = mode;
    Change(KeptBy(mode, Selected, Current), Current);
}

SelectionMode RowView::Mode() const
{
    return Selecting;
}

const RowSelection& RowView::Selection() const
{
    return Selected;
}

bool RowView::IsSelected(std::size_t row) const
{
    return Selected.Contains(row);
}

void RowView::SetSelected(std::size_t row, bool selected)
{
    if (row < RowCount()) {
        Change(WithRow(Selected, Selecting, row, selected), Current);
    }
}

void RowView::SelectRange(std::size_t first, std::size_t end)
{
    // Only the end is cut to the row count: with 10 rows, 8 to 20 selects rows 8 and 9.
    Change(WithRange(Selected, Selecting, first, std::min(end, RowCount())), Current);
}

void RowView::SelectAll()
{
    if (Selecting == SelectionMode::Multiple) {
        SelectRange(0, RowCount());
    }
}

void RowView::ClearSelection()
{
    Change(RowSelection(), Current);
}

std::optional<std::size_t> RowView::CurrentRow() const
{
    return Current;
}

std::string RowView::CurrentText() const
{
    return Current ? Text(*Current) : std::string();
}

// Scrolls first, so that the row has its widget by the time CurrentChanged is emitted. In Single
// mode the row is selected as well; in the other modes the selection stays as it is. The anchor
// moves along, so a later range starts from this row.
void RowView::SetCurrentRow(std::size_t row)
{
    if (row >= RowCount()) {
        return;
    }
    const Tracker self(*this);
    EnsureRowVisible(row);
    if (self.Gone()) {
        return;
    }
    Anchor = row;
    Change(Selecting == SelectionMode::Single ? WithRow(Selected, Selecting, row, true) : Selected, row);
}

void RowView::SetCurrentFollowsPointer(bool follows)
{
    FollowsPointer = follows;
}

bool RowView::CurrentFollowsPointer() const
{
    return FollowsPointer;
}

void RowView::SetFocusFrameAround(bool framed)
{
    if (framed != FramedFocus) {
        FramedFocus = framed;
        RequestRedraw();
    }
}

bool RowView::FocusFrameAround() const
{
    return FramedFocus;
}

double RowView::ScrollOffset() const
{
    return Offset;
}

// With 1000 of content and a viewport of 300 the answer is 700; content shorter than the viewport
// gives 0, which pins the offset to the top.
double RowView::MaximumScrollOffset() const
{
    return std::max(0.0, Heights.Total() - static_cast<double>(std::max(HeightOf(Shown), 0.0F)));
}

// An offset that is not a number is no place: std::clamp would let it through.
void RowView::ScrollTo(double offset)
{
    if (std::isnan(offset)) {
        return;
    }
    // Offsets are kept whole, so a request for 40.3 while at 40 rounds to 40 and ends at the next
    // test without any refill.
    const double clamped = std::round(std::clamp(offset, 0.0, MaximumScrollOffset()));
    if (clamped == Offset) {
        return;
    }
    Offset = clamped;
    // The bars are updated first because Refill runs the factory's functions, after which the view
    // may be gone. Nothing may follow Refill here without a Tracker.
    UpdateBars();
    Refill();
}

void RowView::EnsureRowVisible(std::size_t row)
{
    if (row >= RowCount()) {
        return;
    }
    const double top = Heights.Top(row);
    const double bottom = top + Heights.Height(row);
    const double height = std::max(HeightOf(Shown), 0.0F);
    if (top < Offset) {
        ScrollTo(top);
    } else if (bottom > Offset + height) {
        // Scrolls just far enough: with rows of 20 and a viewport of 100 at offset 0, row 7 ends
        // at 160 and the offset becomes 60. A row taller than the viewport shows its top instead:
        // for one from 200 to 350, the lesser of 200 and 250 is taken.
        ScrollTo(std::min(top, bottom - height));
    }
}

void RowView::ScrollToRow(std::size_t row)
{
    if (row < RowCount()) {
        ScrollTo(Heights.Top(row));
    }
}

float RowView::HorizontalOffset() const
{
    return Across;
}

void RowView::ScrollHorizontallyTo(float offset)
{
    if (std::isnan(offset)) {
        return;
    }
    const float most = std::max(0.0F, ContentWidth() - WidthOf(Shown));
    // When the content is no wider than the viewport the range is 0 to 0, so the view can't move
    // sideways.
    const float clamped = std::round(std::clamp(offset, 0.0F, most));
    if (clamped == Across) {
        return;
    }
    Across = clamped;
    UpdateBars();
    HandleColumnsMoved();
    Refill();
}

void RowView::SetRowHeight(float height)
{
    // Zero stands for no fixed height. Negative, infinite and not-a-number values all become zero,
    // and DefaultRowHeight then falls back to the measured height or to one made from the font.
    FixedRowHeight = std::isfinite(height) ? std::max(height, 0.0F) : 0;
    Heights.Reset(RowCount(), DefaultRowHeight());
    Arrange();
}

float RowView::RowHeight() const
{
    return static_cast<float>(Heights.Estimate());
}

void RowView::SetMeasuredHeights(bool measured)
{
    if (measured == Heights.IsMeasured()) {
        return;
    }
    Heights.SetMeasured(measured);
    Recycled.Refresh();
    Arrange();
}

bool RowView::HasMeasuredHeights() const
{
    return Heights.IsMeasured();
}

mox::GUI::Rectangle RowView::Viewport() const
{
    return Shown;
}

mox::GUI::Rectangle RowView::RowArea(std::size_t row) const
{
    // The subtraction is done in double and only the small difference becomes a float. Far down a
    // long list the row's top and the offset are both too large for a float to hold exactly, while
    // their distance is short. This area follows the live offset; LaidRowArea follows Base.
    const float top = Shown.Top + static_cast<float>(Heights.Top(row) - Offset);
    const float left = Shown.Left - Across;
    const float width = std::max(WidthOf(Shown), ContentWidth());
    return {left, top, left + width, top + static_cast<float>(Heights.Height(row))};
}

std::optional<std::size_t> RowView::RowAt(float x, float y) const
{
    if (RowCount() == 0 || !Implementation::Contains(Shown, x, y)) {
        return std::nullopt;
    }
    const double along = static_cast<double>(y - Shown.Top) + Offset;
    const std::size_t row = Heights.RowAt(along);
    // The row found may end before the point when the rows don't fill the viewport: with 3 rows of
    // 20, a point 75 down lies below the last row's end at 60, and there is no row there.
    if (along >= Heights.Top(row) + Heights.Height(row)) {
        return std::nullopt;
    }
    return row;
}

const ScrollBar& RowView::VerticalBar() const
{
    return Vertical;
}

const ScrollBar& RowView::HorizontalBar() const
{
    return Horizontal;
}

void RowView::SetRowFactory(RowFactory factory)
{
    if (!factory.Make || !factory.Bind) {
        // Thrown before anything changes, so a refused factory leaves the present one and its
        // widgets in place.
        throw std::invalid_argument("SetRowFactory: the factory needs both Make and Bind");
    }
    Factory = std::make_shared<const RowFactory>(std::move(factory));
    DefaultRows = false;
    ReplaceWidgets();
}

// Drops the old widgets and resets the rows before anything is arranged. Calling SetRowFactory and
// then ResetRows would arrange in between, and the new factory would bind rows still counted from
// the old model.
void RowView::ResetRows(RowFactory factory)
{
    if (!factory.Make || !factory.Bind) {
        throw std::invalid_argument("ResetRows: the factory needs both Make and Bind");
    }
    Factory = std::make_shared<const RowFactory>(std::move(factory));
    DefaultRows = false;
    DropWidgets();
    ResetRows();
}

void RowView::UseDefaultRows()
{
    if (DefaultRows) {
        return;
    }
    Factory = std::make_shared<const RowFactory>(DefaultFactory());
    DefaultRows = true;
    ReplaceWidgets();
}

GraphicObject* RowView::WidgetOfRow(std::size_t row) const
{
    return Recycled.WidgetOfRow(row);
}

std::optional<std::size_t> RowView::RowOfWidget(const GraphicObject& object) const
{
    const GraphicObject* widget = &object;
    // Climbs from an object nested inside a row's widget to the child of the port that holds it,
    // since that is what the recycler knows. An object outside the port ends the climb at null.
    while (widget != nullptr && widget->ParentObject() != &Rows) {
        widget = widget->ParentObject();
    }
    return Recycled.RowOf(widget);
}

std::size_t RowView::WidgetCount() const
{
    return Recycled.WidgetCount();
}

bool RowView::EmitsSignal(std::string_view name) const
{
    return name == SelectionChanged || name == CurrentChanged || name == Activated || name == Clicked ||
        GraphicObject::EmitsSignal(name);
}

// Sizes are built from text lines across and rows down. With a line of 20, a frame of 1, rows of
// 24 and no header, the minimum is 62 by 74 and the preferred height is 242. The row is taken as
// at least 1, so that a height of zero doesn't make the view vanish.
SizeHint RowView::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float line = Line(theme);
    const float frames = 2 * theme.FrameWidth;
    const float row = std::max(RowHeight(), 1.0F);
    const float header = HeaderHeight();
    const float infinity = std::numeric_limits<float>::infinity();
    return {{MinimumLines * line + frames, MinimumLines * row + header + frames},
            {PreferredLinesWide * line + ScrollBar::Thickness(theme) + frames, PreferredRows * row + header + frames},
            {infinity, infinity}};
}

mox::GUI::Rectangle RowView::WidgetArea(std::size_t, const mox::GUI::Rectangle& rowArea) const
{
    const float padding = Padding();
    // The right edge never falls left of the left one: a row 6 wide with a padding of 4 gives a
    // widget of no width at 4, instead of a negative one.
    return {rowArea.Left + padding, rowArea.Top, std::max(rowArea.Left + padding, rowArea.Right - padding),
            rowArea.Bottom};
}

void RowView::DrawRow(std::size_t, const mox::GUI::Rectangle&, const Theme&)
{
}

// Zero means that the rows are as wide as the viewport, as the callers take the larger of the two,
// and that there is nothing to scroll sideways.
float RowView::ContentWidth() const
{
    return 0;
}

float RowView::HeaderHeight() const
{
    return 0;
}

void RowView::HandleColumnsMoved()
{
}

// Emits no signal: the same rows stay selected and current, only their numbers shift. A first past
// the end appends. The selection, the current row, the anchor and the recycler must all shift
// together, before Arrange binds rows by the new numbers.
void RowView::InsertRows(std::size_t first, std::size_t count)
{
    if (count == 0) {
        return;
    }
    first = std::min(first, RowCount());
    // The rows in view stay in view: rows that come in above them push the
    // offset down with them.
    const bool above = RowCount() > 0 && Offset > 0 && first <= Heights.RowAt(Offset);
    // The test above needs the old layout, so it comes before the insertion. Rows put in exactly
    // before the top row count as above it, but at offset 0 nothing is pushed and the new rows
    // show.
    Heights.Insert(first, count);
    if (above) {
        // Two rows of 20 put in above move the offset from 100 to 140.
        Offset += Heights.Top(first + count) - Heights.Top(first);
    }
    Selected.RowsInserted(first, count);
    FollowInsertion(Current, first, count);
    FollowInsertion(Anchor, first, count);
    // The row under the pointer may now be another one with the same number, and a second press on
    // it must not count as a double click.
    LastPressRow.reset();
    Recycled.RowsInserted(first, count);
    // The notice may come from inside Make or Bind while Refill is running. The flag ends that
    // round before it uses slots that have since changed, and Refill starts another.
    Disturbed = true;
    TellAccessibility(AccessibleEvent::ItemsInserted(first, count));
    Arrange();
}

void RowView::RemoveRows(std::size_t first, std::size_t count)
{
    if (first >= RowCount() || count == 0) {
        return;
    }
    count = std::min(count, RowCount() - first);
    const std::size_t end = first + count;
    const std::size_t top = Heights.RowAt(Offset);
    if (first < top) {
        // Only the removed rows above the top one count. With rows of 20 at offset 100 the top row
        // is 5; removing rows 3 to 6 takes off rows 3 and 4, and the offset becomes 60. That is
        // where the former row 7, now row 3, begins.
        Offset -= Heights.Top(std::min(end, top)) - Heights.Top(first);
    }
    Heights.Remove(first, count);
    // Asked before the selection is shifted, while first and end still name the rows that go.
    const bool selectionChanged = Selected.NextSelected(first, end) < end;
    Selected.RowsRemoved(first, count);
    // Heights has already lost the rows, so RowCount here is the new count.
    const bool currentChanged = FollowRemoval(Current, first, count, RowCount());
    FollowRemoval(Anchor, first, count, RowCount());
    LastPressRow.reset();
    Recycled.RowsRemoved(first, count);
    Disturbed = true;
    TellAccessibility(AccessibleEvent::ItemsRemoved(first, count));
    const Tracker self(*this);
    // The widgets are settled before the signals go out, so that handlers find the view in its new
    // state.
    Arrange();
    if (!self.Gone()) {
        Announce(selectionChanged, currentChanged);
    }
}

void RowView::ChangeRows(std::size_t first, std::size_t count)
{
    Recycled.RowsChanged(first, count);
    Disturbed = true;
    TellRowsChanged(first, count);
    // The number of rows is the same, so the bars and the viewport need no new plan; heights that
    // are measured are corrected inside Refill.
    Refill();
}

// Each row's name, or, for many rows, everything.
void RowView::TellRowsChanged(std::size_t first, std::size_t count)
{
    if (!IsAccessibilityFollowed()) {
        return;
    }
    if (count > MostRowsTold) {
        TellAccessibility(AccessibleEvent::ItemsReset());
        return;
    }
    for (std::size_t row = first; row < first + count && row < RowCount(); ++row) {
        TellAccessibility(AccessibleEvent::NameChanged(row));
    }
}

// The offset is left alone: the view keeps its place in the list and not the rows that were there.
// Heights and widgets follow the rows to their new numbers.
void RowView::ReorderRows(const std::vector<std::size_t>& order)
{
    Selected.RowsReordered(order);
    FollowReorder(Current, order);
    FollowReorder(Anchor, order);
    LastPressRow.reset();
    Heights.Reorder(order);
    Recycled.RowsReordered(order);
    Disturbed = true;
    TellAccessibility(AccessibleEvent::ItemsReset());
    Refill();
}

// The number of rows is read from the model here; the other notices only adjust it. A model that
// grows or shrinks without a notice therefore leaves RowCount wrong until the next reset. What was
// selected or current is noted before it is cleared, so that signals go out only for what really
// changed.
void RowView::ResetRows()
{
    const bool selectionChanged = !Selected.IsEmpty();
    const bool currentChanged = Current.has_value();
    Selected.Clear();
    Current.reset();
    Anchor.reset();
    LastPressRow.reset();
    Recycled.ReleaseAll();
    Heights.Reset(ModelRowCount(), DefaultRowHeight());
    Offset = 0;
    Disturbed = true;
    TellAccessibility(AccessibleEvent::ItemsReset());
    const Tracker self(*this);
    Arrange();
    if (!self.Gone()) {
        Announce(selectionChanged, currentChanged);
    }
}

void RowView::RebindRows()
{
    // BindSlot passes over a slot that is not Fresh and whose state is the same, so the slots are
    // refreshed before the refill.
    Recycled.Refresh();
    Disturbed = true;
    Refill();
}

void RowView::Rearrange()
{
    Arrange();
}

// Press and release both ask here, so that Clicked compares like with like; hovering asks RowAt
// directly.
std::optional<std::size_t> RowView::RowAtPress(const PointerEvent& event) const
{
    return RowAt(event.X, event.Y);
}

void RowView::MoveTo(std::size_t row, unsigned modifiers)
{
    if (row < RowCount()) {
        MoveCurrent(row, modifiers);
    }
}

// Being enabled or not shows in the rows' ink from this pass on: nothing
// tells a widget when an ancestor is disabled. Binding the rows again may
// destroy the view.
void RowView::Draw()
{
    if (ShownEnabled != IsEnabled()) {
        ShownEnabled = IsEnabled();
        const Tracker self(*this);
        RebindRows();
        if (self.Gone()) {
            return;
        }
    }
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, false, false);
    const mox::GUI::Rectangle& area = Area();
    Painter::FillRectangle(area, Look::Field(theme, state));
    Painter::DrawFrame(area, theme.FrameWidth, theme.Frame);
    // With both bars shown, the corner where they would meet belongs to neither and is filled
    // here.
    if (Horizontal.Visible && Vertical.Visible) {
        const mox::GUI::Rectangle inner = Painter::Inset(area, theme.FrameWidth);
        Painter::FillRectangle({Shown.Right, Shown.Bottom, inner.Right, inner.Bottom}, theme.Window);
    }
    if (FramedFocus) {
        Look::DrawFocus(theme, state, area);
    }
}

bool RowView::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left) {
        return false;
    }
    const std::optional<std::size_t> row = RowAtPress(event);
    const clock_t now = App().Now();
    // Presses on one row at 1000 and 1400 make a pair, at 1000 and 1401 they don't. The test for a
    // row comes first because two presses outside the rows would also compare equal.
    const bool twice = row && LastPressRow == row && now - LastPressTime <= DoubleClickMilliseconds;
    LastPressTime = now;
    // A third press starts another pair.
    LastPressRow = twice ? std::nullopt : row;
    PressedRow = row;
    if (!row) {
        if (PressOutsideClears(Selecting, event.Modifiers)) {
            Change(RowSelection(), Current);
        }
        return true;
    }
    // What a drag does is settled by the modifiers held at the press; those held during later
    // moves are not read.
    Dragged = DragGesture(event.Modifiers);
    Dragging = true;
    const Tracker self(*this);
    // This may scroll and so bind rows, which may destroy the view; the row number was taken
    // before, so the scrolling doesn't change which row was hit.
    EnsureRowVisible(*row);
    if (self.Gone()) {
        return true;
    }
    Apply(ClickGesture(event.Modifiers), *row);
    if (twice && !self.Gone()) {
        Activate();
    }
    return true;
}

// A drag selects from the anchor to the row under the pointer; beyond the
// viewport, it goes on a row past the edge at each move, scrolling.
bool RowView::HandlePointerMove(const PointerEvent& event)
{
    if (!Dragging && FollowsPointer) {
        const std::optional<std::size_t> row = RowAt(event.X, event.Y);
        if (row && row != Current) {
            SetCurrentRow(*row);
        }
        return row.has_value();
    }
    // A drag that can't pick a row still takes the move. A position that is not a number must stop
    // here, as std::clamp would let it through.
    if (!Dragging || RowCount() == 0 || HeightOf(Shown) <= 0 || std::isnan(event.Y)) {
        return Dragging;
    }
    const double along = Offset + static_cast<double>(std::clamp(event.Y, Shown.Top, Shown.Bottom) - Shown.Top);
    std::size_t target = Heights.RowAt(along);
    if (event.Y >= Shown.Bottom) {
        // With rows of 20 and a viewport of 100 at offset 0, the bottom edge is at 100 and 99.5
        // falls in row 4, so the drag goes to row 5. Without the half unit the edge itself would
        // already count as row 5 and the drag would skip to row 6.
        target = std::min(Heights.RowAt(along - 0.5) + 1, RowCount() - 1);
    } else if (event.Y < Shown.Top) {
        // Tested against zero because the row is unsigned and would wrap round.
        target = target > 0 ? target - 1 : 0;
    }
    if (Current == target) {
        return true;
    }
    const Tracker self(*this);
    EnsureRowVisible(target);
    if (!self.Gone()) {
        Apply(Selecting == SelectionMode::Multiple ? Dragged : SelectionGesture::Select, target);
    }
    return true;
}

bool RowView::HandlePointerRelease(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || !Dragging) {
        return false;
    }
    // Cleared before the signal, as a handler may destroy the view. Leaving the pressed row before
    // letting go ends the drag without a click.
    Dragging = false;
    if (PressedRow && RowAtPress(event) == PressedRow) {
        Emit(Clicked);
    }
    return true;
}

void RowView::HandlePointerCancel()
{
    // What the drag has selected so far stays, and no Clicked follows.
    Dragging = false;
}

bool RowView::HandlePointerScroll(const ScrollEvent& event)
{
    const double offset = Offset;
    const float across = Across;
    const double step = RowsPerNotch * Heights.Estimate();
    const Tracker self(*this);
    ScrollTo(Offset - static_cast<double>(event.DeltaY) * step);
    if (self.Gone()) {
        return true;
    }
    ScrollHorizontallyTo(Across - event.DeltaX * static_cast<float>(step));
    // False when neither offset moved, so a scroll at the end of the range counts as not handled.
    // A view destroyed on the way counts as handled, and its offsets are not read.
    return self.Gone() || Offset != offset || Across != across;
}

bool RowView::HandleKeyPress(const KeyEvent& event)
{
    const bool control = Has(event.Modifiers, Modifiers::Control);
    const bool multiple = Selecting == SelectionMode::Multiple;
    switch (event.Key) {
    case Keys::A:
        if (control && multiple) {
            SelectAll();
            return true;
        }
        return false;
    case Keys::Enter:
    case Keys::KeypadEnter:
        // A held key activates once: its repeats are refused.
        if (!Current || event.Repeat) {
            return false;
        }
        Activate();
        return true;
    case Keys::Space:
        // While a search is being typed, a space belongs to it: refusing the key here leaves the
        // space to HandleText.
        if (!Current || IsTyping(App().Now())) {
            return false;
        }
        Apply(SpaceGesture(Selecting, event.Modifiers), *Current);
        return true;
    default:
        break;
    }
    const std::optional<std::size_t> target = KeyTarget(event.Key, Current, Heights, HeightOf(Shown));
    return target && MoveCurrent(*target, event.Modifiers);
}

bool RowView::HandleText(char32_t codepoint)
{
    return TypeAhead(codepoint);
}

void RowView::HandleFocus(bool)
{
    RequestRedraw();
}

bool RowView::AcceptsFocus() const
{
    return true;
}

void RowView::HandleAreaChange()
{
    Arrange();
}

// The font, and with it the rows' height, may be another.
void RowView::HandleThemeChange()
{
    // Zero makes the next MeasureRowHeight measure again, unless a fixed height is set.
    MeasuredRowHeight = 0;
    Recycled.Refresh();
    Disturbed = true;
    Arrange();
}

RowView::RowFactory RowView::DefaultFactory()
{
    RowFactory factory;
    factory.Make = MakeLabel;
    factory.Bind = [this](GraphicObject& widget, const RowState& state) {
        // The cast holds only because the same factory's Make built the widget. This is why a
        // change of factory drops all the widgets first.
        ShowText(static_cast<Label&>(widget), Text(state.Row), state);
    };
    return factory;
}

std::unique_ptr<GraphicObject> RowView::MakeLabel(GraphicObject& parent)
{
    auto label = std::make_unique<Label>(parent, std::string());
    // The view sets its labels' areas itself, so a label whose text changes has no layout to ask
    // for.
    label->SetRequestsLayout(false);
    return label;
}

void RowView::ShowText(Label& label, std::string text, const RowState& state) const
{
    label.SetText(std::move(text));
    // Being disabled goes before being selected, to match DrawRows, which paints the highlight
    // only in an enabled view.
    if (!IsEnabled()) {
        label.UseThemeColour(Label::Ink::DisabledText);
    } else {
        label.UseThemeColour(state.Selected ? Label::Ink::HighlightedText : Label::Ink::Text);
    }
}

// Forgets the measured height too, since it came from a widget of the old kind. The caller must
// arrange afterwards, or the view stays without widgets.
void RowView::DropWidgets()
{
    Recycled.Clear();
    MeasuredRowHeight = 0;
    Disturbed = true;
}

void RowView::ReplaceWidgets()
{
    DropWidgets();
    Arrange();
}

void RowView::Arrange()
{
    const Tracker self(*this);
    // False also covers a Make that replaced the factory: that call has arranged the view itself,
    // and going on here would only repeat it.
    if (!MeasureRowHeight() || self.Gone()) {
        return;
    }
    const Theme& theme = Theme::Of(App());
    const ViewportPlan plan = PlanViewport(Painter::Inset(Area(), theme.FrameWidth), HeaderHeight(),
                                           ScrollBar::Thickness(theme), Heights.Total(), ContentWidth());
    Shown = plan.Viewport;
    // Resizing the bars may change their values; the flag keeps such changes from scrolling the
    // view. It is a plain flag and not a count, and UpdateBars clears it, so UpdateBars must not
    // be called before it is lowered here.
    Arranging = true;
    Rows.SetArea(Shown);
    Vertical.SetVisible(plan.Vertical);
    Horizontal.SetVisible(plan.Horizontal);
    Vertical.SetArea(plan.VerticalBar);
    Horizontal.SetArea(plan.HorizontalBar);
    Arranging = false;
    // A larger viewport shortens the range: with 1000 of content, growing from 300 to 400 brings
    // an offset of 700 back to 600.
    Offset = std::round(std::clamp(Offset, 0.0, MaximumScrollOffset()));
    Across = std::round(std::clamp(Across, 0.0F, std::max(0.0F, ContentWidth() - WidthOf(Shown))));
    UpdateBars();
    HandleColumnsMoved();
    Refill();
}

// Rows of one height take the height of the first row's widget: one is
// made and shown for row 0, then kept for later.
bool RowView::MeasureRowHeight()
{
    // With no rows there is nothing to bind, and the height stays open until some come.
    if (FixedRowHeight > 0 || MeasuredRowHeight > 0 || RowCount() == 0) {
        return true;
    }
    const Tracker self(*this);
    GraphicObject* widget = TakeWidget();
    if (widget == nullptr) {
        return false;
    }
    // Handed over as a spare before Bind runs. If Bind makes the view drop its widgets, this one
    // goes with them, and IsSpare then tells that the pointer is no longer good.
    Recycled.Spare(*widget);
    // This copy keeps the factory alive during its own Bind, even if Bind replaces it.
    const std::shared_ptr<const RowFactory> factory = Factory;
    factory->Bind(*widget, {0, Selected.Contains(0), Current == std::size_t(0)});
    if (self.Gone()) {
        return false;
    }
    // The widget may have gone with its factory, or the rows with the model.
    if (!Recycled.IsSpare(widget) || RowCount() == 0) {
        return true;
    }
    // A preferred height of 17.2 with a padding of 4 gives 22. At least 1, because zero would mean
    // not yet measured.
    MeasuredRowHeight = std::max(std::ceil(widget->Hint().Preferred.Height) + Padding(), 1.0F);
    if (static_cast<float>(Heights.Estimate()) != MeasuredRowHeight) {
        // The top row stays at the top.
        const std::size_t top = Heights.RowAt(Offset);
        // Reset discards heights measured row by row, so it is done only when the estimate
        // differs. With top row 5 and rows going from 20 to 24, the offset goes from 100 to 120.
        Heights.Reset(RowCount(), MeasuredRowHeight);
        Offset = Heights.Top(top);
    }
    return true;
}

void RowView::Refill()
{
    // A call from inside Make or Bind, such as one that selects a row, doesn't fill again within
    // the fill; it leaves that to the next round of the outer call.
    if (Filling) {
        Disturbed = true;
        return;
    }
    const Tracker self(*this);
    Filling = true;
    try {
        // The limit stops a factory that disturbs each round from looping forever. The last round
        // may then be left unfinished until something calls Refill again.
        for (int round = 0; round < MaximumRounds; ++round) {
            Disturbed = false;
            const bool done = FillRound();
            if (self.Gone()) {
                return;
            }
            if (done && !Disturbed) {
                break;
            }
        }
    } catch (...) {
        // Left set, the flag would turn every later Refill into a mere note and the rows would
        // stop changing.
        if (!self.Gone()) {
            Filling = false;
        }
        throw;
    }
    Filling = false;
}

// Makes one attempt and returns false when the rows must be worked out again or the view is gone.
// Each slot gets a widget before the first is bound, and placing comes last, once heights no
// longer change.
bool RowView::FillRound()
{
    std::size_t first = 0;
    std::size_t end = 0;
    WindowRows(first, end);
    Recycled.Window(first, end);
    const Tracker self(*this);
    // A call out that changes the slots disturbs the round, which then ends
    // before it touches them again.
    for (std::size_t index = 0; index < Recycled.Slots().size(); ++index) {
        if (Recycled.Slots()[index].Widget != nullptr) {
            continue;
        }
        GraphicObject* widget = TakeWidget();
        if (widget == nullptr || self.Gone()) {
            return false;
        }
        if (Disturbed) {
            // The slots may have changed, so index may mean another row; the widget goes back to
            // the spares instead of being lost.
            Recycled.Spare(*widget);
            return false;
        }
        Recycled.Give(index, *widget);
    }
    for (std::size_t index = 0; index < Recycled.Slots().size(); ++index) {
        if (!BindSlot(index)) {
            return false;
        }
    }
    // New heights can bring other rows into the viewport, so the window is worked out again before
    // anything is placed.
    if (Heights.IsMeasured() && MeasureSlots()) {
        return false;
    }
    PlaceSlots();
    return true;
}

// Keeps the top row where it stands while the rows above it change height.
bool RowView::MeasureSlots()
{
    const std::size_t top = Heights.RowAt(Offset);
    // If the top row starts at 100 and the offset is 107, the 7 are kept: when the row above grows
    // by 10, the offset becomes 117.
    const double within = Offset - Heights.Top(top);
    bool changed = false;
    for (const RecycledRows::Slot& slot : Recycled.Slots()) {
        // Measure stands first in the expression, so that it runs for each slot even after one has
        // changed.
        changed = Measure(slot) || changed;
    }
    if (!changed) {
        return false;
    }
    Offset = std::round(std::clamp(Heights.Top(top) + within, 0.0, MaximumScrollOffset()));
    UpdateBars();
    return true;
}

void RowView::WindowRows(std::size_t& first, std::size_t& end) const
{
    first = 0;
    end = 0;
    const double height = HeightOf(Shown);
    if (RowCount() == 0 || height <= 0) {
        return;
    }
    const std::size_t top = Heights.RowAt(Offset);
    // The half unit leaves out a row that begins exactly at the bottom edge. With rows of 20,
    // offset 40 and a viewport of 100, the rows in view are 2 to 6, and with the extra ones the
    // window is 1 to 7.
    const std::size_t bottom = Heights.RowAt(Offset + height - 0.5);
    // Taking off no more than top itself keeps the unsigned number from wrapping at row 0.
    first = top - std::min(top, ExtraRows);
    end = std::min(RowCount(), bottom + 1 + ExtraRows);
}

// A spare widget, or a new one from the factory; null when the factory
// destroyed the view, or when its Make replaced the factory: the new one's
// Bind would take a widget it did not make.
GraphicObject* RowView::TakeWidget()
{
    if (GraphicObject* spare = Recycled.TakeSpare()) {
        return spare;
    }
    const Tracker self(*this);
    const std::shared_ptr<const RowFactory> factory = Factory;
    std::unique_ptr<GraphicObject> made = factory->Make(Rows);
    if (self.Gone() || Factory != factory) {
        return nullptr;
    }
    // Clipping, scrolling and RowOfWidget all count on the widget being a direct child of the
    // port.
    if (made == nullptr || made->ParentObject() != &Rows) {
        throw std::logic_error("RowView: the row factory must make a widget inside the parent it is given");
    }
    return &Recycled.Adopt(std::move(made));
}

bool RowView::BindSlot(std::size_t index)
{
    const RecycledRows::Slot& slot = Recycled.Slots()[index];
    const RowState state{slot.Row, Selected.Contains(slot.Row), Current == slot.Row};
    if (!slot.Fresh && slot.Bound == state) {
        return true;
    }
    GraphicObject& widget = *slot.Widget;
    // Marked before the call, since Bind may change the slots and index would then name another
    // row. The widget and the state are taken out beforehand for the same reason, and slot is not
    // read again.
    Recycled.MarkBound(index, state);
    widget.SetVisible(true);
    const Tracker self(*this);
    const std::shared_ptr<const RowFactory> factory = Factory;
    factory->Bind(widget, state);
    // False stops the round at once, as the remaining slots may no longer be the ones it began
    // with.
    return !self.Gone() && !Disturbed;
}

bool RowView::Measure(const RecycledRows::Slot& slot)
{
    const GraphicObject& widget = *slot.Widget;
    const float width = WidthOf(WidgetArea(slot.Row, LaidRowArea(slot.Row)));
    // A widget whose height depends on its width is asked at the width it will really get, padding
    // taken off.
    const float needed = widget.HasHeightForWidth() ? widget.HeightForWidth(width) : widget.Hint().Preferred.Height;
    // A need of 30.4 with a padding of 4 makes a row of 35; a row is never less than 1 high.
    const double height = std::max(std::ceil(needed) + Padding(), 1.0F);
    if (height == Heights.Height(slot.Row)) {
        return false;
    }
    Heights.SetHeight(slot.Row, height);
    return true;
}

// The rows that stay in view keep their rectangles: only those that came
// into view move, unless the offset has gone far from where they were laid.
void RowView::PlaceSlots()
{
    if (std::abs(Offset - Base) > MostShift) {
        // Moving Base changes each row's laid position, so this refill moves all the widgets;
        // until then scrolling leaves them alone. It also keeps the positions small enough for
        // floats.
        Base = Offset;
    }
    for (const RecycledRows::Slot& slot : Recycled.Slots()) {
        Place(*slot.Widget, WidgetArea(slot.Row, LaidRowArea(slot.Row)));
    }
    // The port's content offset does the scrolling. With Base 0 and offset 60, a row laid 140
    // below the viewport's top is shown 80 below it.
    Rows.SetContentOffset(-Across, static_cast<float>(Base - Offset));
}

// Holds no trace of the current offsets, vertical or horizontal, because PlaceSlots gives both to
// the port. For where a row is seen, use RowArea.
mox::GUI::Rectangle RowView::LaidRowArea(std::size_t row) const
{
    const float top = Shown.Top + static_cast<float>(Heights.Top(row) - Base);
    const float width = std::max(WidthOf(Shown), ContentWidth());
    return {Shown.Left, top, Shown.Left + width, top + static_cast<float>(Heights.Height(row))};
}

void RowView::Place(GraphicObject& widget, const mox::GUI::Rectangle& area)
{
    if (!SameRectangle(widget.Area(), area)) {
        widget.SetArea(area);
    }
}

void RowView::UpdateBars()
{
    // The bars work in floats, which can't hold each whole number past 16777216: an offset of
    // 20000001 becomes 20000000. Without the flag that value could come back through FollowBars
    // and move the view.
    Arranging = true;
    const float height = std::max(HeightOf(Shown), 0.0F);
    // The lengths go before the value, so that the value is set against the new range.
    Vertical.SetLengths(static_cast<float>(Heights.Total()), height);
    Vertical.SetValue(static_cast<float>(Offset));
    Horizontal.SetLengths(std::max(ContentWidth(), WidthOf(Shown)), std::max(WidthOf(Shown), 0.0F));
    Horizontal.SetValue(Across);
    Arranging = false;
}

void RowView::FollowBars()
{
    if (Arranging) {
        return;
    }
    const Tracker self(*this);
    ScrollTo(Vertical.Value());
    if (!self.Gone()) {
        ScrollHorizontallyTo(Horizontal.Value());
    }
}

float RowView::Padding() const
{
    return Theme::Of(App()).Padding;
}

float RowView::LineHeight() const
{
    return Line(Theme::Of(App()));
}

// A height set by the caller wins, then one measured from a widget; until either is there, a line
// of text with padding serves as the estimate.
float RowView::DefaultRowHeight() const
{
    if (FixedRowHeight > 0) {
        return FixedRowHeight;
    }
    if (MeasuredRowHeight > 0) {
        return MeasuredRowHeight;
    }
    return Line(Theme::Of(App())) + Padding();
}

void RowView::DrawRows()
{
    const Theme& theme = Theme::Of(App());
    const bool enabled = IsEnabled();
    const bool focused = App().Focus() == this;
    for (const RecycledRows::Slot& slot : Recycled.Slots()) {
        const mox::GUI::Rectangle area = RowArea(slot.Row);
        // The extra rows kept beyond the edges have slots too, but are not painted.
        if (HasNoArea(Intersection(area, Shown))) {
            continue;
        }
        // Highlight and focus frame span the viewport, whatever the horizontal offset, while
        // DrawRow gets the full area that moves with it.
        const mox::GUI::Rectangle row{Shown.Left, area.Top, Shown.Right, area.Bottom};
        if (Selected.Contains(slot.Row)) {
            Painter::FillRectangle(row, enabled ? theme.Highlight : theme.Window);
        }
        DrawRow(slot.Row, area, theme);
        if (focused && Current == slot.Row) {
            Painter::DrawFrame(row, theme.FrameWidth, theme.FocusFrame);
        }
    }
}

void RowView::Apply(SelectionGesture gesture, std::size_t row)
{
    const SelectionState next = Applied({Selected, Current, Anchor}, Selecting, gesture, row, RowCount());
    // Stored before Change, which may destroy the view.
    Anchor = next.Anchor;
    Change(next.Selected, next.Current);
}

// Nothing is redrawn or emitted when both values are as before, so a handler that sets the same
// state again doesn't loop. The comparison must come before the members are overwritten.
void RowView::Change(const RowSelection& selection, std::optional<std::size_t> current)
{
    const bool selectionChanged = selection != Selected;
    const bool currentChanged = current != Current;
    if (!selectionChanged && !currentChanged) {
        return;
    }
    Selected = selection;
    Current = current;
    Rows.RequestRedraw();
    const Tracker self(*this);
    // The rows are bound to the new state before the signals go out.
    Refill();
    if (!self.Gone()) {
        Announce(selectionChanged, currentChanged);
    }
}

// Both values are already stored, so a handler of the first signal sees the new current row too.
// That handler may destroy the view, and the second signal is then left out.
bool RowView::Announce(bool selectionChanged, bool currentChanged)
{
    const Tracker self(*this);
    if (selectionChanged) {
        TellAccessibility(AccessibleEvent::SelectionChanged());
        Emit(SelectionChanged);
    }
    if (currentChanged && !self.Gone()) {
        Emit(CurrentChanged);
    }
    return !self.Gone();
}

bool RowView::MoveCurrent(std::size_t row, unsigned modifiers)
{
    const Tracker self(*this);
    EnsureRowVisible(row);
    if (!self.Gone()) {
        Apply(MoveGesture(modifiers), row);
    }
    // True even when the view is gone or nothing moved: the key was meant for the view and is used
    // up.
    return true;
}

// Typing goes to the row whose text starts with what was typed, as Qt's
// keyboardSearch; a space begins no search, so that Space still selects.
bool RowView::TypeAhead(char32_t codepoint)
{
    if (codepoint < 0x20 || codepoint == 0x7F) {
        return false;
    }
    const clock_t now = App().Now();
    if (codepoint == U' ' && !IsTyping(now)) {
        return false;
    }
    LastTypedTime = now;
    // Minus one tells the search that there is no current row.
    const int current = Current ? static_cast<int>(*Current) : -1;
    const int found =
        Searching.Search(RowCount(), current, codepoint, now, [this](std::size_t row) { return Text(row); });
    if (found >= 0) {
        // No modifiers are passed on: Shift held for a capital letter must not count as Shift held
        // for the move.
        MoveCurrent(static_cast<std::size_t>(found), 0);
    }
    return true;
}

bool RowView::IsTyping(clock_t now) const
{
    // Zero means that nothing has been typed yet, so a clock that has just started doesn't look
    // like typing.
    return LastTypedTime != 0 && now - LastTypedTime <= Implementation::TypeAhead::Interval;
}

void RowView::Activate()
{
    if (Current) {
        Emit(Activated);
    }
}

void RowView::Describe(AccessibleDescription& about) const
{
    about.Role = ViewRole();
    // The row widgets are hidden because the rows are told as items instead, including those that
    // have no widget.
    about.HidesChildren = true;
    about.States.Set(AccessibleState::ManagesDescendants, RowCount() > ManagedRows)
        .Set(AccessibleState::MultiSelectable, Selecting == SelectionMode::Multiple);
}

std::size_t RowView::AccessibleItemCount() const
{
    return RowCount();
}

void RowView::DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const
{
    DescribeRow(index, about);
}

std::optional<std::size_t> RowView::AccessibleCurrentItem() const
{
    return Current;
}

// Writes each run out row by row, so 2 to 5 gives 2, 3 and 4. The cost grows with the number of
// selected rows, not with the number of runs.
std::vector<std::size_t> RowView::SelectedAccessibleItems() const
{
    std::vector<std::size_t> rows;
    rows.reserve(Selected.Count());
    for (const RowSelection::Run& run : Selected.Runs()) {
        for (std::size_t row = run.First; row < run.End; ++row) {
            rows.push_back(row);
        }
    }
    return rows;
}

// True says that the request was accepted, not that the selection changed.
bool RowView::SelectAccessibleItem(std::size_t index, bool selected)
{
    if (!IsEnabled() || index >= RowCount()) {
        return false;
    }
    SetSelected(index, selected);
    return true;
}

bool RowView::DoAccessibleItemAction(std::size_t index, std::size_t action)
{
    if (!IsEnabled() || index >= RowCount()) {
        return false;
    }
    // Action 0 makes the row current and activates it, as a double click does; higher numbers are
    // left to DoRowAction.
    if (action != 0) {
        return DoRowAction(index, action);
    }
    const Tracker self(*this);
    SetCurrentRow(index);
    if (!self.Gone()) {
        Activate();
    }
    return true;
}

// A row shows no object inside it to assistive technologies.
std::optional<std::size_t> RowView::AccessibleItemOf(const GraphicObject& /*content*/) const
{
    return std::nullopt;
}

AccessibleRole RowView::ViewRole() const
{
    return AccessibleRole::List;
}

void RowView::DescribeRow(std::size_t row, AccessibleItem& about) const
{
    about.Role = AccessibleRole::ListItem;
    about.Name = Text(row);
    about.States.Set(AccessibleState::Selectable).Set(AccessibleState::Selected, Selected.Contains(row));
    about.Area = RowArea(row);
    // The place in this list is the number that DoAccessibleItemAction gets. Actions a derived
    // view adds must follow this one and be handled in DoRowAction, which refuses them here.
    about.Actions[0] = "activate";
    about.ActionCount = 1;
}

bool RowView::DoRowAction(std::size_t /*row*/, std::size_t /*action*/)
{
    return false;
}

}  // namespace mox::GUI::Implementation
