/*
 * Keeps a row of titles with one of them current, and draws, scrolls and hit-tests them. No tab
 * position is stored: TabArea adds up title widths from First, the leftmost tab shown, and both
 * drawing and TabAt rely on it. Pointer, wheel, keys and assistive technologies choose a tab
 * through SetCurrentIndex, which ignores an index out of range. A change of the current tab
 * settles Current and First, tells assistive technologies, and emits CurrentChanged last, because
 * a callback may destroy the bar.
 */
#include <gui/TabBar.h>

#include <gui/Application.h>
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

// The tabs that are not current sit a little lower, so the current one
// stands out and joins the page below.
float Lowered(const Theme& theme)
{
    return 2 * theme.FrameWidth;
}

}  // namespace

TabBar::TabBar(mox::GUI::Application& app, const Rectangle& area, unsigned plane) : GraphicObject(app, area, plane)
{
    Theme::EnsureSet(app);
}

TabBar::TabBar(const Rectangle& area, unsigned plane, GraphicObject& parent) : GraphicObject(area, plane, parent)
{
    Theme::EnsureSet(App());
}

TabBar::TabBar(mox::GUI::Application& app) : TabBar(app, Implementation::Unplaced(), 0)
{
}

TabBar::TabBar(GraphicObject& parent) : TabBar(Implementation::Unplaced(), 0, parent)
{
}

TabBar::~TabBar() = default;

int TabBar::AddTab(std::string title)
{
    Titles.push_back(std::make_unique<Implementation::Caption>(std::move(title)));
    RequestLayout();
    RequestRedraw();
    // Kept in a local, since a callback of the Emit below may destroy the bar before the return.
    const int index = Count() - 1;
    TellAccessibility(AccessibleEvent::ItemsInserted(static_cast<std::size_t>(index), 1));
    if (Current < 0) {
        Current = 0;
        KeepCurrentInView();
        TellCurrent(-1);
        Emit(CurrentChanged);
    }
    return index;
}

void TabBar::RemoveTab(int index)
{
    if (index < 0 || index >= Count()) {
        return;
    }
    Titles.erase(Titles.begin() + index);
    // The tabs after the removed one move, so the hovered index may name another tab; the next
    // pointer move finds it again.
    HoveredTab = -1;
    RequestLayout();
    RequestRedraw();
    TellAccessibility(AccessibleEvent::ItemsRemoved(static_cast<std::size_t>(index), 1));
    // Removing a tab after the current one leaves Current as it is and emits nothing, but First
    // may have to come back to fill the freed room.
    if (index > Current) {
        KeepCurrentInView();
        return;
    }
    // A tab removed before the current one shifts its index: with 2 current, removing 0 gives 1,
    // the same tab, and the change is still emitted. Removing the current tab keeps the index for
    // its successor. For the last of three, min(2, 1) gives the one before, and for the only tab
    // min(0, -1) gives -1, none.
    Current = index < Current ? Current - 1 : std::min(index, Count() - 1);
    KeepCurrentInView();
    // The old index may now belong to another tab, so -1 keeps that tab from being told as
    // deselected.
    TellCurrent(-1);
    Emit(CurrentChanged);
}

void TabBar::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::PageTabList;
    about.HidesChildren = true;
}

std::size_t TabBar::AccessibleItemCount() const
{
    return Titles.size();
}

void TabBar::DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const
{
    const int tab = static_cast<int>(index);
    about.Role = AccessibleRole::PageTab;
    about.Name = TabText(tab);
    about.States.Set(AccessibleState::Selectable).Set(AccessibleState::Selected, tab == Current);
    about.Area = TabArea(tab);
}

std::optional<std::size_t> TabBar::AccessibleCurrentItem() const
{
    return Current >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(Current)) : std::nullopt;
}

bool TabBar::SelectAccessibleItem(std::size_t index, bool selected)
{
    // A tab can be selected but not deselected, as one stays current while there are tabs.
    // Selecting the tab that is already current also returns true.
    if (!selected || !IsEnabled() || index >= Titles.size()) {
        return false;
    }
    SetCurrentIndex(static_cast<int>(index));
    return true;
}

