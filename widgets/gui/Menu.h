#ifndef MOX_GUI_MENU_H
#define MOX_GUI_MENU_H

#include <gui/AccessibleInterfaces.h>
#include <gui/Action.h>
#include <gui/Caption.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/MenuLayout.h>
#include <gui/Timer.h>
#include <gui/TypeAhead.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

class MenuBar;

// A list of actions in a popup, as Qt's QMenu, built on its application's
// popup layer and opened at a point (Popup: a context menu), by a menu bar,
// or beside its item in a parent menu: each item shows its action's
// text, its shortcut on the right and a mark when it is checked (a tick,
// or a dot in an exclusive group), and is grey when disabled; separators
// part the items, and an item may open a submenu, with an arrow.
//
// With the keyboard: Up and Down move among the enabled items, wrapping;
// Home and End go to the first and the last; Right opens the current
// item's submenu on its first item and Left closes a submenu; Enter and
// Space trigger the current item (or open its submenu); typing jumps to an
// item by the start of its text (Implementation::TypeAhead); Escape closes
// one level. With the pointer: an item under it becomes current, a release
// on an item triggers it, and resting SubmenuDelay on an item with a
// submenu opens it; a move towards an open submenu, across other items,
// does not close it. A menu opened at a point (a context menu, opened by a
// right-button press) also takes the release of the right button on an
// item, once the pointer has gone DragDistance from that point, so that a
// press dragged onto an item triggers it, as in Qt and GTK, and a click
// leaves the menu open.
//
// Triggering an item closes every menu of its chain first, then triggers
// the action, as Qt does. It emits "Opened" (Opened) and "Closed" (Closed)
// with a null pointer.
//
// Lifetime: a menu owns no action and no submenu. An action destroyed
// while the menu shows it leaves the menu, a submenu destroyed leaves its
// item, and a menu destroyed, even from its own action, closes its
// submenus first.
//
// Assistive technologies see a menu, named by its title, whose items are
// its own: menu items (check or radio menu items for checkable actions,
// menus for submenus, separators), the current one focused while the menu
// has the focus, each with the action "activate" (a submenu's "expand").
class MOX_GUI_API Menu : public GraphicObject, public AccessibleItems, private Implementation::ActionUser {
public:
    static constexpr char Opened[] = "Opened";
    static constexpr char Closed[] = "Closed";
    // How long the pointer rests on an item before its submenu opens, and
    // on another item before an open submenu closes (Qt's Fusion style).
    static constexpr std::chrono::milliseconds SubmenuDelay{225};
    // How far, across and down together, the pointer goes from where a
    // context menu opened before the right button's release there counts
    // (Qt's startDragDistance).
    static constexpr float DragDistance = 10;

    explicit Menu(mox::GUI::Application& app, std::string title = {});
    ~Menu() override;

    bool EmitsSignal(std::string_view name) const override;

    // The text that a menu bar and a parent menu show for it.
    const std::string& Title() const;
    void SetTitle(std::string title);

    void AddAction(Action& action);
    void AddSeparator();
    // An item that opens submenu, which is in one menu at most: adding it
    // to a second takes it from the first.
    void AddMenu(Menu& submenu);
    void Clear();

    std::size_t ItemCount() const;
    // The item's action; null for a separator and a submenu's item.
    Action* ItemAction(std::size_t item) const;
    // The item's submenu, or null.
    Menu* ItemMenu(std::size_t item) const;
    bool IsSeparator(std::size_t item) const;
    // Whether an item may become current: enabled, and no separator.
    bool IsSelectable(std::size_t item) const;
    // The item's row in the menu's area.
    Rectangle ItemArea(std::size_t item) const;

    // The item shown as current, -1 for none.
    int CurrentItem() const;
    // Makes an item current; -1, or an item that is not selectable, makes
    // none current.
    void SetCurrentItem(int item);
    // Triggers the item as Enter does.
    void Activate(std::size_t item);

    // The menu that this one is a submenu of, or null.
    Menu* ParentMenu() const;

