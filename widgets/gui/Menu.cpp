/*
 * Runs a popup menu: its list of items, the chain of open submenus, and the pointer, keyboard and
 * accessibility input that ends in Activate. Actions and submenus are plain pointers, so both
 * sides of each link are undone when an item goes or either end is destroyed. Parent links a
 * submenu to the menu that holds it, while Shown marks the submenu open now; Root follows both to
 * the top of the open chain. Opening, closing and triggering can run callbacks that destroy the
 * menu, which is why Trackers are checked after them.
 */
#include <gui/Menu.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/MenuBar.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace mox::GUI {

namespace {

// The interval of the delay timer between its restarts: long enough never
// to come when no delay is pending.
constexpr std::chrono::hours ParkedInterval{24};

Implementation::MenuMeasures MeasuresOf(const Theme& theme)
{
    return {theme.Font.LineHeight(), theme.Padding, theme.FrameWidth};
}

// Whether p lies in the triangle a, b, c, edges included.
bool InTriangle(Point p, Point a, Point b, Point c)
{
    // The sign tells on which side of the edge the point lies, and 0 means on it. For the corners
    // (0, 0), (10, -5), (10, 5) and the point (5, 0) the three values are 25, 50 and 25. Equal
    // signs mean inside, whichever way round the corners are given.
    const auto side = [](Point from, Point to, Point at) {
        return (to.X - from.X) * (at.Y - from.Y) - (to.Y - from.Y) * (at.X - from.X);
    };
    const float ab = side(a, b, p);
    const float bc = side(b, c, p);
    const float ca = side(c, a, p);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

// The root counts as within itself; a null object is within nothing.
bool IsWithin(const GraphicObject* object, const GraphicObject& root)
{
    for (; object != nullptr; object = object->ParentObject()) {
        if (object == &root) {
            return true;
        }
    }
    return false;
}

}  // namespace

Menu::Menu(mox::GUI::Application& app, std::string title)
    : GraphicObject(app, PopupLayer{}),
      Heading(std::move(title)),
      Waiting(app)
{
}

// The open submenu is closed while the links are still whole. Then each link is cut from the other
// end too: submenus lose their Parent, actions their user, and the parent menu and the bar drop
// this menu, so that none of them keeps a pointer to it.
Menu::~Menu()
{
    if (Shown != nullptr) {
        App().ClosePopup(*Shown);
    }
    for (const std::unique_ptr<Item>& item : Items) {
        if (item->Command != nullptr) {
            item->Command->RemoveUser(*this);
        }
        if (item->Submenu != nullptr) {
            item->Submenu->Parent = nullptr;
        }
    }
    if (Parent != nullptr) {
        Parent->ForgetSubmenu(*this);
    }
    if (Bar != nullptr) {
        Bar->ForgetMenu(*this);
    }
}

bool Menu::EmitsSignal(std::string_view name) const
{
    return name == Opened || name == Closed || GraphicObject::EmitsSignal(name);
}

const std::string& Menu::Title() const
{
    return Heading;
}

void Menu::SetTitle(std::string title)
{
    if (title == Heading) {
        return;
    }
    Heading = std::move(title);
    if (Bar != nullptr) {
        Bar->MenuRenamed(*this);
    }
    if (Parent != nullptr) {
        // The parent's item holds its own copy of the title, taken when it was added, so it is
        // renamed here and the parent measured again.
        for (const std::unique_ptr<Item>& item : Parent->Items) {
            if (item->Submenu == this) {
                item->Text.SetText(Heading);
            }
        }
        Parent->ItemsChanged();
    }
}

// The action stays the caller's. AddUser is matched by RemoveUser in RemoveItem and in the
// destructor.
void Menu::AddAction(Action& action)
{
    AddItem(Kind::Command, &action, nullptr);
    action.AddUser(*this);
}

void Menu::AddSeparator()
{
    AddItem(Kind::Separator, nullptr, nullptr);
}

// A menu has one parent at a time, so adding it elsewhere moves it, and adding it again here moves
// it to the end. The old parent must forget it before Parent is overwritten.
void Menu::AddMenu(Menu& submenu)
{
    if (submenu.Parent != nullptr) {
        submenu.Parent->ForgetSubmenu(submenu);
    }
    AddItem(Kind::Submenu, nullptr, &submenu);
    submenu.Parent = this;
}

void Menu::Clear()
{
    // Removing from the end shifts no other items, and going through RemoveItem undoes the links
    // of each.
    while (!Items.empty()) {
        RemoveItem(Items.size() - 1);
    }
}

std::size_t Menu::ItemCount() const
{
    return Items.size();
}

Action* Menu::ItemAction(std::size_t item) const
{
    return Items.at(item)->Command;
}

Menu* Menu::ItemMenu(std::size_t item) const
{
    return Items.at(item)->Submenu;
}

bool Menu::IsSeparator(std::size_t item) const
{
    return Items.at(item)->Type == Kind::Separator;
}

// Separators and disabled entries are not selectable, and so can become neither current nor
// activated. A command item must have its action and a submenu item its menu, as both are followed
// without a check.
bool Menu::IsSelectable(std::size_t item) const
{
    const Item& entry = *Items.at(item);
    switch (entry.Type) {
    case Kind::Command:
        return entry.Command->IsEnabled();
    case Kind::Submenu:
        return entry.Submenu->IsEnabled();
    default:
        return false;
    }
}

Rectangle Menu::ItemArea(std::size_t item) const
{
    const Implementation::MenuPlan& plan = Plan();
    const Rectangle& area = Area();
    const float frame = std::ceil(Theme::Of(App()).FrameWidth);
    // Tops are measured from the menu's top edge, and the entry after an item's own is its bottom,
    // so there is one entry more than there are items.
    return {area.Left + frame, area.Top + plan.Tops.at(item), area.Right - frame, area.Top + plan.Tops.at(item + 1)};
}

int Menu::CurrentItem() const
{
    return Current;
}

// An index out of range or not selectable clears the current item, so callers may pass the -1 of
// ItemAt or NextSelectable straight on. The old item is reported as deselected before the new one
// as selected.
void Menu::SetCurrentItem(int item)
{
    const bool valid = item >= 0 && static_cast<std::size_t>(item) < Items.size() && IsSelectable(item);
    const int current = valid ? item : -1;
    if (current != Current) {
        const int before = Current;
        Current = current;
        RequestRedraw();
        if (before >= 0) {
            TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Selected, false, before));
        }
        if (current >= 0) {
            TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Selected, true, current));
        }
    }
}

