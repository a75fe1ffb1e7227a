/*
 * Draws a row of menu titles and opens the menu under one of them, from the pointer, the keyboard
 * or an assistive technology. Every way in ends in OpenMenu, which closes the open menu, places
 * the new one below its title and records it in Open; the menu reports back through MenuClosed,
 * which resets that state. Current is the highlighted title, Keyboard says whether the arrow keys
 * work the bar, and Dragging lasts from the press that opened a menu to its release. Menus are not
 * owned: each points back at its bar, and that link is cleared when the bar goes.
 */
#include <gui/MenuBar.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Menu.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace mox::GUI {

namespace {

// How far a hovered title leans towards the highlight, as a hovered face.
constexpr float HoverTint = 0.15F;

bool IsAlt(int key)
{
    return key == Keys::LeftAlt || key == Keys::RightAlt;
}

}  // namespace

MenuBar::MenuBar(mox::GUI::Application& app, const Rectangle& area, unsigned plane) : GraphicObject(app, area, plane)
{
    // Observing the application's input lets the bar notice Alt and F10 while another object has
    // the focus. The destructor must undo this.
    app.AddInputObserver(*this);
}

MenuBar::MenuBar(const Rectangle& area, unsigned plane, GraphicObject& parent) : GraphicObject(area, plane, parent)
{
    App().AddInputObserver(*this);
}

MenuBar::MenuBar(mox::GUI::Application& app) : MenuBar(app, Implementation::Unplaced(), 0)
{
}

MenuBar::MenuBar(GraphicObject& parent) : MenuBar(Implementation::Unplaced(), 0, parent)
{
}

MenuBar::~MenuBar()
{
    App().RemoveInputObserver(*this);
    // The menus may outlive the bar, so their back pointers are cleared before they dangle.
    for (const std::unique_ptr<Title>& title : Titles) {
        title->Target->Bar = nullptr;
    }
}

void MenuBar::AddMenu(Menu& menu)
{
    // A menu is in one bar at most. Leaving the old bar first also covers adding it again to this
    // one, which moves it to the end.
    if (menu.Bar != nullptr) {
        menu.Bar->ForgetMenu(menu);
    }
    Titles.push_back(std::make_unique<Title>(Title{&menu, Implementation::Caption(menu.Title())}));
    menu.Bar = this;
    Measured = false;
    RequestLayout();
    RequestRedraw();
}

std::size_t MenuBar::Count() const
{
    return Titles.size();
}

Menu& MenuBar::MenuAt(std::size_t index) const
{
    return *Titles.at(index)->Target;
}

Rectangle MenuBar::TitleArea(std::size_t index) const
{
    const std::vector<float>& edges = Edges();
    const Rectangle& area = Area();
    // Edges holds one more entry than there are titles, so index + 1 is valid for the last title
    // too. With edges 0, 58, 100 and the bar's left at 10, title 1 runs from 68 to 110. An index
    // past the end throws from at().
    return {area.Left + edges.at(index), area.Top, area.Left + edges.at(index + 1), area.Bottom};
}

int MenuBar::CurrentIndex() const
{
    return Current;
}

bool MenuBar::HasKeyboard() const
{
    return Keyboard;
}

void MenuBar::OpenMenu(std::size_t index, bool first)
{
    if (index >= Titles.size()) {
        return;
    }
    // Closing and opening menus can run handlers that destroy the bar, so after each of the two
    // calls the tracker is asked before any member is touched.
    const Tracker self(*this);
    if (Open == static_cast<int>(index)) {
        return;
    }
    // A drag from a title goes on into the menu it switches to.
    const bool dragging = Dragging;
    CloseOpenMenu();
    if (self.Gone()) {
        return;
    }
    SetCurrent(static_cast<int>(index));
    PopupOptions below;
    below.Where = PopupOptions::Placement::Below;
    below.Anchor = TitleArea(index);
    below.Owner = this;
    // Set before the menu opens, because HandleFocus keeps Keyboard only while Open is not
    // negative, and opening may move the focus into the menu.
    Open = static_cast<int>(index);
    Titles[index]->Target->Open(below, first);
    if (self.Gone()) {
        return;
    }
    // Opening may have destroyed menus of the bar, this one too, which
    // moved Open with the titles left.
    if (Open >= 0 && !Titles[static_cast<std::size_t>(Open)]->Target->IsOpen()) {
        Open = -1;
    }
    Dragging = dragging && Open >= 0;
}

int MenuBar::OpenIndex() const
{
    return Open;
}

