/*
 * Shows one current text out of a list of strings and lets the user change it by popup, keys,
 * typing or wheel. These ways all end in Choose, which updates the shown caption, tells
 * accessibility and emits CurrentChanged. The popup list is made at the first opening, views the
 * same Items model as the combo box, and hands its picked row back through Choose. Callbacks may
 * destroy the combo box, so members are not touched after a call that can run them, unless a
 * Tracker says that it is still there.
 */
#include <gui/ComboBox.h>

#include <gui/Application.h>
#include <gui/Event.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/TextLayout.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace mox::GUI {

namespace {

// No key that moves the current item.
constexpr int NotNavigation = -2;

// CurrentText returns a reference, so the text for no item needs an object that outlives the call.
const std::string NoText;

// The arrow's box is a line of text square; the text box keeps at least
// two lines of text.
float LineOf(const Theme& theme)
{
    return std::ceil(theme.Font.LineHeight());
}

}  // namespace

ComboBox::ComboBox(mox::GUI::Application& app, const Rectangle& area, unsigned plane) : GraphicObject(app, area, plane)
{
}

ComboBox::ComboBox(const Rectangle& area, unsigned plane, GraphicObject& parent) : GraphicObject(area, plane, parent)
{
}

ComboBox::ComboBox(mox::GUI::Application& app) : ComboBox(app, Implementation::Unplaced(), 0)
{
}

ComboBox::ComboBox(GraphicObject& parent) : ComboBox(Implementation::Unplaced(), 0, parent)
{
}

// Where the list's type is complete.
ComboBox::~ComboBox() = default;

bool ComboBox::EmitsSignal(std::string_view name) const
{
    return name == CurrentChanged || GraphicObject::EmitsSignal(name);
}

void ComboBox::AddItem(std::string text)
{
    Items.Append(std::move(text));
    // A negative width marks the measured one as stale; WidestItem measures again when next asked.
    Widest = -1;
    RequestLayout();
    TellAccessibility(AccessibleEvent::ItemsInserted(Items.RowCount() - 1, 1));
    // This tests for no current item, not for an empty list: after SetCurrentIndex(-1) the next
    // AddItem makes item 0 current, not the item just added.
    if (Current < 0) {
        Choose(0);
    }
}

void ComboBox::Clear()
{
    HidePopup();
    Items.SetStrings({});
    Widest = -1;
    RequestLayout();
    TellAccessibility(AccessibleEvent::ItemsReset());
    // The items are gone by now, so Choose sends no deselection for the old row; it comes last
    // because its signal may destroy the combo box.
    Choose(-1);
}

std::size_t ComboBox::Count() const
{
    return Items.RowCount();
}

const std::string& ComboBox::ItemText(std::size_t index) const
{
    // An index out of range throws std::out_of_range here, unlike the unchecked access in
    // CurrentText, which relies on Current being -1 or a valid row.
    return Items.Strings().at(index);
}

int ComboBox::CurrentIndex() const
{
    return Current;
}

const std::string& ComboBox::CurrentText() const
{
    return Current >= 0 ? Items.Strings()[static_cast<std::size_t>(Current)] : NoText;
}

void ComboBox::SetCurrentIndex(int index)
{
    // The sign is tested before the cast, since a negative index would turn into a huge
    // std::size_t.
    Choose(index >= 0 && static_cast<std::size_t>(index) < Items.RowCount() ? index : -1);
}

void ComboBox::ShowPopup()
{
    if (Items.RowCount() == 0 || IsPopupOpen()) {
        return;
    }
    // The popup is kept after it closes and used again at the next opening.
    if (!Popup) {
        Popup = std::make_unique<List>(*this);
    }
    // The list starts at the combo box's item, whatever row was current in it when it last closed.
    if (Current >= 0) {
        Popup->View.SetCurrentRow(static_cast<std::size_t>(Current));
    }
    PopupOptions below;
    below.Where = PopupOptions::Placement::Below;
    below.Anchor = Area();
    below.AnchorWidth = true;
    below.Owner = this;
    // The focus moves to the list, and what hears of it may destroy this.
    const Tracker self(*this);
    App().OpenPopup(*Popup, below);
    if (!self.Gone()) {
        RequestRedraw();
    }
}