void Menu::Activate(std::size_t item)
{
    if (item >= Items.size() || !IsSelectable(item)) {
        return;
    }
    // The item becomes current first, also when the call comes from accessibility. Nothing may
    // follow Trigger here, as it can end with this menu destroyed.
    SetCurrentItem(static_cast<int>(item));
    if (Items[item]->Type == Kind::Submenu) {
        ShowSubmenu(item, true);
    } else {
        Trigger(item);
    }
}

Menu* Menu::ParentMenu() const
{
    return Parent;
}

void Menu::Popup(float x, float y)
{
    PopupOptions options;
    // An anchor of no size: the point itself. The point is also kept in PoppedAt, from which
    // NoteDrag measures until the menu closes.
    options.Anchor = {x, y, x, y};
    PoppedAt = Point{x, y};
    DraggedAway = false;
    Open(options, false);
}

void Menu::Close()
{
    App().ClosePopup(*this);
}

bool Menu::IsOpen() const
{
    return App().IsPopupOpen(*this);
}

Menu* Menu::OpenSubmenu() const
{
    return Shown;
}

void Menu::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::Menu;
    about.Name = Heading;
}

std::size_t Menu::AccessibleItemCount() const
{
    return Items.size();
}

// The index is not checked here. A separator gets only its area and role, with no name, states or
// action.
void Menu::DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const
{
    const Item& item = *Items[index];
    about.Area = ItemArea(index);
    if (item.Type == Kind::Separator) {
        about.Role = AccessibleRole::Separator;
        return;
    }
    about.Name = item.Text.Text();
    about.Enabled = IsSelectable(index);
    about.States.Set(AccessibleState::Selectable).Set(AccessibleState::Selected, static_cast<int>(index) == Current);
    about.ActionCount = 1;
    if (item.Type == Kind::Submenu) {
        about.Role = AccessibleRole::Menu;
        about.States.Set(AccessibleState::HasPopup).Set(AccessibleState::Expanded, Shown == item.Submenu);
        about.Actions[0] = "expand";
        return;
    }
    const Action& action = *item.Command;
    about.Role = !action.IsCheckable() ? AccessibleRole::MenuItem
        : action.Group() != nullptr    ? AccessibleRole::RadioMenuItem
                                       : AccessibleRole::CheckMenuItem;
    about.States.Set(AccessibleState::Checkable, action.IsCheckable())
        .Set(AccessibleState::Checked, action.IsChecked());
    about.Actions[0] = "activate";
}