    // Opens the menu with its top left corner at the point (left of it or
    // above it when there is no room), with no item current.
    void Popup(float x, float y);
    // Closes the menu and its submenus.
    void Close();
    bool IsOpen() const;
    // The submenu open from this menu, or null.
    Menu* OpenSubmenu() const;

    // As wide and as tall as its items need (Implementation::PlanMenu).
    SizeHint Hint() const override;

    void Describe(AccessibleDescription& about) const override;
    std::size_t AccessibleItemCount() const override;
    void DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const override;
    std::optional<std::size_t> AccessibleCurrentItem() const override;
    bool SelectAccessibleItem(std::size_t index, bool selected) override;
    bool DoAccessibleItemAction(std::size_t index, std::size_t action) override;

protected:
    void Draw() override;
    bool HandlePointerMove(const PointerEvent& event) override;
    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerRelease(const PointerEvent& event) override;
    void HandlePointerLeave() override;
    bool HandleKeyPress(const KeyEvent& event) override;
    bool HandleText(char32_t codepoint) override;
    bool AcceptsFocus() const override;
    void HandleThemeChange() override;
    void HandlePopupClosed() override;

private:
    friend class MenuBar;

    enum class Kind { Command, Separator, Submenu };
    struct Item {
        Kind Type;
        Action* Command;
        Menu* Submenu;
        Implementation::Caption Text;
        Implementation::Caption Shortcut;
    };

    void ActionChanged(Action& action) override;
    void ActionGone(Action& action) override;

    // Opens the menu as options say, with the first item current when
    // first is true (the keyboard opened it), else none.
    void Open(const PopupOptions& options, bool first);
    // Opens the item's submenu beside it, closing any other.
    void ShowSubmenu(std::size_t item, bool first);
    // Triggers the item's action once every menu of the chain is closed.
    void Trigger(std::size_t item);
    // The delay ran out: the item under the pointer becomes current, and its
    // submenu opens or the other one closes.
    void SettleAfterDelay();
    // Waits SubmenuDelay before SettleAfterDelay.
    void Delay();
    // Whether the pointer, moving from the last point to (x, y), heads
    // into the open submenu: inside the triangle from the last point to
    // the submenu's near edge, so it crosses other items on its way.
    bool HeadsIntoSubmenu(float x, float y) const;
    // Left or Right that the menu does not use: the menu bar's neighbours.
    bool StepInBar(int step);
    Menu& Root();
    void NoteDrag(const PointerEvent& event);

    void AddItem(Kind type, Action* action, Menu* submenu);
    void RemoveItem(std::size_t item);
    // The submenu's item left this menu, or the submenu went.
    void ForgetSubmenu(const Menu& submenu);
    // The items changed: the plan is worked out again when next needed.
    void ItemsChanged();
    const Implementation::MenuPlan& Plan() const;
    // The item under the point, or -1.
    int ItemAt(float x, float y) const;
    // The next selectable item from `from`, step by step, wrapping; -1
    // when there is none.
    int NextSelectable(int from, int step) const;
    void DrawItem(std::size_t item, const Theme& theme);
    void DrawMark(const Item& item, const Rectangle& row, Colour ink);

    std::string Heading;
    std::vector<std::unique_ptr<Item>> Items;
    int Current = -1;
    Menu* Parent = nullptr;
    MenuBar* Bar = nullptr;
    Menu* Shown = nullptr;
    // The menu was closed by triggering one of its items, not dismissed.
    bool Triggering = false;
    // Started at the first opening with a long interval and kept, so that
    // each delay restarts it without allocating.
    Timer Waiting;
    float LastX = 0;
    float LastY = 0;
    bool PointerSeen = false;
    // Where Popup opened the menu, until it closes, and whether the pointer
    // has gone DragDistance from there since.
    std::optional<Point> PoppedAt;
    bool DraggedAway = false;
    Implementation::TypeAhead Search;
    mutable Implementation::MenuPlan Layout;
    mutable bool Planned = false;
};

}  // namespace mox::GUI

#endif
