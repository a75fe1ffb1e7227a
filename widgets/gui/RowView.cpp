#include <gui/RowView.h>

#include <gui/Application.h>
#include <gui/Label.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace mox::GUI {

bool RowState::operator==(const RowState& other) const
{
    return Row == other.Row && Selected == other.Selected && Current == other.Current;
}

namespace Implementation {

namespace {

// The rows beyond each edge of the viewport that keep a widget.
constexpr std::size_t ExtraRows = 1;
constexpr double RowsPerNotch = 3;
constexpr clock_t DoubleClickMilliseconds = 400;
constexpr float PreferredLinesWide = 16;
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

bool SameRectangle(const mox::GUI::Rectangle& a, const mox::GUI::Rectangle& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

}  // namespace

RowView::Port::Port(const mox::GUI::Rectangle& area, unsigned plane, RowView& view)
    : GraphicObject(area, plane, view),
      View(view)
{
}

void RowView::Port::Draw()
{
    View.DrawRows();
}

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
    Factory = std::make_shared<const RowFactory>(DefaultFactory());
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
    Selecting = mode;
    if (mode == SelectionMode::Multiple || Selected.Count() <= 1) {
        return;
    }
    // One row stays: the current one if it is selected, else the first.
    const std::size_t kept = Current && Selected.Contains(*Current) ? *Current : Selected.Runs().front().First;
    RowSelection single;
    single.Add(kept, kept + 1);
    Change(single, Current);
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
    if (row >= RowCount()) {
        return;
    }
    RowSelection next = Selecting == SelectionMode::Single && selected ? RowSelection() : Selected;
    if (selected) {
        next.Add(row, row + 1);
    } else {
        next.Remove(row, row + 1);
    }
    Change(next, Current);
}

void RowView::SelectRange(std::size_t first, std::size_t end)
{
    end = std::min(end, RowCount());
    if (end <= first) {
        return;
    }
    if (Selecting == SelectionMode::Single) {
        SetSelected(end - 1, true);
        return;
    }
    RowSelection next = Selected;
    next.Add(first, end);
    Change(next, Current);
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
    if (Selecting == SelectionMode::Single) {
        RowSelection single;
        single.Add(row, row + 1);
        Change(single, row);
    } else {
        Change(Selected, row);
    }
}

void RowView::SetCurrentFollowsPointer(bool follows)
{
    FollowsPointer = follows;
}

bool RowView::CurrentFollowsPointer() const
{
    return FollowsPointer;
}

double RowView::ScrollOffset() const
{
    return Offset;
}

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
    const double clamped = std::round(std::clamp(offset, 0.0, MaximumScrollOffset()));
    if (clamped == Offset) {
        return;
    }
    Offset = clamped;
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
    FixedRowHeight = std::max(height, 0.0F);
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
    for (Slot& slot : Slots) {
        slot.Fresh = true;
    }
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
        throw std::invalid_argument("SetRowFactory: the factory needs both Make and Bind");
    }
    Factory = std::make_shared<const RowFactory>(std::move(factory));
    DefaultRows = false;
    ReplaceWidgets();
}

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
    const auto found = std::lower_bound(Slots.begin(), Slots.end(), row,
                                        [](const Slot& slot, std::size_t value) { return slot.Row < value; });
    return found != Slots.end() && found->Row == row ? found->Widget : nullptr;
}

std::optional<std::size_t> RowView::RowOfWidget(const GraphicObject& object) const
{
    const GraphicObject* widget = &object;
    while (widget != nullptr && widget->ParentObject() != &Rows) {
        widget = widget->ParentObject();
    }
    for (const Slot& slot : Slots) {
        if (slot.Widget == widget) {
            return slot.Row;
        }
    }
    return std::nullopt;
}

std::size_t RowView::WidgetCount() const
{
    return Widgets.size();
}

bool RowView::EmitsSignal(std::string_view name) const
{
    return name == SelectionChanged || name == CurrentChanged || name == Activated || name == Clicked ||
        GraphicObject::EmitsSignal(name);
}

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
    return {rowArea.Left + padding, rowArea.Top, std::max(rowArea.Left + padding, rowArea.Right - padding),
            rowArea.Bottom};
}