std::optional<std::size_t> Menu::AccessibleCurrentItem() const
{
    return Current >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(Current)) : std::nullopt;
}

bool Menu::SelectAccessibleItem(std::size_t index, bool selected)
{
    // A selection can be moved but not taken away: a request to deselect is refused.
    if (!selected || index >= Items.size() || !IsSelectable(index)) {
        return false;
    }
    SetCurrentItem(static_cast<int>(index));
    return true;
}

bool Menu::DoAccessibleItemAction(std::size_t index, std::size_t action)
{
    // Only action 0 exists, in line with the ActionCount of 1 that each selectable kind of item
    // describes.
    if (action != 0 || index >= Items.size() || !IsSelectable(index)) {
        return false;
    }
    Activate(index);
    return true;
}

SizeHint Menu::Hint() const
{
    // Minimum, preferred and maximum are the same, so a menu has just the size its plan gives.
    const Size whole = Plan().Whole;
    return {whole, whole, whole};
}

void Menu::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Rectangle& area = Area();
    Painter::FillRectangle(area, theme.Base);
    Painter::DrawFrame(area, theme.FrameWidth, theme.Frame);
    for (std::size_t item = 0; item < Items.size(); ++item) {
        DrawItem(item, theme);
    }
}

// A move towards the open submenu keeps the current item for a delay; any
// other makes the item under the pointer current, and waits the delay to
// open its submenu or close the other one.
bool Menu::HandlePointerMove(const PointerEvent& event)
{
    // Asked before LastX and LastY are overwritten, as the previous position is the tip of the
    // triangle that is tested.
    const bool heading = Shown != nullptr && HeadsIntoSubmenu(event.X, event.Y);
    LastX = event.X;
    LastY = event.Y;
    PointerSeen = true;
    NoteDrag(event);
    if (heading) {
        // Each move towards the submenu starts the delay anew, so that crossing other items on the
        // way does not switch submenus.
        Delay();
        return true;
    }
    const int item = ItemAt(event.X, event.Y);
    SetCurrentItem(item);
    // Null over a plain item, a separator or no item. If it equals Shown, what is open already
    // fits and no delay is needed.
    const Menu* const under = Current >= 0 ? Items[static_cast<std::size_t>(Current)]->Submenu : nullptr;
    if (under != Shown) {
        Delay();
    }
    return true;
}

// A press inside is only taken; the release does the work, so an item can also be reached by
// pressing elsewhere and dragging onto it.
bool Menu::HandlePointerPress(const PointerEvent& event)
{
    return Implementation::Contains(Area(), event.X, event.Y);
}

bool Menu::HandlePointerRelease(const PointerEvent& event)
{
    // A right button release chooses an item only after a drag, so the click that opened a context
    // menu does not trigger what happens to lie under it.
    const bool dragged = event.Button == PointerButtons::Right && Root().DraggedAway;
    if (event.Button != PointerButtons::Left && !dragged) {
        return false;
    }
    const int item = ItemAt(event.X, event.Y);
    // A release on a separator, a disabled item or the frame is taken but leaves the menu open.
    if (item < 0 || !IsSelectable(static_cast<std::size_t>(item))) {
        return true;
    }
    if (Items[static_cast<std::size_t>(item)]->Type == Kind::Submenu) {
        // Opened by pointer, the submenu starts with no current item; Activate would select its
        // first.
        ShowSubmenu(static_cast<std::size_t>(item), false);
    } else {
        Activate(static_cast<std::size_t>(item));
    }
    return true;
}

