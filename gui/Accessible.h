#ifndef MOX_GUI_ACCESSIBLE_H
#define MOX_GUI_ACCESSIBLE_H

#include <gui/Export.h>
#include <gui/Utilities.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mox::GUI {

class GraphicObject;

// What assistive technologies (screen readers such as Orca, on-screen
// keyboards, UI test tools) are told of an object: the vocabulary of
// GraphicObject::Describe, which the accessibility component
// (mox::gui_accessibility) publishes through ATK and AT-SPI. The roles and
// states are AT-SPI's.

// What an object is to the user.
enum class AccessibleRole : std::uint8_t {
    // Not shown: its children stand in its place, as a plain container's do.
    None,
    Panel,
    PushButton,
    CheckBox,
    RadioButton,
    Slider,
    ProgressBar,
    ScrollBar,
    // A line of editable text; PasswordText for one that hides what it holds,
    // Text for several lines.
    TextEntry,
    PasswordText,
    Text,
    Label,
    ScrollPane,
    List,
    ListItem,
    Table,
    TableRow,
    TableCell,
    ColumnHeader,
    Tree,
    TreeItem,
    MenuBar,
    Menu,
    MenuItem,
    CheckMenuItem,
    RadioMenuItem,
    ComboBox,
    Dialog,
    Alert,
    PageTabList,
    PageTab,
    SpinButton,
    Image,
    Separator,
    Grouping,
    SplitPane,
    ToolTip,
    Chart,
};

// The states an object tells of itself. Those the toolkit knows of every
// object (enabled, visible, showing, focusable, focused) are added to them
// (AccessibleNode::Describe).
enum class AccessibleState : std::uint32_t {
    Checkable = 1U << 0,
    Checked = 1U << 1,
    // Neither checked nor not, or, for a progress bar, busy with no known end.
    Indeterminate = 1U << 2,
    Pressed = 1U << 3,
    Selectable = 1U << 4,
    Selected = 1U << 5,
    Expandable = 1U << 6,
    Expanded = 1U << 7,
    Editable = 1U << 8,
    ReadOnly = 1U << 9,
    SingleLine = 1U << 10,
    MultiLine = 1U << 11,
    Modal = 1U << 12,
    Horizontal = 1U << 13,
    Vertical = 1U << 14,
    // The default button of a dialog, which Enter presses.
    Default = 1U << 15,
    HasPopup = 1U << 16,
    // Its children are too many to publish at once (a view's rows): clients
    // ask for them as they need them, and it tells of its current one.
    ManagesDescendants = 1U << 17,
    // More than one of its items may be selected.
    MultiSelectable = 1U << 18,
    // What the toolkit adds.
    Enabled = 1U << 24,
    Visible = 1U << 25,
    Showing = 1U << 26,
    Focusable = 1U << 27,
    Focused = 1U << 28,
};

// A set of states.
class AccessibleStates {
public:
    constexpr AccessibleStates() = default;
    constexpr bool Has(AccessibleState state) const { return (Bits & static_cast<std::uint32_t>(state)) != 0; }
    constexpr AccessibleStates& Set(AccessibleState state, bool on = true)
    {
        const auto bit = static_cast<std::uint32_t>(state);
        Bits = on ? (Bits | bit) : (Bits & ~bit);
        return *this;
    }
    // One bit per state, as AccessibleState numbers them.
    constexpr std::uint32_t Mask() const { return Bits; }
    constexpr bool operator==(const AccessibleStates& other) const { return Bits == other.Bits; }
    constexpr bool operator!=(const AccessibleStates& other) const { return Bits != other.Bits; }

private:
    std::uint32_t Bits = 0;
};

// What an object says of itself in GraphicObject::Describe.
struct AccessibleDescription {
    AccessibleRole Role = AccessibleRole::None;
    // The caption, or what it shows; empty for an object whose name comes
    // from the label a layout puts beside it.
    std::string Name;
    // More than the name says: the tooltip, for instance.
    std::string Description;
    AccessibleStates States;
    // Whether its child objects are its own parts, not shown (the field of
    // a spin box, a view's row widgets): a view shows its items instead.
    bool HidesChildren = false;
    // The label it takes its name from, if any (AccessibleNode::Describe
    // finds it).
    const GraphicObject* LabelledBy = nullptr;
};

// An item of an object that is no object itself: a view's row, a tab bar's
// tab (AccessibleItems).
struct AccessibleItem {
    AccessibleRole Role = AccessibleRole::ListItem;
    std::string Name;
    std::string Description;
    AccessibleStates States;
    // Where it lies, in the coordinates of its object's rectangle.
    Rectangle Area{0, 0, 0, 0};
    // False for an item that takes no input while its object does (a menu's
    // disabled command).
    bool Enabled = true;
    // The object whose children are shown inside the item (a tab's page), or null.
    GraphicObject* Content = nullptr;
    // The names of what the item does (AccessibleAction's names).
    std::array<std::string_view, 2> Actions{};
    std::size_t ActionCount = 0;
};

// What changed in an object, for GraphicObject::TellAccessibility: each
// made by the function of its name.
struct AccessibleEvent {
    enum class Kind : std::uint8_t {
        NameChanged,
        DescriptionChanged,
        StateChanged,
        ValueChanged,
        // Text went in or out at Offset, a byte offset in the text before.
        TextInserted,
        TextRemoved,
        CaretMoved,
        TextSelectionChanged,
        // The selection of the items changed.
        SelectionChanged,
        // Items came at Index, went from Index, or were all replaced.
        ItemsInserted,
        ItemsRemoved,
        ItemsReset,
    };

    // The name of the object, or of its item when one is given.
    static AccessibleEvent NameChanged(std::optional<std::size_t> item = {})
    {
        return {Kind::NameChanged, {}, false, 0, 0, {}, item};
    }
    static AccessibleEvent DescriptionChanged() { return {Kind::DescriptionChanged}; }
    // The state of the object, or of its item when one is given.
    static AccessibleEvent StateChanged(AccessibleState state, bool on, std::optional<std::size_t> item = {})
    {
        return {Kind::StateChanged, state, on, 0, 0, {}, item};
    }
    static AccessibleEvent ValueChanged() { return {Kind::ValueChanged}; }
    static AccessibleEvent TextInserted(std::size_t offset, std::string_view text)
    {
        return {Kind::TextInserted, {}, false, offset, text.size(), text};
    }
    static AccessibleEvent TextRemoved(std::size_t offset, std::string_view text)
    {
        return {Kind::TextRemoved, {}, false, offset, text.size(), text};
    }
    static AccessibleEvent CaretMoved(std::size_t offset) { return {Kind::CaretMoved, {}, false, offset}; }
    static AccessibleEvent TextSelectionChanged() { return {Kind::TextSelectionChanged}; }
    static AccessibleEvent SelectionChanged() { return {Kind::SelectionChanged}; }
    static AccessibleEvent ItemsInserted(std::size_t index, std::size_t count)
    {
        return {Kind::ItemsInserted, {}, false, index, count};
    }
    static AccessibleEvent ItemsRemoved(std::size_t index, std::size_t count)
    {
        return {Kind::ItemsRemoved, {}, false, index, count};
    }
    static AccessibleEvent ItemsReset() { return {Kind::ItemsReset}; }

    Kind What;
    AccessibleState State{};
    bool On = false;
    // A byte offset in the text, or the first item.
    std::size_t Offset = 0;
    // Bytes of text, or items.
    std::size_t Count = 0;
    // The text that went in or out; valid during the call that tells it.
    std::string_view Text{};
    std::optional<std::size_t> Item{};
};

}  // namespace mox::GUI

#endif