void RowView::DrawRow(std::size_t, const mox::GUI::Rectangle&, const Theme&)
{
}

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

void RowView::InsertRows(std::size_t first, std::size_t count)
{
    if (count == 0) {
        return;
    }
    first = std::min(first, RowCount());
    // The rows in view stay in view: rows that come in above them push the
    // offset down with them.
    const bool above = RowCount() > 0 && Offset > 0 && first <= Heights.RowAt(Offset);
    Heights.Insert(first, count);
    if (above) {
        Offset += Heights.Top(first + count) - Heights.Top(first);
    }
    Selected.RowsInserted(first, count);
    const auto shift = [&](std::optional<std::size_t>& row) {
        if (row && *row >= first) {
            *row += count;
        }
    };
    shift(Current);
    shift(Anchor);
    LastPressRow.reset();
    for (Slot& slot : Slots) {
        if (slot.Row >= first) {
            slot.Row += count;
            slot.Fresh = true;
        }
    }
    Disturbed = true;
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
        Offset -= Heights.Top(std::min(end, top)) - Heights.Top(first);
    }
    Heights.Remove(first, count);
    const bool selectionChanged = Selected.NextSelected(first, end) < end;
    Selected.RowsRemoved(first, count);
    const std::size_t left = RowCount();
    // A row that went takes the current row to the one now in its place.
    const auto follow = [&](std::optional<std::size_t>& row) {
        if (!row || *row < first) {
            return false;
        }
        if (*row >= end) {
            *row -= count;
            return false;
        }
        row = left == 0 ? std::nullopt : std::optional<std::size_t>(std::min(first, left - 1));
        return true;
    };
    const bool currentChanged = follow(Current);
    follow(Anchor);
    LastPressRow.reset();
    std::vector<Slot> kept;
    for (const Slot& slot : Slots) {
        if (slot.Row < first) {
            kept.push_back(slot);
        } else if (slot.Row >= end) {
            kept.push_back({slot.Row - count, slot.Widget, slot.Bound, true});
        } else {
            ReleaseSlot(slot);
        }
    }
    Slots = std::move(kept);
    Disturbed = true;
    const Tracker self(*this);
    Arrange();
    if (!self.Gone()) {
        Announce(selectionChanged, currentChanged);
    }
}

void RowView::ChangeRows(std::size_t first, std::size_t count)
{
    for (Slot& slot : Slots) {
        if (slot.Row >= first && slot.Row - first < count) {
            slot.Fresh = true;
        }
    }
    Disturbed = true;
    Refill();
}

void RowView::ReorderRows(const std::vector<std::size_t>& order)
{
    const auto move = [&](std::optional<std::size_t>& row) {
        if (row && *row < order.size()) {
            row = order[*row];
        }
    };
    Selected.RowsReordered(order);
    move(Current);
    move(Anchor);
    LastPressRow.reset();
    Heights.Reorder(order);
    for (Slot& slot : Slots) {
        if (slot.Row < order.size()) {
            slot.Row = order[slot.Row];
        }
        slot.Fresh = true;
    }
    std::sort(Slots.begin(), Slots.end(), [](const Slot& a, const Slot& b) { return a.Row < b.Row; });
    Disturbed = true;
    Refill();
}

void RowView::ResetRows()
{
    const bool selectionChanged = !Selected.IsEmpty();
    const bool currentChanged = Current.has_value();
    Selected.Clear();
    Current.reset();
    Anchor.reset();
    LastPressRow.reset();
    for (const Slot& slot : Slots) {
        ReleaseSlot(slot);
    }
    Slots.clear();
    Heights.Reset(ModelRowCount(), DefaultRowHeight());
    Offset = 0;
    Disturbed = true;
    const Tracker self(*this);
    Arrange();
    if (!self.Gone()) {
        Announce(selectionChanged, currentChanged);
    }
}