// The item of the open submenu stays current, as the way into it.
void Menu::HandlePointerLeave()
{
    if (Shown == nullptr) {
        SetCurrentItem(-1);
    }
}

bool Menu::HandleKeyPress(const KeyEvent& event)
{
    const int count = static_cast<int>(Items.size());
    switch (event.Key) {
    case Keys::Up:
        // With nothing current, Up starts from one past the end and so lands on the last
        // selectable item, as Down starts from -1 and lands on the first.
        SetCurrentItem(NextSelectable(Current < 0 ? count : Current, -1));
        return true;
    case Keys::Down:
        SetCurrentItem(NextSelectable(Current, 1));
        return true;
    case Keys::Home:
        SetCurrentItem(NextSelectable(-1, 1));
        return true;
    case Keys::End:
        SetCurrentItem(NextSelectable(count, -1));
        return true;
    case Keys::Enter:
    case Keys::KeypadEnter:
    case Keys::Space:
        // Key repeats are swallowed, so that a key held down does not activate again and again.
        if (!event.Repeat && Current >= 0) {
            Activate(static_cast<std::size_t>(Current));
        }
        return true;
    case Keys::Right:
        if (Current >= 0 && Items[static_cast<std::size_t>(Current)]->Type == Kind::Submenu) {
            ShowSubmenu(static_cast<std::size_t>(Current), true);
            return true;
        }
        return StepInBar(1);
    case Keys::Left:
        // Left goes back to the parent only if that parent has this menu open; otherwise it steps
        // to the neighbour in the bar.
        if (Parent != nullptr && Parent->Shown == this) {
            Close();
            return true;
        }
        return StepInBar(-1);
    default:
        return false;
    }
}

bool Menu::HandleText(char32_t codepoint)
{
    // Space and control characters are left out of the search; Space activates the current item in
    // HandleKeyPress.
    if (codepoint <= 0x20) {
        return false;
    }
    // Items that cannot be selected are offered with an empty text. When nothing is found, the
    // current item stays.
    const int found = Search.Search(Items.size(), Current, codepoint, App().Now(), [this](std::size_t item) {
        return IsSelectable(item) ? std::string_view(Items[item]->Text.Text()) : std::string_view();
    });
    if (found >= 0) {
        SetCurrentItem(found);
    }
    return true;
}

bool Menu::AcceptsFocus() const
{
    return true;
}

void Menu::HandleThemeChange()
{
    ItemsChanged();
}

// Its submenus closed before it, as they lay above it.
void Menu::HandlePopupClosed()
{
    // All state is reset before Closed is emitted, as a callback may open the menu again or
    // destroy it. Triggering is read and cleared in one step, so the bar learns why this close
    // happened and the next one starts afresh.
    const bool triggered = std::exchange(Triggering, false);
    Current = -1;
    Shown = nullptr;
    PointerSeen = false;
    PoppedAt.reset();
    if (Parent != nullptr && Parent->Shown == this) {
        Parent->Shown = nullptr;
    }
    MenuBar* const bar = Bar;
    const Tracker self(*this);
    Emit(Closed);
    if (!self.Gone() && bar != nullptr) {
        bar->MenuClosed(*this, triggered);
    }
}

// Refreshes the copied texts of each item that shows the action. If the current item has just been
// disabled, it stops being current.
void Menu::ActionChanged(Action& action)
{
    for (const std::unique_ptr<Item>& item : Items) {
        if (item->Command == &action) {
            item->Text.SetText(action.Text());
            item->Shortcut.SetText(action.Shortcut().Text());
        }
    }
    if (Current >= 0 && !IsSelectable(static_cast<std::size_t>(Current))) {
        Current = -1;
    }
    ItemsChanged();
}

void Menu::ActionGone(Action& action)
{
    // Runs backwards because removing shifts the items after it. Command is cleared first, so that
    // RemoveItem does not call RemoveUser on an action that is going away.
    for (std::size_t item = Items.size(); item-- > 0;) {
        if (Items[item]->Command == &action) {
            Items[item]->Command = nullptr;
            RemoveItem(item);
        }
    }
}