void ComboBox::HidePopup()
{
    if (Popup) {
        App().ClosePopup(*Popup);
    }
}

bool ComboBox::IsPopupOpen() const
{
    return Popup && App().IsPopupOpen(*Popup);
}

const ListView* ComboBox::PopupList() const
{
    return Popup ? &Popup->View : nullptr;
}

void ComboBox::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::ComboBox;
    about.States.Set(AccessibleState::HasPopup).Set(AccessibleState::Expanded, IsPopupOpen());
}

std::size_t ComboBox::AccessibleActionCount() const
{
    return 1;
}

std::string_view ComboBox::AccessibleActionName(std::size_t index) const
{
    return index == 0 ? "press" : "";
}

bool ComboBox::DoAccessibleAction(std::size_t index)
{
    // With no items ShowPopup would do nothing, so the action is refused rather than reported as
    // done.
    if (index != 0 || !IsEnabled() || Count() == 0) {
        return false;
    }
    ShowPopup();
    return true;
}

std::size_t ComboBox::AccessibleItemCount() const
{
    return Items.RowCount();
}

void ComboBox::DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const
{
    // The index is not checked here: it must be below AccessibleItemCount().
    about.Name = Items.Strings()[index];
    about.States.Set(AccessibleState::Selectable).Set(AccessibleState::Selected, static_cast<int>(index) == Current);
    // Each item reports the same area, the text box, as the closed combo box has no separate place
    // for them.
    about.Area = TextBox();
}

bool ComboBox::SelectAccessibleItem(std::size_t index, bool selected)
{
    // Taking the selection away is refused; an item loses it when another is chosen.
    if (!selected || !IsEnabled() || index >= Items.RowCount()) {
        return false;
    }
    Choose(static_cast<int>(index));
    return true;
}

SizeHint ComboBox::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float line = LineOf(theme);
    const float height = std::ceil(line + 2 * theme.Padding);
    const float arrow = line + 2 * theme.Padding;
    // With a line of 16 and padding of 4, the height is 24, the arrow's part 24 and the least
    // width 4 + 32 + 24 = 60; a widest item of 100 makes the preferred width 128.
    const float least = std::ceil(theme.Padding + 2 * line + arrow);
    const float width = std::max(least, std::ceil(theme.Padding + WidestItem() + arrow));
    return {{least, height}, {width, height}, {std::numeric_limits<float>::infinity(), height}};
}

void ComboBox::Draw()
{
    const Theme& theme = Theme::Of(App());
    // An open list takes the place of the held button that a check box passes here, so the combo
    // box looks pressed while its list is open.
    const Look::State state = Look::StateOf(*this, IsUnderPointer(), IsPopupOpen());
    const Rectangle& area = Area();
    Painter::FillRectangle(area, Look::Face(theme, state));
    Painter::DrawFrame(area, theme.FrameWidth, Look::Edge(theme, state));
    Look::DrawFocus(theme, state, area);
    Shown.Draw(App(), theme, TextBox(), Alignment::Start, Look::Ink(theme, state));
    Look::DrawArrow(ArrowBox(), Look::Pointing::Down, Look::Ink(theme, state));
}

// A press opens the list, as in Qt, and a press on the combo box while it
// is open closes it.
bool ComboBox::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left) {
        return false;
    }
    if (IsPopupOpen()) {
        HidePopup();
    } else {
        ShowPopup();
    }
    return true;
}