void RowView::RebindRows()
{
    for (Slot& slot : Slots) {
        slot.Fresh = true;
    }
    Disturbed = true;
    Refill();
}

void RowView::Rearrange()
{
    Arrange();
}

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
// tells a widget when an ancestor is disabled.
void RowView::Draw()
{
    if (ShownEnabled != IsEnabled()) {
        ShownEnabled = IsEnabled();
        RebindRows();
    }
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, false, false);
    const mox::GUI::Rectangle& area = Area();
    Painter::FillRectangle(area, Look::Field(theme, state));
    Painter::DrawFrame(area, theme.FrameWidth, theme.Frame);
    if (Horizontal.Visible && Vertical.Visible) {
        const mox::GUI::Rectangle inner = Painter::Inset(area, theme.FrameWidth);
        Painter::FillRectangle({Shown.Right, Shown.Bottom, inner.Right, inner.Bottom}, theme.Window);
    }
    Look::DrawFocus(theme, state, area);
}

bool RowView::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left) {
        return false;
    }
    const std::optional<std::size_t> row = RowAtPress(event);
    const clock_t now = App().Now();
    const bool twice = row && LastPressRow == row && now - LastPressTime <= DoubleClickMilliseconds;
    LastPressTime = now;
    // A third press starts another pair.
    LastPressRow = twice ? std::nullopt : row;
    PressedRow = row;
    if (!row) {
        if (Selecting == SelectionMode::Multiple && !Has(event.Modifiers, Modifiers::Control) &&
            !Has(event.Modifiers, Modifiers::Shift)) {
            Change(RowSelection(), Current);
        }
        return true;
    }
    const bool control = Has(event.Modifiers, Modifiers::Control);
    const bool shift = Has(event.Modifiers, Modifiers::Shift);
    DragGesture = control ? Gesture::ExtendAdding : Gesture::Extend;
    Dragging = true;
    const Tracker self(*this);
    EnsureRowVisible(*row);
    if (self.Gone()) {
        return true;
    }
    Apply(shift ? DragGesture : (control ? Gesture::Toggle : Gesture::Select), *row);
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
    if (!Dragging || RowCount() == 0 || HeightOf(Shown) <= 0 || std::isnan(event.Y)) {
        return Dragging;
    }
    const double along = Offset + static_cast<double>(std::clamp(event.Y, Shown.Top, Shown.Bottom) - Shown.Top);
    std::size_t target = Heights.RowAt(along);
    if (event.Y >= Shown.Bottom) {
        target = std::min(Heights.RowAt(along - 0.5) + 1, RowCount() - 1);
    } else if (event.Y < Shown.Top) {
        target = target > 0 ? target - 1 : 0;
    }
    if (Current == target) {
        return true;
    }
    const Tracker self(*this);
    EnsureRowVisible(target);
    if (!self.Gone()) {
        Apply(Selecting == SelectionMode::Multiple ? DragGesture : Gesture::Select, target);
    }
    return true;
}

bool RowView::HandlePointerRelease(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || !Dragging) {
        return false;
    }
    Dragging = false;
    if (PressedRow && RowAtPress(event) == PressedRow) {
        Emit(Clicked);
    }
    return true;
}

void RowView::HandlePointerCancel()
{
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
        if (!Current || event.Repeat) {
            return false;
        }
        Activate();
        return true;
    case Keys::Space:
        if (!Current || IsTyping(App().Now())) {
            return false;
        }
        Apply(control && multiple ? Gesture::Toggle : Gesture::Select, *Current);
        return true;
    default:
        break;
    }
    const std::size_t count = RowCount();
    if (count == 0) {
        return false;
    }
    const std::size_t from = Current.value_or(0);
    switch (event.Key) {
    case Keys::Up:
        return MoveCurrent(Current && from > 0 ? from - 1 : 0, event.Modifiers);
    case Keys::Down:
        return MoveCurrent(Current ? std::min(from + 1, count - 1) : 0, event.Modifiers);
    case Keys::PageUp:
        return MoveCurrent(PageRows(from, false), event.Modifiers);
    case Keys::PageDown:
        return MoveCurrent(PageRows(from, true), event.Modifiers);
    case Keys::Home:
        return MoveCurrent(0, event.Modifiers);
    case Keys::End:
        return MoveCurrent(count - 1, event.Modifiers);
    default:
        return false;
    }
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
    MeasuredRowHeight = 0;
    for (Slot& slot : Slots) {
        slot.Fresh = true;
    }
    Disturbed = true;
    Arrange();
}