// Current must already hold the new index. Pass -1 for before when there is no old tab left to
// deselect; with no tabs at all, only the change of selection is told.
void TabBar::TellCurrent(int before)
{
    if (before >= 0 && before < Count() && before != Current) {
        TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Selected, false, before));
    }
    if (Current >= 0) {
        TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Selected, true, Current));
    }
    TellAccessibility(AccessibleEvent::SelectionChanged());
}

int TabBar::Count() const
{
    return static_cast<int>(Titles.size());
}

const std::string& TabBar::TabText(int index) const
{
    return Titles.at(static_cast<std::size_t>(index))->Text();
}

void TabBar::SetTabText(int index, std::string title)
{
    // at() throws before anything changes. A title of another width moves the tabs after it, so
    // the current one may need scrolling back into view.
    if (Titles.at(static_cast<std::size_t>(index))->SetText(std::move(title))) {
        KeepCurrentInView();
        RequestLayout();
        RequestRedraw();
        TellAccessibility(AccessibleEvent::NameChanged(static_cast<std::size_t>(index)));
    }
}

int TabBar::CurrentIndex() const
{
    return Current;
}

void TabBar::SetCurrentIndex(int index)
{
    if (index < 0 || index >= Count() || index == Current) {
        return;
    }
    const int before = Current;
    Current = index;
    KeepCurrentInView();
    RequestRedraw();
    TellCurrent(before);
    Emit(CurrentChanged);
}

Rectangle TabBar::TabArea(int index) const
{
    const Theme& theme = Theme::Of(App());
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("TabBar::TabArea: no tab of that index");
    }
    const Rectangle& area = Area();
    float left = area.Left;
    // Tabs from First on lie to the right of the bar's left edge, earlier ones to the left of it.
    // With widths 50, 60 and 70, First at 1 and the bar at 0, tab 2 spans 60 to 130 and tab 0
    // spans -50 to 0. At most one of the two loops runs.
    for (int before = First; before < index; ++before) {
        left += TabWidth(theme, before);
    }
    for (int before = index; before < First; ++before) {
        left -= TabWidth(theme, before);
    }
    return {left, area.Top, left + TabWidth(theme, index), area.Bottom};
}

int TabBar::TabAt(float x, float y) const
{
    // Stopping at TabsRight() leaves out the arrows and whatever part of a tab is clipped there.
    // The search can begin at First, since earlier tabs lie left of the bar.
    if (!Implementation::Contains(Area(), x, y) || x >= TabsRight()) {
        return -1;
    }
    for (int index = First; index < Count(); ++index) {
        if (Implementation::Contains(TabArea(index), x, y)) {
            return index;
        }
    }
    return -1;
}

bool TabBar::Scrolls() const
{
    const Theme& theme = Theme::Of(App());
    float whole = 0;
    for (int index = 0; index < Count(); ++index) {
        whole += TabWidth(theme, index);
    }
    // Measured against the whole bar, not the room beside the arrows: TabsRight() itself calls
    // Scrolls(), so using it here would recurse without end.
    return whole > Area().Right - Area().Left;
}

int TabBar::FirstShown() const
{
    return First;
}

Rectangle TabBar::ScrollLeftArea() const
{
    const Rectangle& area = Area();
    const float arrow = ArrowWidth(Theme::Of(App()));
    return {area.Right - 2 * arrow, area.Top, area.Right - arrow, area.Bottom};
}

Rectangle TabBar::ScrollRightArea() const
{
    const Rectangle& area = Area();
    return {area.Right - ArrowWidth(Theme::Of(App())), area.Top, area.Right, area.Bottom};
}

SizeHint TabBar::Hint() const
{
    const Theme& theme = Theme::Of(App());
    float whole = 0;
    float widest = 0;
    for (int index = 0; index < Count(); ++index) {
        whole += TabWidth(theme, index);
        widest = std::max(widest, TabWidth(theme, index));
    }
    const float height = TabHeight(theme);
    // The least width lets the widest tab be seen whole beside both arrows. With tabs of 50 and 60
    // and arrows of 16 it is 92, and the preferred width is 110; a single tab of 50 gives 82 for
    // both, as its own width is less than the minimum.
    const float least = Count() > 0 ? widest + 2 * ArrowWidth(theme) : 0;
    return {{least, height}, {std::max(least, whole), height}, {std::numeric_limits<float>::infinity(), height}};
}