bool ComboBox::HandlePointerScroll(const ScrollEvent& event)
{
    // An infinite or NaN delta must not reach WheelRest, where it would spoil every later sum.
    if (Items.RowCount() == 0 || !std::isfinite(event.DeltaY)) {
        return false;
    }
    // Small turns add up: three deltas of 0.4 reach 1.2, which makes one step and leaves about 0.2
    // for the next event. The rest is stored before Choose, whose callbacks may destroy the combo
    // box.
    WheelRest += event.DeltaY;
    const float steps = std::trunc(WheelRest);
    WheelRest -= steps;
    if (steps != 0) {
        // Up, away from the user, goes to the items before.
        const auto last = static_cast<float>(Items.RowCount() - 1);
        // Clamping happens in float, before the cast, so a huge delta stops at an end instead of
        // overflowing int. From item 2 a step of 1 goes to item 1; with no current item, a step
        // either way goes to item 0.
        Choose(static_cast<int>(std::clamp(static_cast<float>(Current) - steps, 0.0F, last)));
    }
    return true;
}

void ComboBox::HandlePointerEnter()
{
    RequestRedraw();
}

void ComboBox::HandlePointerLeave()
{
    RequestRedraw();
}

bool ComboBox::HandleKeyPress(const KeyEvent& event)
{
    // Shift is left out, so Shift+Space opens the list too.
    const bool alone = (event.Modifiers & (Modifiers::Control | Modifiers::Alt | Modifiers::Super)) == 0;
    const bool opens = (event.Key == Keys::Down && (event.Modifiers & Modifiers::Alt) != 0) ||
        (event.Key == Keys::F4 && event.Modifiers == 0) || (event.Key == Keys::Space && alone);
    if (opens) {
        // A held key is still consumed, but its repeats do not open the list again.
        if (!event.Repeat) {
            ShowPopup();
        }
        return true;
    }
    const int next = Navigated(event);
    if (next == NotNavigation) {
        return false;
    }
    // Navigation keys give -1 when there are no items: the key counts as handled, yet nothing is
    // chosen.
    if (next >= 0) {
        Choose(next);
    }
    return true;
}

bool ComboBox::HandleText(char32_t codepoint)
{
    // Space opens the list.
    if (codepoint <= 0x20) {
        return false;
    }
    // The search starts from the current item and the application's clock; the lambda lends it
    // views of the model's strings without copying them.
    const int found = Search.Search(Items.RowCount(), Current, codepoint, App().Now(),
                                    [this](std::size_t i) { return std::string_view(Items.Strings()[i]); });
    if (found >= 0) {
        Choose(found);
    }
    // A character that matches no item is consumed all the same.
    return true;
}

void ComboBox::HandleFocus(bool)
{
    RequestRedraw();
}

bool ComboBox::AcceptsFocus() const
{
    return true;
}

void ComboBox::HandleThemeChange()
{
    // The cached width was measured in the old theme's font.
    Widest = -1;
}

void ComboBox::Choose(int index)
{
    if (index == Current) {
        return;
    }
    const int before = Current;
    // The new index is stored before anything is told, so whoever reads CurrentIndex() during the
    // calls below gets the new item.
    Current = index;
    Shown.SetText(CurrentText());
    RequestRedraw();
    // The old row may no longer exist, as after Clear, and then there is no item to report as
    // deselected.
    if (before >= 0 && static_cast<std::size_t>(before) < Items.RowCount()) {
        TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Selected, false, before));
    }
    if (index >= 0) {
        TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Selected, true, index));
    }
    TellAccessibility(AccessibleEvent::SelectionChanged());
    // This must stay the last statement, as a callback may destroy the combo box.
    Emit(CurrentChanged, Event<int>(index));
}

// As QComboBox: Up and Page Up go one item back and Down and Page Down one
// on, with Ctrl left for an editor's completion; Home and End go to the
// ends; Enter and Escape go on to the parents.
int ComboBox::Navigated(const KeyEvent& event) const
{
    // With no items last is -1, and min(0, last) turns the lower bound into -1 as well, so each
    // move gives -1. With items but none current, Up gives max(-2, 0) = 0 and Down min(0, last) =
    // 0.
    const int last = static_cast<int>(Items.RowCount()) - 1;
    const bool control = (event.Modifiers & Modifiers::Control) != 0;
    const bool alt = (event.Modifiers & Modifiers::Alt) != 0;
    switch (event.Key) {
    case Keys::Up:
        return control ? NotNavigation : std::max(Current - 1, std::min(0, last));
    case Keys::PageUp:
        return std::max(Current - 1, std::min(0, last));
    case Keys::Down:
        return control || alt ? NotNavigation : std::min(Current + 1, last);
    case Keys::PageDown:
        return std::min(Current + 1, last);
    case Keys::Home:
        return std::min(0, last);
    case Keys::End:
        return last;
    default:
        return NotNavigation;
    }
}