RowView::RowFactory RowView::DefaultFactory()
{
    RowFactory factory;
    factory.Make = MakeLabel;
    factory.Bind = [this](GraphicObject& widget, const RowState& state) {
        ShowText(static_cast<Label&>(widget), Text(state.Row), state);
    };
    return factory;
}

std::unique_ptr<GraphicObject> RowView::MakeLabel(GraphicObject& parent)
{
    auto label = std::make_unique<Label>(parent, std::string());
    label->SetRequestsLayout(false);
    return label;
}

void RowView::ShowText(Label& label, std::string text, const RowState& state) const
{
    label.SetText(std::move(text));
    if (!IsEnabled()) {
        label.UseThemeColour(Label::Ink::DisabledText);
    } else {
        label.UseThemeColour(state.Selected ? Label::Ink::HighlightedText : Label::Ink::Text);
    }
}

void RowView::DropWidgets()
{
    Slots.clear();
    Spare.clear();
    Widgets.clear();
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
    if (!MeasureRowHeight() || self.Gone()) {
        return;
    }
    const Theme& theme = Theme::Of(App());
    const mox::GUI::Rectangle inner = Painter::Inset(Area(), theme.FrameWidth);
    const float thick = ScrollBar::Thickness(theme);
    const float header = std::min(HeaderHeight(), std::max(HeightOf(inner), 0.0F));
    const float width = std::max(WidthOf(inner), 0.0F);
    const float height = std::max(HeightOf(inner) - header, 0.0F);
    const double total = Heights.Total();
    bool down = total > static_cast<double>(height);
    const bool across = ContentWidth() > width - (down ? thick : 0);
    down = down || (across && total > static_cast<double>(height - thick));
    const float top = inner.Top + header;
    Shown = {inner.Left, top, inner.Left + std::max(width - (down ? thick : 0), 0.0F),
             top + std::max(height - (across ? thick : 0), 0.0F)};
    Arranging = true;
    Rows.SetArea(Shown);
    Vertical.SetVisible(down);
    Horizontal.SetVisible(across);
    Vertical.SetArea({Shown.Right, top, inner.Right, Shown.Bottom});
    Horizontal.SetArea({Shown.Left, Shown.Bottom, Shown.Right, inner.Bottom});
    Arranging = false;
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
    if (FixedRowHeight > 0 || MeasuredRowHeight > 0 || RowCount() == 0) {
        return true;
    }
    const Tracker self(*this);
    GraphicObject* widget = TakeWidget();
    if (widget == nullptr) {
        return false;
    }
    Spare.push_back(widget);
    const std::shared_ptr<const RowFactory> factory = Factory;
    factory->Bind(*widget, {0, Selected.Contains(0), Current == std::size_t(0)});
    if (self.Gone()) {
        return false;
    }
    // The widget may have gone with its factory, or the rows with the model.
    if (std::find(Spare.begin(), Spare.end(), widget) == Spare.end() || RowCount() == 0) {
        return true;
    }
    MeasuredRowHeight = std::max(std::ceil(widget->Hint().Preferred.Height) + Padding(), 1.0F);
    if (static_cast<float>(Heights.Estimate()) != MeasuredRowHeight) {
        // The top row stays at the top.
        const std::size_t top = Heights.RowAt(Offset);
        Heights.Reset(RowCount(), MeasuredRowHeight);
        Offset = Heights.Top(top);
    }
    widget->SetVisible(false);
    return true;
}

void RowView::Refill()
{
    if (Filling) {
        Disturbed = true;
        return;
    }
    const Tracker self(*this);
    Filling = true;
    try {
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
        if (!self.Gone()) {
            Filling = false;
        }
        throw;
    }
    Filling = false;
}