bool TabBar::EmitsSignal(std::string_view name) const
{
    return name == CurrentChanged || GraphicObject::EmitsSignal(name);
}

void TabBar::Draw()
{
    const Theme& theme = Theme::Of(App());
    // The order of painting matters: the base line first, then the other tabs, and the current tab
    // last, so that its open bottom covers the line. The arrows come after, outside the block that
    // clips the tabs.
    DrawBaseLine(theme);
    const float right = TabsRight();
    {
        const Painter::ColumnClip tabs(Area().Left, right);
        for (int index = First; index < Count() && TabArea(index).Left < right; ++index) {
            if (index != Current) {
                DrawTab(theme, index);
            }
        }
        if (Current >= 0) {
            DrawTab(theme, Current);
        }
    }
    if (Scrolls()) {
        const Look::State state = Look::StateOf(*this, false, false);
        const Look::State arrows{state.Enabled, false, false, false};
        // Each arrow's last argument is true just while ScrollTo could still move First that way.
        Look::DrawArrowButton(theme, arrows, ScrollLeftArea(), Look::Pointing::Left, First > 0);
        Look::DrawArrowButton(theme, arrows, ScrollRightArea(), Look::Pointing::Right, First < LastFirstShown(theme));
    }
}

bool TabBar::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || !Implementation::Contains(Area(), event.X, event.Y)) {
        return false;
    }
    // The arrows count only while the tabs overflow; otherwise a tab may lie where they would be.
    // A press on empty room gives -1 from TabAt, which SetCurrentIndex ignores, yet the press is
    // still taken.
    if (Scrolls() && Implementation::Contains(ScrollLeftArea(), event.X, event.Y)) {
        ScrollTo(First - 1);
    } else if (Scrolls() && Implementation::Contains(ScrollRightArea(), event.X, event.Y)) {
        ScrollTo(First + 1);
    } else {
        SetCurrentIndex(TabAt(event.X, event.Y));
    }
    return true;
}

bool TabBar::HandlePointerMove(const PointerEvent& event)
{
    const int under = TabAt(event.X, event.Y);
    if (under != HoveredTab) {
        HoveredTab = under;
        RequestRedraw();
    }
    return false;
}

void TabBar::HandlePointerLeave()
{
    HoveredTab = -1;
    RequestRedraw();
}

bool TabBar::HandlePointerScroll(const ScrollEvent& event)
{
    const int notches = Wheel.Add(Implementation::NotchCounter::Notches(event));
    if (notches != 0 && Count() > 0) {
        // Positive notches go towards the first tab: from tab 2, four notches up give -2, clamped
        // to 0. The subtraction is done in long long so that it cannot overflow int, and the check
        // for Count() above keeps the clamp's upper bound from falling below 0.
        const long long wanted = static_cast<long long>(Current) - notches;
        SetCurrentIndex(static_cast<int>(std::clamp<long long>(wanted, 0, Count() - 1)));
    }
    return true;
}

bool TabBar::HandleKeyPress(const KeyEvent& event)
{
    // Keys with any modifier are refused, so Ctrl+Tab and Ctrl+Page Down are not used up here and
    // can serve a TabWidget.
    if (event.Modifiers != 0) {
        return false;
    }
    switch (event.Key) {
    case Keys::Left:
        // On the first tab this asks for -1, which changes nothing; the key is still taken, so it
        // does not go round or on to another handler.
        SetCurrentIndex(Current - 1);
        return true;
    case Keys::Right:
        SetCurrentIndex(Current + 1);
        return true;
    case Keys::Home:
        SetCurrentIndex(0);
        return true;
    case Keys::End:
        SetCurrentIndex(Count() - 1);
        return true;
    default:
        return false;
    }
}

void TabBar::HandleFocus(bool)
{
    RequestRedraw();
}

bool TabBar::AcceptsFocus() const
{
    return true;
}

void TabBar::HandleAreaChange()
{
    KeepCurrentInView();
}