void Menu::Open(const PopupOptions& options, bool first)
{
    // The timer gets its callback once and then stays active; Delay only restarts it with the
    // short interval. A tick while the menu is closed does nothing.
    if (!Waiting.IsActive()) {
        Waiting.Start(ParkedInterval, [this] { SettleAfterDelay(); });
    }
    Triggering = false;
    PointerSeen = false;
    Current = first ? NextSelectable(-1, 1) : -1;
    const Tracker self(*this);
    App().OpenPopup(*this, options);
    // Opening may already have closed or destroyed the menu, so Opened is emitted only if it is
    // still there and open.
    if (!self.Gone() && IsOpen()) {
        Emit(Opened);
    }
}

void Menu::ShowSubmenu(std::size_t item, bool first)
{
    Menu* const submenu = Items[item]->Submenu;
    if (submenu == nullptr || !IsOpen()) {
        return;
    }
    // Already open, perhaps by hovering: a request from the keyboard then moves into it, selecting
    // its first item and giving it the focus.
    if (Shown == submenu) {
        if (first) {
            submenu->SetCurrentItem(submenu->NextSelectable(-1, 1));
            App().SetFocus(submenu);
        }
        return;
    }
    const Tracker self(*this);
    if (Shown != nullptr) {
        App().ClosePopup(*Shown);
        // Closing the other submenu emits its Closed signal, and a callback may destroy this menu.
        if (self.Gone()) {
            return;
        }
    }
    // Beside the menu, with the submenu's first item level with this one.
    const Rectangle row = ItemArea(item);
    // The space above the submenu's first row is taken off: with the item at 100 and a lead of 4
    // the anchor starts at 96, and the first row is again at 100.
    const float lead = submenu->Plan().Tops.front();
    PopupOptions beside;
    beside.Where = PopupOptions::Placement::Beside;
    beside.Anchor = {Area().Left, row.Top - lead, Area().Right, row.Bottom};
    // Set before opening, so that a submenu closed from its own Opened callback can clear it again
    // in HandlePopupClosed, and so that nothing here touches this menu after the callbacks.
    Shown = submenu;
    submenu->Open(beside, first);
}

// Every menu of the chain closes first, as in Qt, so that the action finds
// the window as the user will; a closing callback may destroy the menus,
// or the action.
void Menu::Trigger(std::size_t item)
{
    Action* const action = Items[item]->Command;
    const Action::Tracker alive(*action);
    // The action and its tracker are already in locals, as this menu may be gone once the root
    // closes. Triggering lets the root tell its bar that an item was chosen.
    Menu& root = Root();
    if (root.IsOpen()) {
        root.Triggering = true;
        App().ClosePopup(root);
    }
    if (!alive.Gone()) {
        action->Trigger();
    }
}

void Menu::SettleAfterDelay()
{
    if (!IsOpen() || !PointerSeen) {
        return;
    }
    // The pointer went on into the submenu: it stays.
    if (Shown != nullptr && IsWithin(App().Hovered(), *Shown)) {
        return;
    }
    // The item is looked up again from the last position, as moves towards the submenu have left
    // Current on the way in. Off the items, nothing changes.
    const int item = ItemAt(LastX, LastY);
    if (item < 0) {
        return;
    }
    SetCurrentItem(item);
    if (Current >= 0 && Items[static_cast<std::size_t>(Current)]->Type == Kind::Submenu) {
        ShowSubmenu(static_cast<std::size_t>(Current), false);
    } else if (Shown != nullptr) {
        App().ClosePopup(*Shown);
    }
}

void Menu::Delay()
{
    Waiting.Restart(SubmenuDelay);
}

// The triangle runs from the previous position to the submenu's near edge. With the last position
// at (150, 100) and that edge at x 199 from y 90 to 190, a move to (160, 105) heads into it, while
// one straight down to (150, 110) does not.
bool Menu::HeadsIntoSubmenu(float x, float y) const
{
    if (!PointerSeen || Shown == nullptr) {
        return false;
    }
    const Rectangle& target = Shown->Area();
    // A submenu on the right may overlap this menu by up to a pixel. Otherwise it lies on the
    // left, and its right edge is the near one.
    const bool onTheRight = target.Left >= Area().Right - 1;
    const float edge = onTheRight ? target.Left : target.Right;
    return InTriangle({x, y}, {LastX, LastY}, {edge, target.Top}, {edge, target.Bottom});
}