bool RowView::FillRound()
{
    std::size_t first = 0;
    std::size_t end = 0;
    WindowRows(first, end);
    ReleaseOutside(first, end);
    Filled.clear();
    std::size_t next = 0;
    for (std::size_t row = first; row < end; ++row) {
        if (next < Slots.size() && Slots[next].Row == row) {
            Filled.push_back(Slots[next++]);
        } else {
            Filled.push_back({row, nullptr, {row, false, false}, true});
        }
    }
    std::swap(Slots, Filled);
    const Tracker self(*this);
    // A call out that changes Slots disturbs the round, which then ends
    // before it touches them again.
    for (Slot& slot : Slots) {
        if (slot.Widget != nullptr) {
            continue;
        }
        GraphicObject* widget = TakeWidget();
        if (widget == nullptr || self.Gone()) {
            return false;
        }
        if (Disturbed) {
            Spare.push_back(widget);
            widget->SetVisible(false);
            return false;
        }
        slot.Widget = widget;
    }
    for (std::size_t index = 0; index < Slots.size(); ++index) {
        if (!BindSlot(index)) {
            return false;
        }
    }
    if (Heights.IsMeasured() && MeasureSlots()) {
        return false;
    }
    for (const Slot& slot : Slots) {
        PlaceSlot(slot);
    }
    return true;
}