float ComboBox::WidestItem() const
{
    if (Widest < 0) {
        const Font& font = Theme::Of(App()).Font;
        // Starting from 0 rather than -1 lets an empty list count as measured.
        Widest = 0;
        for (const std::string& item : Items.Strings()) {
            Widest = std::max(Widest, TextLayout(font, item).Width());
        }
    }
    return Widest;
}

Rectangle ComboBox::TextBox() const
{
    const Rectangle box = ArrowBox();
    const Rectangle& area = Area();
    return {area.Left + Theme::Of(App()).Padding, area.Top, std::max(area.Left, box.Left), area.Bottom};
}

Rectangle ComboBox::ArrowBox() const
{
    const Theme& theme = Theme::Of(App());
    const Rectangle& area = Area();
    const float side = LineOf(theme);
    const float right = area.Right - theme.Padding;
    // In an area from 0 to 100 with padding of 4 and a line of 16, the arrow spans 80 to 96 and
    // the text 4 to 80. The lower bound keeps the box from starting left of a very narrow combo
    // box.
    return {std::max(area.Left, right - side), area.Top, right, area.Bottom};
}

// View is declared before Owner and so is built first, which is why it takes the items from the
// parameter and not from the member.
ComboBox::List::List(ComboBox& owner) : GraphicObject(owner.App(), PopupLayer{}), View(*this, owner.Items), Owner(owner)
{
    View.SetCurrentFollowsPointer(true);
    View.SetFocusFrameAround(false);
    View.Connect(ListView::Clicked, [this] { Pick(); });
    View.Connect(ListView::Activated, [this] { Pick(); });
}

// The widest item's width with the padding and the scroll bar, and as many
// rows as there are, up to MaximumVisibleItems.
SizeHint ComboBox::List::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float line = std::ceil(theme.Font.LineHeight() + theme.Padding);
    const auto rows = static_cast<float>(std::min(View.RowCount(), MaximumVisibleItems));
    const float frame = std::ceil(theme.FrameWidth);
    // With 12 items, a widest of 100, padding of 4, a line of 20 and a frame of 1, the width is
    // 100 + 16 + 20 + 2 = 138 and the height, for 10 rows, is 202.
    const float width = std::ceil(Owner.WidestItem() + 4 * theme.Padding + line) + 2 * frame;
    const Size size{width, rows * line + 2 * frame};
    return {size, size, size};
}

void ComboBox::List::Draw()
{
}

void ComboBox::List::HandleAreaChange()
{
    const Theme& theme = Theme::Of(App());
    // The row height is the one that Hint counts with, so the two must change together or the
    // popup would no longer fit whole rows.
    View.SetRowHeight(std::ceil(theme.Font.LineHeight() + theme.Padding));
    View.SetArea(Area());
}

void ComboBox::List::HandlePopupClosed()
{
    // The combo box draws itself as pressed while the list is open, so it has to be drawn again
    // once the list closes.
    Owner.RequestRedraw();
}

void ComboBox::List::Pick()
{
    const std::optional<std::size_t> row = View.CurrentRow();
    // Closing may run code that destroys the combo box, and this List with it. The row and the
    // owner's reference are therefore copied to locals first, and the Tracker is asked before the
    // choice is passed on.
    ComboBox& owner = Owner;
    const Tracker combo(owner);
    owner.HidePopup();
    if (row && !combo.Gone()) {
        owner.Choose(static_cast<int>(*row));
    }
}

}  // namespace mox::GUI