SizeHint MenuBar::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float height = std::ceil(theme.Font.LineHeight() + theme.Padding);
    // The last edge is the total width of the titles, 0 for an empty bar.
    const float width = Edges().back();
    return {{0, height}, {width, height}, {std::numeric_limits<float>::infinity(), height}};
}

void MenuBar::Draw()
{
    const Theme& theme = Theme::Of(App());
    Painter::FillRectangle(Area(), theme.Window);
    for (std::size_t index = 0; index < Titles.size(); ++index) {
        const Rectangle title = TitleArea(index);
        Colour ink = IsEnabled() ? theme.Text : theme.DisabledText;
        if (static_cast<int>(index) == Current) {
            const bool chosen = Keyboard || Open == static_cast<int>(index);
            Painter::FillRectangle(title, chosen ? theme.Highlight : Mix(theme.Window, theme.Highlight, HoverTint));
            ink = chosen ? theme.HighlightedText : ink;
        }
        Titles[index]->Text.Draw(App(), theme, title, Alignment::Center, ink);
    }
}

bool MenuBar::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left) {
        return false;
    }
    const int title = TitleAt(event.X, event.Y);
    if (title < 0) {
        return false;
    }
    // A press on the title of the open menu closes it, so a second click undoes the first.
    if (Open == title) {
        CloseOpenMenu();
        return true;
    }
    const Tracker self(*this);
    OpenMenu(static_cast<std::size_t>(title));
    if (!self.Gone()) {
        // Set only after OpenMenu, which writes Dragging itself from the value it had before this
        // press.
        Dragging = Open >= 0;
    }
    return true;
}

// While a menu is open, the pointer on another title opens that one; while
// the press that opened it is held, the pointer in the menus moves there.
bool MenuBar::HandlePointerMove(const PointerEvent& event)
{
    const int title = TitleAt(event.X, event.Y);
    if (Open >= 0) {
        if (title >= 0 && title != Open) {
            OpenMenu(static_cast<std::size_t>(title));
        } else if (Dragging && title < 0) {
            DragOver(event);
        }
        return true;
    }
    if (!Keyboard) {
        SetCurrent(title);
    }
    return false;
}

// The release of a drag from a title: on an item, as a release in its menu;
// on the bar, the menu stays open, as after a click; elsewhere it closes.
bool MenuBar::HandlePointerRelease(const PointerEvent& event)
{
    // The order matters: another button's release leaves the drag going, while the left button's
    // ends it even when no menu is open any more.
    if (event.Button != PointerButtons::Left || !std::exchange(Dragging, false) || Open < 0) {
        return false;
    }
    PointerEvent inMenu = event;
    if (Menu* const menu = OpenMenuAt(event, inMenu)) {
        return menu->HandlePointerRelease(inMenu);
    }
    if (!Implementation::Contains(Area(), event.X, event.Y)) {
        CloseOpenMenu();
    }
    return true;
}

void MenuBar::HandlePointerCancel()
{
    Dragging = false;
}

void MenuBar::HandlePointerLeave()
{
    // The highlight stays while the keyboard or an open menu holds it; otherwise it only followed
    // the pointer.
    if (!Keyboard && Open < 0) {
        SetCurrent(-1);
    }
}

bool MenuBar::HandleKeyPress(const KeyEvent& event)
{
    if (!Keyboard) {
        return false;
    }
    switch (event.Key) {
    case Keys::Left:
        Step(-1);
        return true;
    case Keys::Right:
        Step(1);
        return true;
    case Keys::Down:
    case Keys::Enter:
    case Keys::KeypadEnter:
    case Keys::Space:
        // A repeat from a held key is consumed but opens nothing.
        if (Current >= 0 && !event.Repeat) {
            OpenMenu(static_cast<std::size_t>(Current), true);
        }
        return true;
    case Keys::Escape:
        ReleaseKeyboard();
        return true;
    default:
        return false;
    }
}

// The focus going into the bar's own menu keeps the keyboard with it.
void MenuBar::HandleFocus(bool gained)
{
    // The focus has already gone elsewhere, so the remembered object is dropped rather than given
    // the focus back as ReleaseKeyboard does.
    if (!gained && Keyboard && Open < 0) {
        Keyboard = false;
        FocusBefore = nullptr;
        SetCurrent(-1);
    }
}

// Only Alt and F10 give it the keyboard.
bool MenuBar::AcceptsFocus() const
{
    return Keyboard;
}

bool MenuBar::IsTabStop() const
{
    return false;
}

void MenuBar::HandleThemeChange()
{
    Measured = false;
}