// Keeps the top row where it stands while the rows above it change height.
bool RowView::MeasureSlots()
{
    const std::size_t top = Heights.RowAt(Offset);
    const double within = Offset - Heights.Top(top);
    bool changed = false;
    for (const Slot& slot : Slots) {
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
    const std::size_t bottom = Heights.RowAt(Offset + height - 0.5);
    first = top - std::min(top, ExtraRows);
    end = std::min(RowCount(), bottom + 1 + ExtraRows);
}

void RowView::ReleaseOutside(std::size_t first, std::size_t end)
{
    std::size_t kept = 0;
    for (const Slot& slot : Slots) {
        if (slot.Row >= first && slot.Row < end && slot.Widget != nullptr) {
            Slots[kept++] = slot;
        } else {
            ReleaseSlot(slot);
        }
    }
    Slots.resize(kept);
}

// A spare widget, or a new one from the factory; null when the factory
// destroyed the view.
GraphicObject* RowView::TakeWidget()
{
    if (!Spare.empty()) {
        GraphicObject* widget = Spare.back();
        Spare.pop_back();
        return widget;
    }
    const Tracker self(*this);
    const std::shared_ptr<const RowFactory> factory = Factory;
    std::unique_ptr<GraphicObject> made = factory->Make(Rows);
    if (self.Gone()) {
        return nullptr;
    }
    if (made == nullptr || made->ParentObject() != &Rows) {
        throw std::logic_error("RowView: the row factory must make a widget inside the parent it is given");
    }
    Widgets.push_back(std::move(made));
    return Widgets.back().get();
}

bool RowView::BindSlot(std::size_t index)
{
    Slot& slot = Slots[index];
    const RowState state{slot.Row, Selected.Contains(slot.Row), Current == slot.Row};
    if (!slot.Fresh && slot.Bound == state) {
        return true;
    }
    slot.Bound = state;
    slot.Fresh = false;
    GraphicObject& widget = *slot.Widget;
    widget.SetVisible(true);
    const Tracker self(*this);
    const std::shared_ptr<const RowFactory> factory = Factory;
    factory->Bind(widget, state);
    return !self.Gone() && !Disturbed;
}

bool RowView::Measure(const Slot& slot)
{
    const GraphicObject& widget = *slot.Widget;
    const float width = WidthOf(WidgetArea(slot.Row, RowArea(slot.Row)));
    const float needed = widget.HasHeightForWidth() ? widget.HeightForWidth(width) : widget.Hint().Preferred.Height;
    const double height = std::max(std::ceil(needed) + Padding(), 1.0F);
    if (height == Heights.Height(slot.Row)) {
        return false;
    }
    Heights.SetHeight(slot.Row, height);
    return true;
}

void RowView::PlaceSlot(const Slot& slot)
{
    Place(*slot.Widget, WidgetArea(slot.Row, RowArea(slot.Row)));
}

void RowView::Place(GraphicObject& widget, const mox::GUI::Rectangle& area)
{
    if (!SameRectangle(widget.Area(), area)) {
        widget.SetArea(area);
    }
}

void RowView::ReleaseSlot(const Slot& slot)
{
    if (slot.Widget == nullptr) {
        return;
    }
    slot.Widget->SetVisible(false);
    Spare.push_back(slot.Widget);
}

void RowView::UpdateBars()
{
    Arranging = true;
    const float height = std::max(HeightOf(Shown), 0.0F);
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

// The row a page away, keeping one row of the page before in view.
std::size_t RowView::PageRows(std::size_t from, bool down) const
{
    const double page = std::max(HeightOf(Shown), 1.0F);
    if (down) {
        return Heights.RowAt(Heights.Top(from) + page - 1);
    }
    return Heights.RowAt(Heights.Top(from) + Heights.Height(from) - page);
}

void RowView::DrawRows()
{
    const Theme& theme = Theme::Of(App());
    const bool enabled = IsEnabled();
    const bool focused = App().Focus() == this;
    for (const Slot& slot : Slots) {
        const mox::GUI::Rectangle area = RowArea(slot.Row);
        if (HasNoArea(Intersection(area, Shown))) {
            continue;
        }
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

void RowView::Apply(Gesture gesture, std::size_t row)
{
    if (Selecting == SelectionMode::Single && gesture != Gesture::Toggle) {
        gesture = Gesture::Select;
    }
    RowSelection next = Selected;
    switch (gesture) {
    case Gesture::Select:
        next.Clear();
        next.Add(row, row + 1);
        Anchor = row;
        break;
    case Gesture::Toggle:
        if (Selecting == SelectionMode::Single && !next.Contains(row)) {
            next.Clear();
        }
        next.Toggle(row);
        Anchor = row;
        break;
    case Gesture::Extend:
    case Gesture::ExtendAdding: {
        const std::size_t anchor = std::min(Anchor.value_or(row), RowCount() - 1);
        if (gesture == Gesture::Extend) {
            next.Clear();
        }
        next.Add(std::min(anchor, row), std::max(anchor, row) + 1);
        Anchor = anchor;
        break;
    }
    case Gesture::MoveOnly:
        break;
    }
    Change(next, row);
}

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
    Refill();
    if (!self.Gone()) {
        Announce(selectionChanged, currentChanged);
    }
}

bool RowView::Announce(bool selectionChanged, bool currentChanged)
{
    const Tracker self(*this);
    if (selectionChanged) {
        Emit(SelectionChanged);
    }
    if (currentChanged && !self.Gone()) {
        Emit(CurrentChanged);
    }
    return !self.Gone();
}

bool RowView::MoveCurrent(std::size_t row, unsigned modifiers)
{
    const bool control = Has(modifiers, Modifiers::Control);
    const bool shift = Has(modifiers, Modifiers::Shift);
    const Tracker self(*this);
    EnsureRowVisible(row);
    if (self.Gone()) {
        return true;
    }
    if (shift) {
        Apply(control ? Gesture::ExtendAdding : Gesture::Extend, row);
    } else {
        Apply(control ? Gesture::MoveOnly : Gesture::Select, row);
    }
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
    const int current = Current ? static_cast<int>(*Current) : -1;
    const int found =
        Searching.Search(RowCount(), current, codepoint, now, [this](std::size_t row) { return Text(row); });
    if (found >= 0) {
        MoveCurrent(static_cast<std::size_t>(found), 0);
    }
    return true;
}

bool RowView::IsTyping(clock_t now) const
{
    return LastTypedTime != 0 && now - LastTypedTime <= Implementation::TypeAhead::Interval;
}

void RowView::Activate()
{
    if (Current) {
        Emit(Activated);
    }
}

}  // namespace Implementation

}  // namespace mox::GUI