// Works from any depth of the chain, as the bar belongs to the root. False leaves the key
// unhandled, as in a context menu.
bool Menu::StepInBar(int step)
{
    Menu& root = Root();
    if (root.Bar == nullptr || !root.IsOpen()) {
        return false;
    }
    root.Bar->StepOpen(step);
    return true;
}

// The outermost open menu of the chain this one is in.
// The pointer going far enough from where a context menu opened, over it
// or a submenu of it, makes the right button's release count.
void Menu::NoteDrag(const PointerEvent& event)
{
    Menu& root = Root();
    if (root.PoppedAt && !root.DraggedAway) {
        const Point from = *root.PoppedAt;
        // The distance is the sum of both offsets: from (100, 100) to (103, 102) it is 5. Once
        // reached it stays noted, even if the pointer comes back, until the next Popup.
        root.DraggedAway = std::abs(event.X - from.X) + std::abs(event.Y - from.Y) >= DragDistance;
    }
}

// Climbs only while the parent has this menu open, so a submenu popped up by itself is its own
// root.
Menu& Menu::Root()
{
    Menu* root = this;
    while (root->Parent != nullptr && root->Parent->Shown == root) {
        root = root->Parent;
    }
    return *root;
}

void Menu::AddItem(Kind type, Action* action, Menu* submenu)
{
    // The item keeps copies of the texts; ActionChanged and SetTitle bring them up to date later.
    std::string text = action != nullptr ? action->Text() : submenu != nullptr ? submenu->Title() : std::string();
    std::string shortcut = action != nullptr ? action->Shortcut().Text() : std::string();
    Items.push_back(std::make_unique<Item>(Item{type, action, submenu, Implementation::Caption(std::move(text)),
                                                Implementation::Caption(std::move(shortcut))}));
    ItemsChanged();
}

void Menu::RemoveItem(std::size_t item)
{
    // The item leaves the list first but lives on in gone until the end, so callbacks of the
    // closing submenu see the list without it.
    const std::unique_ptr<Item> gone = std::move(Items[item]);
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(item));
    if (gone->Command != nullptr) {
        gone->Command->RemoveUser(*this);
    }
    if (gone->Submenu != nullptr) {
        gone->Submenu->Parent = nullptr;
        if (Shown == gone->Submenu) {
            Shown = nullptr;
            App().ClosePopup(*gone->Submenu);
        }
    }
    // Current is an index and must follow its item: if it is 3 and item 1 goes, it becomes 2.
    if (Current == static_cast<int>(item)) {
        Current = -1;
    } else if (Current > static_cast<int>(item)) {
        --Current;
    }
    ItemsChanged();
}

// For a submenu that is destroyed or moves to another menu. Its pointer is cleared before
// RemoveItem, which would otherwise write to it and might close it.
void Menu::ForgetSubmenu(const Menu& submenu)
{
    if (Shown == &submenu) {
        Shown = nullptr;
    }
    for (std::size_t item = Items.size(); item-- > 0;) {
        if (Items[item]->Submenu == &submenu) {
            Items[item]->Submenu = nullptr;
            RemoveItem(item);
        }
    }
}

// An open menu keeps its top left corner and takes its new size.
void Menu::ItemsChanged()
{
    // The old plan is dropped before the size is asked for below, so that Plan measures the new
    // items.
    Planned = false;
    RequestLayout();
    RequestRedraw();
    if (IsOpen()) {
        const Rectangle& area = Area();
        const Size whole = Plan().Whole;
        SetArea({area.Left, area.Top, area.Left + whole.Width, area.Top + whole.Height});
    }
}

// Measured on first use and kept in Layout until ItemsChanged. The returned reference is to that
// cache, so its contents change with the next measuring.
const Implementation::MenuPlan& Menu::Plan() const
{
    if (Planned) {
        return Layout;
    }
    const Theme& theme = Theme::Of(App());
    std::vector<Implementation::MenuRow> rows;
    rows.reserve(Items.size());
    for (const std::unique_ptr<Item>& item : Items) {
        const bool checkable = item->Command != nullptr && item->Command->IsCheckable();
        const float shortcut = item->Shortcut.Text().empty() ? 0 : item->Shortcut.TextSize(theme).Width;
        const float text = item->Type == Kind::Separator ? 0 : item->Text.TextSize(theme).Width;
        rows.push_back({item->Type == Kind::Separator, text, shortcut, checkable, item->Type == Kind::Submenu});
    }
    Implementation::PlanMenu(rows, MeasuresOf(theme), Layout);
    Planned = true;
    return Layout;
}