// Alt alone gives the bar the keyboard on its release, as in Qt, so that
// Alt with another key (Alt+Down in a combo box, Alt+F4) does not.
bool MenuBar::KeyDelivered(const KeyEvent& event, bool pressed, bool handled)
{
    if (!pressed) {
        // AltAlone survives only if nothing came between: Alt down then up toggles the keyboard,
        // but Alt down, F4 down clears it, so the later release of Alt does nothing. It is reset
        // on any release, so each try starts with a new press.
        const bool alone = AltAlone && IsAlt(event.Key) && !handled;
        AltAlone = false;
        if (alone) {
            Keyboard ? ReleaseKeyboard() : TakeKeyboard();
        }
        return alone;
    }
    if (!IsAlt(event.Key)) {
        AltAlone = false;
    } else if (!event.Repeat) {
        AltAlone = !handled;
    }
    if (event.Key == Keys::F10 && event.Modifiers == 0 && !handled && !event.Repeat) {
        Keyboard ? ReleaseKeyboard() : TakeKeyboard();
        return true;
    }
    return false;
}

bool MenuBar::PointerPressDelivered(const PointerEvent&, bool)
{
    // A click while Alt is held, as for Alt with a drag, means that Alt was not pressed alone.
    AltAlone = false;
    return false;
}

void MenuBar::ObjectDestroyed(const GraphicObject& object)
{
    // FocusBefore is not owned, so it is forgotten here before ReleaseKeyboard could give the
    // focus to a destroyed object.
    if (&object == FocusBefore) {
        FocusBefore = nullptr;
    }
}

void MenuBar::MenuRenamed(const Menu& menu)
{
    for (const std::unique_ptr<Title>& title : Titles) {
        if (title->Target == &menu) {
            title->Text.SetText(menu.Title());
        }
    }
    Measured = false;
    RequestLayout();
    RequestRedraw();
}

void MenuBar::MenuClosed(const Menu& menu, bool triggered)
{
    if (Open < 0 || Titles[static_cast<std::size_t>(Open)]->Target != &menu) {
        return;
    }
    // Cleared before ReleaseKeyboard below, whose CloseOpenMenu then finds nothing to close.
    Open = -1;
    // A menu closed by a key or by the program ends the drag into it.
    Dragging = false;
    // A triggered item ends the keyboard's stay in the bar. After a mere dismissal, such as
    // Escape, the title stays current and the arrows go on from it.
    if (triggered && Keyboard) {
        ReleaseKeyboard();
    } else if (!Keyboard) {
        SetCurrent(-1);
    }
    RequestRedraw();
}

void MenuBar::StepOpen(int step)
{
    // With a single title the step comes back to the same index, and OpenMenu leaves its open menu
    // alone.
    Step(step);
    if (Current >= 0) {
        OpenMenu(static_cast<std::size_t>(Current), true);
    }
}

void MenuBar::CloseOpenMenu()
{
    if (Open >= 0) {
        Titles[static_cast<std::size_t>(Open)]->Target->Close();
    }
}

void MenuBar::ForgetMenu(const Menu& menu)
{
    const auto gone = std::find_if(Titles.begin(), Titles.end(),
                                   [&](const std::unique_ptr<Title>& title) { return title->Target == &menu; });
    if (gone == Titles.end()) {
        return;
    }
    const auto index = static_cast<int>(gone - Titles.begin());
    Titles.erase(gone);
    // Indices after the removed title move down by one, so that they keep naming the same menu:
    // with Current 3, removing title 1 gives 2. Removing the current or open title itself leaves
    // -1.
    Current = Current == index ? -1 : Current > index ? Current - 1 : Current;
    Open = Open == index ? -1 : Open > index ? Open - 1 : Open;
    Measured = false;
    RequestLayout();
    RequestRedraw();
}

void MenuBar::Step(int step)
{
    const auto count = static_cast<int>(Titles.size());
    if (count == 0) {
        return;
    }
    // Adding count before the second remainder wraps negative results, since % keeps the sign:
    // with 3 titles, from 0 by -1 gives -1, then 2.
    SetCurrent(((std::max(Current, 0) + step) % count + count) % count);
}

void MenuBar::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::MenuBar;
    about.HidesChildren = true;
}

std::size_t MenuBar::AccessibleItemCount() const
{
    return Titles.size();
}

void MenuBar::DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const
{
    about.Role = AccessibleRole::MenuItem;
    about.Name = Titles[index]->Text.Text();
    about.States.Set(AccessibleState::HasPopup)
        .Set(AccessibleState::Selectable)
        .Set(AccessibleState::Selected, static_cast<int>(index) == Current)
        .Set(AccessibleState::Expanded, static_cast<int>(index) == Open);
    about.Area = TitleArea(index);
    about.Enabled = Titles[index]->Target->IsEnabled();
    // The open menu comes under its title.
    if (App().IsPopupOpen(*Titles[index]->Target)) {
        about.Content = Titles[index]->Target;
    }
    about.Actions[0] = "press";
    about.ActionCount = 1;
}

