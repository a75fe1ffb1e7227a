#ifndef MOX_GUI_COMBOBOX_H
#define MOX_GUI_COMBOBOX_H

#include <gui/AccessibleInterfaces.h>
#include <gui/Caption.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/ListView.h>
#include <gui/StringListModel.h>
#include <gui/TypeAhead.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

// A choice of one text among several, as Qt's QComboBox: it shows the
// current item and an arrow. A click, Space, Alt+Down or F4 opens a list of
// the items under it (a ListView on the popup layer, at least as wide as
// the combo box and MaximumVisibleItems high, which scrolls beyond) with
// the current one highlighted and in the focus frame, both of which follow
// the pointer, the keys and typing there; a click or Enter picks, Escape
// or a press elsewhere leaves the choice as it was. With the focus and the list closed, Up and Down
// (and Page Up, Page Down, Home and End) change the current item without
// opening, stopping at the ends, as Qt's does; typing picks an item by the
// start of its text (Implementation::TypeAhead); the wheel steps through
// the items.
//
// It emits "CurrentChanged" (CurrentChanged) whenever the current item
// changes, SetCurrentIndex and the items' changes included, with an
// Event<int> of the new index, which callbacks made by
// Event<int>::MakeCallback receive and others read as CurrentIndex(). A
// callback may destroy the combo box.
//
// Assistive technologies see a combo box, named by the label beside it,
// whose items are its texts, the current one selected, which they may
// select as the keys do; its action, "press", opens its list, which they
// then see as a list of its own.
class MOX_GUI_API ComboBox : public GraphicObject, public AccessibleItems, public AccessibleAction {
public:
    static constexpr char CurrentChanged[] = "CurrentChanged";
    // As many rows as the open list shows before it scrolls (Qt's
    // maxVisibleItems).
    static constexpr std::size_t MaximumVisibleItems = 10;

    ComboBox(mox::GUI::Application& app, const Rectangle& area, unsigned plane);
    ComboBox(const Rectangle& area, unsigned plane, GraphicObject& parent);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit ComboBox(mox::GUI::Application& app);
    explicit ComboBox(GraphicObject& parent);
    ~ComboBox() override;

    bool EmitsSignal(std::string_view name) const override;

    // Adds an item at the end; the first item added becomes current.
    void AddItem(std::string text);
    // Removes every item: there is no current item then (-1).
    void Clear();
    std::size_t Count() const;
    const std::string& ItemText(std::size_t index) const;

    // The current item, -1 when there are no items.
    int CurrentIndex() const;
    // The current item's text, empty when there is none.
    const std::string& CurrentText() const;
    // An index out of range makes no item current.
    void SetCurrentIndex(int index);

    // Opens the list, when there are items; closes it.
    void ShowPopup();
    void HidePopup();
    bool IsPopupOpen() const;
    // The open list's view, for the tests and a reader of the screen; null
    // before the list first opens.
    const ListView* PopupList() const;

    // The widest item with the padding and the arrow, as tall as a push
    // button; it does not grow taller.
    SizeHint Hint() const override;

    void Describe(AccessibleDescription& about) const override;
    std::size_t AccessibleItemCount() const override;
    void DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const override;
    bool SelectAccessibleItem(std::size_t index, bool selected) override;
    std::size_t AccessibleActionCount() const override;
    std::string_view AccessibleActionName(std::size_t index) const override;
    bool DoAccessibleAction(std::size_t index) override;

protected:
    void Draw() override;
    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerScroll(const ScrollEvent& event) override;
    void HandlePointerEnter() override;
    void HandlePointerLeave() override;
    bool HandleKeyPress(const KeyEvent& event) override;
    bool HandleText(char32_t codepoint) override;
    void HandleFocus(bool gained) override;
    bool AcceptsFocus() const override;
    void HandleThemeChange() override;

private:
    // The popup with the list of the items, made at the first opening.
    class List : public GraphicObject {
    public:
        explicit List(ComboBox& owner);
        SizeHint Hint() const override;
        ListView View;

    protected:
        void Draw() override;
        void HandleAreaChange() override;
        void HandlePopupClosed() override;

    private:
        // The list's row picked: the combo box takes it, and the list closes.
        void Pick();

        ComboBox& Owner;
    };

    // Makes index current and tells of it, if it changes.
    void Choose(int index);
    // The item that a navigation key makes current, or none (-2).
    int Navigated(const KeyEvent& event) const;
    float WidestItem() const;
    // Where the current text and the arrow go.
    Rectangle TextBox() const;
    Rectangle ArrowBox() const;

    StringListModel Items;
    std::unique_ptr<List> Popup;
    int Current = -1;
    Implementation::Caption Shown{""};
    Implementation::TypeAhead Search;
    // The widest item's width in the theme's font, worked out when needed.
    mutable float Widest = -1;
    // Turns of the wheel that have not yet made a whole step.
    float WheelRest = 0;
};

}  // namespace mox::GUI

#endif