int Menu::ItemAt(float x, float y) const
{
    const Rectangle& area = Area();
    if (!Implementation::Contains(area, x, y)) {
        return -1;
    }
    // Rows are planned from the menu's top edge, so its position is taken off first.
    return Plan().RowAt(y - area.Top);
}

int Menu::NextSelectable(int from, int step) const
{
    const int count = static_cast<int>(Items.size());
    int item = from;
    for (int tried = 0; tried < count; ++tried) {
        // The second remainder brings negative values back into range: with 5 items, a step of -1
        // from 0 gives -1, then 4. Each item is tried once, the starting one last, so a single
        // selectable item finds itself. An empty menu skips the loop and never divides by zero.
        item = ((item + step) % count + count) % count;
        if (IsSelectable(static_cast<std::size_t>(item))) {
            return item;
        }
    }
    return -1;
}

void Menu::DrawItem(std::size_t index, const Theme& theme)
{
    Item& item = *Items[index];
    const Rectangle row = ItemArea(index);
    const Implementation::MenuPlan& plan = Plan();
    const float left = Area().Left;
    if (item.Type == Kind::Separator) {
        const float y = std::round((row.Top + row.Bottom - theme.FrameWidth) / 2);
        Painter::FillRectangle({left + plan.TextLeft, y, row.Right - theme.Padding, y + theme.FrameWidth}, theme.Frame);
        return;
    }
    const bool current = static_cast<int>(index) == Current;
    if (current) {
        Painter::FillRectangle(row, theme.Highlight);
    }
    // Disabled comes first.
    const Colour ink = !IsSelectable(index) ? theme.DisabledText : current ? theme.HighlightedText : theme.Text;
    DrawMark(item, row, ink);
    const float textRight = left + plan.ShortcutRight;
    // Text and shortcut are drawn in the same box, one from its start and one from its end; the
    // plan's width has to keep them apart.
    item.Text.Draw(App(), theme, {left + plan.TextLeft, row.Top, textRight, row.Bottom}, Alignment::Start, ink);
    if (!item.Shortcut.Text().empty()) {
        item.Shortcut.Draw(App(), theme, {left + plan.TextLeft, row.Top, textRight, row.Bottom}, Alignment::End, ink);
    }
    if (item.Type == Kind::Submenu) {
        const float arrow = left + plan.ArrowLeft;
        Look::DrawArrow({arrow, row.Top, arrow + plan.MarkSide, row.Bottom}, Look::Pointing::Right, ink);
    }
}

// A tick for a checked action on its own, a dot for one of an exclusive group.
void Menu::DrawMark(const Item& item, const Rectangle& row, Colour ink)
{
    if (item.Command == nullptr || !item.Command->IsChecked()) {
        return;
    }
    const Implementation::MenuPlan& plan = Plan();
    const float left = Area().Left + plan.IndicatorLeft;
    const float side = plan.MarkSide;
    const float top = std::round((row.Top + row.Bottom - side) / 2);
    if (item.Command->Group() != nullptr) {
        Painter::FillEllipse(Painter::Centred({left + side / 2, top + side / 2}, side / 2, side / 2), ink);
        return;
    }
    // Two strokes meet at the low point. For a side of 16 the stroke is 2 wide, and the tick goes
    // from (2.88, 8) down to (6.4, 11.52) and up to (13.12, 4), measured from the mark's top left.
    const float stroke = std::max(1.5F, std::round(side / 8));
    const Point low{left + side * 0.4F, top + side * 0.72F};
    Painter::DrawLine({left + side * 0.18F, top + side * 0.5F}, low, stroke, ink);
    Painter::DrawLine(low, {left + side * 0.82F, top + side * 0.25F}, stroke, ink);
}

}  // namespace mox::GUI
