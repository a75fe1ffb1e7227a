#ifndef MOX_GUI_MENUBAR_H
#define MOX_GUI_MENUBAR_H

#include <gui/AccessibleInterfaces.h>
#include <gui/Caption.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/InputObserver.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace mox::GUI {

class Menu;

// A row of menu titles across the top of a window, as Qt's QMenuBar: a
// click on a title opens its menu under it, and while one is open, the
// pointer on another title opens that one instead. A press on a title
// dragged into its menu works the menu as the pointer there would, and its
// release on an item triggers it; released on the bar, it leaves the menu
// open, as a click does, and anywhere else it closes it. Alt pressed and
// released alone, or F10, gives the bar the keyboard: Left and Right move
// between the titles, Down, Enter and Space open the menu, Escape gives
// the keyboard back; in an open menu, Left and Right move to the
// neighbouring menus.
//
// Lifetime: the bar owns no menu; a menu destroyed leaves the bar.
//
// Assistive technologies see a menu bar whose items are its titles, each
// a menu item with a popup, expanded while its menu is open, whose action,
// "press", opens it.
class MOX_GUI_API MenuBar : public GraphicObject, public AccessibleItems, private InputObserver {
public:
    MenuBar(mox::GUI::Application& app, const Rectangle& area, unsigned plane);
    MenuBar(const Rectangle& area, unsigned plane, GraphicObject& parent);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit MenuBar(mox::GUI::Application& app);
    explicit MenuBar(GraphicObject& parent);
    ~MenuBar() override;

    // Adds a menu's title at the end; a menu is in one bar at most.
    void AddMenu(Menu& menu);
    std::size_t Count() const;
    Menu& MenuAt(std::size_t index) const;
    // Where a title is drawn.
    Rectangle TitleArea(std::size_t index) const;
    // The title shown as current (hovered, open or chosen with the keys),
    // -1 for none.
    int CurrentIndex() const;
    // Whether the bar has the keyboard, from Alt or F10.
    bool HasKeyboard() const;
    // Opens the menu of a title under it; with first, its first item current.
    void OpenMenu(std::size_t index, bool first = false);
    // The title whose menu is open, -1 for none.
    int OpenIndex() const;

    // A line of text with the padding high; as wide as its titles.
    SizeHint Hint() const override;

    void Describe(AccessibleDescription& about) const override;
    std::size_t AccessibleItemCount() const override;
    void DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const override;
    std::optional<std::size_t> AccessibleCurrentItem() const override;
    bool DoAccessibleItemAction(std::size_t index, std::size_t action) override;

protected:
    void Draw() override;
    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerMove(const PointerEvent& event) override;
    bool HandlePointerRelease(const PointerEvent& event) override;
    void HandlePointerCancel() override;
    void HandlePointerLeave() override;
    bool HandleKeyPress(const KeyEvent& event) override;
    void HandleFocus(bool gained) override;
    bool AcceptsFocus() const override;
    bool IsTabStop() const override;
    void HandleThemeChange() override;

private:
    friend class Menu;

    struct Title {
        Menu* Target;
        Implementation::Caption Text;
    };

    bool KeyDelivered(const KeyEvent& event, bool pressed, bool handled) override;
    bool PointerPressDelivered(const PointerEvent& event, bool handled) override;
    void ObjectDestroyed(const GraphicObject& object) override;

    // The menu told the bar of a change.
    void MenuRenamed(const Menu& menu);
    void ForgetMenu(const Menu& menu);
    // The menu closed: dismissed, or by triggering an item, which gives the
    // keyboard back.
    void MenuClosed(const Menu& menu, bool triggered);
    // Left or Right in an open menu: the neighbouring menu, opened from the
    // keyboard.
    void StepOpen(int step);
    void CloseOpenMenu();
    // Moves to the title step places on, wrapping, as Left and Right do.
    void Step(int step);
    void SetCurrent(int index);
    int TitleAt(float x, float y) const;
    // The pointer of a drag from a title moved off the bar.
    void DragOver(const PointerEvent& event);
    // The open menu of the chain under the bar's point, the innermost
    // first, or null; with the point in that menu's coordinates.
    Menu* OpenMenuAt(const PointerEvent& event, PointerEvent& inMenu) const;
    // Takes the keyboard, or gives it back to where it was.
    void TakeKeyboard();
    void ReleaseKeyboard();
    // The left edges of the titles, and the right of the last, from the
    // area's left.
    const std::vector<float>& Edges() const;

    std::vector<std::unique_ptr<Title>> Titles;
    int Current = -1;
    int Open = -1;
    bool Keyboard = false;
    // The press that opened the open menu is held: the pointer drags into it.
    bool Dragging = false;
    // The focus before the bar took the keyboard.
    GraphicObject* FocusBefore = nullptr;
    // Alt went down alone and nothing else was pressed since.
    bool AltAlone = false;
    mutable std::vector<float> TitleEdges;
    mutable bool Measured = false;
};

}  // namespace mox::GUI

#endif
