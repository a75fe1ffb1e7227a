#ifndef MOX_GUI_ACCESSIBLEINTERFACES_H
#define MOX_GUI_ACCESSIBLEINTERFACES_H

#include <gui/Accessible.h>
#include <gui/Export.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

class GraphicObject;

// What an object does for assistive technologies beyond what it says of
// itself (GraphicObject::Describe), as AT-SPI's interfaces of the same
// names: an object offers one by deriving from it, beside GraphicObject
// (class Dial : public GraphicObject, public AccessibleValue). Each
// operation that changes something does it as the user would, emitting
// the same signals, and may destroy the object.

// What a click does, by name: AT-SPI's "press", "toggle", "activate",
// "expand" and "collapse".
class MOX_GUI_API AccessibleAction {
public:
    virtual std::size_t AccessibleActionCount() const = 0;
    virtual std::string_view AccessibleActionName(std::size_t index) const = 0;
    // False when the object cannot do it now (disabled, index out of range).
    virtual bool DoAccessibleAction(std::size_t index) = 0;

protected:
    AccessibleAction() = default;
    AccessibleAction(const AccessibleAction&) = default;
    AccessibleAction& operator=(const AccessibleAction&) = default;
    virtual ~AccessibleAction();
};

// A number in a range: a slider's, a spin box's, a progress bar's.
class MOX_GUI_API AccessibleValue {
public:
    struct Range {
        double Current;
        double Minimum;
        double Maximum;
        // The smallest change; 0 for any.
        double Step;
    };

    virtual Range AccessibleRange() const = 0;
    // False for a value that the user does not set (a progress bar's).
    virtual bool SetAccessibleValue(double value) = 0;

protected:
    AccessibleValue() = default;
    AccessibleValue(const AccessibleValue&) = default;
    AccessibleValue& operator=(const AccessibleValue&) = default;
    virtual ~AccessibleValue();
};

// A text with a caret, and its editing. Offsets are byte offsets in the
// UTF-8 text; positions are in the coordinates of the object's rectangle.
class MOX_GUI_API AccessibleText {
public:
    // What the object shows: a password field's bullets, not its text.
    virtual std::string AccessibleTextContent() const = 0;
    virtual std::size_t AccessibleCaret() const = 0;
    // The selection runs from the anchor to the caret; there is none when
    // they are equal.
    virtual std::size_t AccessibleAnchor() const = 0;
    // Moves the anchor and the caret, as the user would; false if it cannot.
    virtual bool SelectAccessibleText(std::size_t anchor, std::size_t caret) = 0;
    // The offset of the character drawn at the point, if any.
    virtual std::optional<std::size_t> AccessibleOffsetAt(float x, float y) const = 0;
    // Where the character at offset is drawn.
    virtual Rectangle AccessibleCharacterArea(std::size_t offset) const = 0;
    // Edits as typing and deleting do, through the undo history, so that
    // the user can undo them; false, as by default, for text that cannot
    // be edited.
    virtual bool InsertAccessibleText(std::size_t offset, std::string_view text);
    virtual bool DeleteAccessibleText(std::size_t start, std::size_t end);

protected:
    AccessibleText() = default;
    AccessibleText(const AccessibleText&) = default;
    AccessibleText& operator=(const AccessibleText&) = default;
    virtual ~AccessibleText();
};

// Children that are no objects (a view's rows, a tab bar's tabs) and their
// selection. They come after the object's own children, which an object
// with items usually hides (AccessibleDescription::HidesChildren).
class MOX_GUI_API AccessibleItems {
public:
    virtual std::size_t AccessibleItemCount() const = 0;
    // index < AccessibleItemCount(); about comes as AccessibleItem's defaults.
    virtual void DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const = 0;
    // The item the keys act on, which has the focus while the object has
    // it; none by default.
    virtual std::optional<std::size_t> AccessibleCurrentItem() const;
    // The selected items, in order: by default those whose description
    // says Selected.
    virtual std::vector<std::size_t> SelectedAccessibleItems() const;
    // Selects or deselects an item as the user would; false, as by default,
    // when it cannot.
    virtual bool SelectAccessibleItem(std::size_t index, bool selected);
    // Does action of the item, one of its description's Actions; false, as
    // by default, when it cannot.
    virtual bool DoAccessibleItemAction(std::size_t index, std::size_t action);
    // The item whose Content is content, if any: by default the first whose
    // description says so.
    virtual std::optional<std::size_t> AccessibleItemOf(const GraphicObject& content) const;

protected:
    AccessibleItems() = default;
    AccessibleItems(const AccessibleItems&) = default;
    AccessibleItems& operator=(const AccessibleItems&) = default;
    virtual ~AccessibleItems();
};

}  // namespace mox::GUI

#endif