float TabBar::TabWidth(const Theme& theme, int index) const
{
    const Implementation::Caption& title = *Titles[static_cast<std::size_t>(index)];
    // Rounded up to whole units: a text 41.3 wide with a Padding of 4 gives 57.3, so 58. The index
    // is not checked here; callers must keep it from 0 to Count() - 1.
    return std::ceil(title.TextSize(theme).Width + 4 * theme.Padding);
}

float TabBar::TabHeight(const Theme& theme) const
{
    return std::ceil(theme.Font.LineHeight() + 2 * theme.Padding);
}

float TabBar::ArrowWidth(const Theme& theme) const
{
    return std::round(theme.Font.LineHeight());
}

float TabBar::TabsRight() const
{
    return Scrolls() ? ScrollLeftArea().Left : Area().Right;
}

int TabBar::LastFirstShown(const Theme& theme) const
{
    const float room = TabsRight() - Area().Left;
    float shown = 0;
    int first = Count();
    // Counts back from the last tab while the tabs fit. With four tabs of 50 and room for 120,
    // tabs 3 and 2 fit and a third would need 150, so the result is 2. If not even the last tab
    // fits, it is the result all the same; without tabs the result is 0, which keeps it valid as
    // an upper bound for clamp.
    while (first > 0 && shown + TabWidth(theme, first - 1) <= room) {
        shown += TabWidth(theme, first - 1);
        --first;
    }
    return first == Count() ? std::max(0, Count() - 1) : first;
}

// The least scroll that shows the whole current tab, and no empty room at
// the right while tabs are hidden at the left.
void TabBar::KeepCurrentInView()
{
    const Theme& theme = Theme::Of(App());
    // Brings First back after tabs were removed or the bar grew; when all tabs fit, this makes it
    // 0.
    First = std::clamp(First, 0, LastFirstShown(theme));
    if (Current < 0) {
        return;
    }
    First = std::min(First, Current);
    // Scrolls one tab at a time until the current one ends within the room. With tabs of 50, room
    // for 100, First at 0 and tab 3 current, its right edge goes from 200 to 150 to 100, and First
    // stops at 2. A tab wider than the room stops the loop at First == Current, which shows its
    // start.
    while (First < Current && TabArea(Current).Right > TabsRight()) {
        ++First;
    }
}

void TabBar::ScrollTo(int first)
{
    // Current stays as it is, so the arrows may scroll the current tab out of sight until
    // something calls KeepCurrentInView again.
    const int clamped = std::clamp(first, 0, LastFirstShown(Theme::Of(App())));
    if (clamped != First) {
        First = clamped;
        HoveredTab = -1;
        RequestRedraw();
    }
}

void TabBar::DrawTab(const Theme& theme, int index)
{
    const bool current = index == Current;
    const Look::State state = Look::StateOf(*this, index == HoveredTab, false);
    const Rectangle cell = TabArea(index);
    const float frame = theme.FrameWidth;
    if (current) {
        Painter::FillRectangle(cell, theme.Window);
        Painter::DrawFrame(cell, frame, theme.Frame);
        // Open at the bottom, into the page below.
        Painter::FillRectangle({cell.Left + frame, cell.Bottom - frame, cell.Right - frame, cell.Bottom}, theme.Window);
        Look::DrawFocus(theme, state, Painter::Inset(cell, frame));
    } else {
        // The face begins lower but still ends at the bar's bottom edge. With a FrameWidth of 1 it
        // starts 2 lower, and the title is centred in that same lowered area.
        const Rectangle face{cell.Left, cell.Top + Lowered(theme), cell.Right, cell.Bottom};
        Painter::FillRectangle(face, Look::Face(theme, state));
        Painter::DrawFrame(face, frame, Look::Edge(theme, state));
    }
    const float top = current ? cell.Top : cell.Top + Lowered(theme);
    Titles[static_cast<std::size_t>(index)]->Draw(App(), theme, {cell.Left, top, cell.Right, cell.Bottom},
                                                  Alignment::Center, Look::Ink(theme, state));
}

void TabBar::DrawBaseLine(const Theme& theme)
{
    const Rectangle& area = Area();
    Painter::FillRectangle({area.Left, area.Bottom - theme.FrameWidth, area.Right, area.Bottom}, theme.Frame);
}

}  // namespace mox::GUI