// The current title while the bar has the keyboard.
std::optional<std::size_t> MenuBar::AccessibleCurrentItem() const
{
    return Keyboard && Current >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(Current)) : std::nullopt;
}

bool MenuBar::DoAccessibleItemAction(std::size_t index, std::size_t action)
{
    if (action != 0 || index >= Titles.size() || !IsEnabled()) {
        return false;
    }
    // Opens with the first item current, as from the keyboard.
    OpenMenu(index, true);
    return true;
}

void MenuBar::SetCurrent(int index)
{
    if (index != Current) {
        Current = index;
        RequestRedraw();
    }
}

int MenuBar::TitleAt(float x, float y) const
{
    if (!Implementation::Contains(Area(), x, y)) {
        return -1;
    }
    for (std::size_t index = 0; index < Titles.size(); ++index) {
        if (Implementation::Contains(TitleArea(index), x, y)) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// Off every menu, the innermost one's item under the pointer is no longer
// current, as when the pointer leaves it.
void MenuBar::DragOver(const PointerEvent& event)
{
    PointerEvent inMenu = event;
    if (Menu* const menu = OpenMenuAt(event, inMenu)) {
        menu->HandlePointerMove(inMenu);
        return;
    }
    Menu* innermost = Titles[static_cast<std::size_t>(Open)]->Target;
    while (innermost->OpenSubmenu() != nullptr) {
        innermost = innermost->OpenSubmenu();
    }
    innermost->HandlePointerLeave();
}

Menu* MenuBar::OpenMenuAt(const PointerEvent& event, PointerEvent& inMenu) const
{
    if (Open < 0) {
        return nullptr;
    }
    const Rectangle& area = Area();
    const Rectangle shown = WindowArea();
    // Goes from the bar's coordinates to the window's, where menus can be compared, then into the
    // menu's own. With the bar's area at 0 but shown at 100, an event at 30 is at 130, and in a
    // menu shown at 120 whose area starts at 0 it becomes 10.
    const float x = event.X - area.Left + shown.Left;
    const float y = event.Y - area.Top + shown.Top;
    Menu* found = nullptr;
    for (Menu* menu = Titles[static_cast<std::size_t>(Open)]->Target; menu != nullptr; menu = menu->OpenSubmenu()) {
        const Rectangle at = menu->WindowArea();
        if (Implementation::Contains(at, x, y)) {
            // The search goes on inwards, so where a submenu overlaps its parent the submenu wins.
            // inMenu is left as it was when no menu is hit.
            found = menu;
            inMenu.X = x - at.Left + menu->Area().Left;
            inMenu.Y = y - at.Top + menu->Area().Top;
        }
    }
    return found;
}

void MenuBar::TakeKeyboard()
{
    if (Titles.empty() || !IsEnabled()) {
        return;
    }
    FocusBefore = App().Focus();
    // Must come before SetFocus, since AcceptsFocus answers with Keyboard. If the focus is refused
    // all the same, the state is taken back below.
    Keyboard = true;
    SetCurrent(0);
    RequestRedraw();
    App().SetFocus(this);
    if (App().Focus() != this) {
        Keyboard = false;
        SetCurrent(-1);
    }
}

void MenuBar::ReleaseKeyboard()
{
    CloseOpenMenu();
    // Read after the menu has closed, so that an object destroyed on the way is already forgotten,
    // and copied because the member is cleared before the focus moves.
    GraphicObject* const back = FocusBefore;
    Keyboard = false;
    FocusBefore = nullptr;
    SetCurrent(-1);
    App().SetFocus(back);
    // With no object to go back to, or one that does not take the focus, the bar must still not
    // keep it.
    if (App().Focus() == this) {
        App().SetFocus(nullptr);
    }
}

const std::vector<float>& MenuBar::Edges() const
{
    if (Measured) {
        return TitleEdges;
    }
    const Theme& theme = Theme::Of(App());
    TitleEdges.clear();
    float left = 0;
    for (const std::unique_ptr<Title>& title : Titles) {
        TitleEdges.push_back(left);
        // Each width is rounded up, so titles start at whole offsets: a text 41.3 wide with
        // padding 8 takes 58. The result is kept until a title or the theme changes and Measured
        // is cleared.
        left += std::ceil(title->Text.TextSize(theme).Width + 2 * theme.Padding);
    }
    TitleEdges.push_back(left);
    Measured = true;
    return TitleEdges;
}

}  // namespace mox::GUI
