#ifndef MOX_GUI_ROWVIEW_H
#define MOX_GUI_ROWVIEW_H

#include <gui/AccessibleInterfaces.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/RecycledRows.h>
#include <gui/RowHeights.h>
#include <gui/RowSelection.h>
#include <gui/RowState.h>
#include <gui/ScrollBar.h>
#include <gui/SelectionMode.h>
#include <gui/SelectionRules.h>
#include <gui/TypeAhead.h>

#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mox::GUI {

class Label;
struct Theme;

namespace Implementation {

// What the list, the tree and the table share, as Qt's QAbstractItemView
// and GTK's GtkListBase: rows in a framed viewport with a vertical scroll
// bar, a selection and a current row, and their mouse and keyboard use.
//
// Only the rows in view, and one on each side, have a widget: the widgets
// are recycled as the view scrolls, so a view of a million rows costs what
// its rows in view cost. A row's widget keeps its rectangle while its row
// stays in view: the viewport shows the rows through its content offset
// (GraphicObject::SetContentOffset), so that a scroll binds and places only
// the rows that come into view; WindowArea() tells where a row's widget
// appears. A factory the program
// gives makes them (SetRowFactory); by default each is a Label with the
// row's text, in the highlighted-text colour when the row is selected.
// The view paints the selection and the current row under them.
//
// Input: a click selects a row and makes it the current one (Ctrl+click
// toggles it and Shift+click selects from the anchor in Multiple mode), a
// drag extends the selection, a double click and Enter emit "Activated".
// The arrows, Page Up, Page Down, Home and End move the current row,
// selecting it (with Shift, from the anchor; with Ctrl, the current row
// alone moves, and Ctrl+Space toggles it), Ctrl+A selects all, and typing
// the first letters of a row's text moves to the next such row. The wheel
// scrolls by three rows. The rules themselves are SelectionRules.h's, and
// the widgets' recycling RecycledRows.h's.
//
// Signals, each with a null pointer, and each callback may destroy the
// view: "SelectionChanged" when the set of selected items changes,
// "CurrentChanged" when the current item changes, "Activated" for the
// current row, and "Clicked" after a left click on a row has selected it.
// When the model changes, the selection and the current row stay on the
// same items, and no signal comes unless an item of theirs went.
//
// Assistive technologies see a list (a tree, a table) whose items are the
// model's rows, not the rows' widgets: each named by its text, selectable,
// the current one focused while the view has the focus, with the action
// "activate"; they may select and activate rows as clicks do.
class MOX_GUI_API RowView : public GraphicObject, public AccessibleItems {
public:
    static constexpr char SelectionChanged[] = "SelectionChanged";
    static constexpr char CurrentChanged[] = "CurrentChanged";
    static constexpr char Activated[] = "Activated";
    static constexpr char Clicked[] = "Clicked";

    // Makes a row's widget inside the parent it is given, and shows a row in
    // a widget it made: once when the row comes into view, and again when
    // the row's data, index or state changes.
    struct RowFactory {
        std::function<std::unique_ptr<GraphicObject>(GraphicObject& parent)> Make;
        std::function<void(GraphicObject& widget, const RowState& state)> Bind;
    };
    // A factory of Widget from make(GraphicObject& parent), which returns a
    // std::unique_ptr<Widget> to a child of parent, and bind(Widget&, const
    // RowState&).
    template <class Widget, class Make, class Bind>
    static RowFactory FactoryOf(Make make, Bind bind);

    ~RowView() override;

    // The rows shown, as the model tells.
    std::size_t RowCount() const;
    // The text shown for row, which type-ahead searches, row < RowCount().
    virtual std::string Text(std::size_t row) const = 0;

    void SetSelectionMode(SelectionMode mode);
    SelectionMode Mode() const;
    const RowSelection& Selection() const;
    bool IsSelected(std::size_t row) const;
    // The program's changes, as the user's: each emits SelectionChanged when
    // the selection changes. Single mode keeps the last row selected alone.
    void SetSelected(std::size_t row, bool selected);
    void SelectRange(std::size_t first, std::size_t end);
    void SelectAll();
    void ClearSelection();
    // The row that the keys move from, which Enter activates; none before the
    // user or the program sets one, and none while there are no rows.
    std::optional<std::size_t> CurrentRow() const;
    // The current row's text, or an empty one.
    std::string CurrentText() const;
    // Makes row current and brings it into view; in Single mode it becomes
    // the selected row too. Rows past the end are ignored.
    void SetCurrentRow(std::size_t row);
    // Whether the row under the pointer becomes the current one as the
    // pointer moves over the rows, as in a combo box's popup list: false by
    // default.
    void SetCurrentFollowsPointer(bool follows);
    bool CurrentFollowsPointer() const;
    // Whether the view draws the focus frame around itself while it has the
    // keys: true by default. The current row's frame shows the focus either
    // way, which is all a combo box's popup list shows, as in Qt.
    void SetFocusFrameAround(bool framed);
    bool FocusFrameAround() const;

    // From the first row's top to the viewport's top, in whole pixels.
    double ScrollOffset() const;
    double MaximumScrollOffset() const;
    // Clamped to 0 to MaximumScrollOffset().
    void ScrollTo(double offset);
    // Scrolls the least that brings the whole row into view.
    void EnsureRowVisible(std::size_t row);
    // Puts the row at the top of the viewport, as far as the scroll goes.
    void ScrollToRow(std::size_t row);
    // From the first column's left edge to the viewport's left edge, for
    // rows wider than the viewport (a table's).
    float HorizontalOffset() const;
    void ScrollHorizontallyTo(float offset);

    // The height of every row, or 0 (the default) for the height of the
    // first row's widget with the theme's padding; a height that is not a
    // finite number counts as 0.
    void SetRowHeight(float height);
    // The estimated height of a row: every row's, unless measured.
    float RowHeight() const;
    // Rows of their own heights: each row's widget is measured when it is
    // shown (its height for the row's width, with the padding), the others
    // taking the estimate until then. Heights are kept in a tree of prefix
    // sums, so a jump to any row costs O(log n).
    void SetMeasuredHeights(bool measured);
    bool HasMeasuredHeights() const;

    // The part of the area that shows the rows: inside the frame, below a
    // header, beside the scroll bars.
    mox::GUI::Rectangle Viewport() const;
    // Where the row appears, in or out of view, in the coordinates of the
    // view's own Area().
    mox::GUI::Rectangle RowArea(std::size_t row) const;
    // The row at a point inside the viewport, or none.
    std::optional<std::size_t> RowAt(float x, float y) const;
    const ScrollBar& VerticalBar() const;
    const ScrollBar& HorizontalBar() const;

    // Rows of Widget, which derives from GraphicObject, made and shown as
    // FactoryOf says. Replaces every row's widget.
    template <class Widget, class Make, class Bind>
    void SetRowFactory(Make make, Bind bind);
    void SetRowFactory(RowFactory factory);
    // Back to labels with the rows' text.
    void UseDefaultRows();
    // The widget that shows row, or null when the row has none (out of view).
    GraphicObject* WidgetOfRow(std::size_t row) const;
    // The row a row's widget, or an object inside one, shows; none for
    // any other object.
    std::optional<std::size_t> RowOfWidget(const GraphicObject& object) const;
    // How many row widgets exist, shown or spare.
    std::size_t WidgetCount() const;

    // Preferred: sixteen lines wide and ten rows high; at least three of each.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;

    void Describe(AccessibleDescription& about) const override;
    std::size_t AccessibleItemCount() const override;
    void DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const override;
    std::optional<std::size_t> AccessibleCurrentItem() const override;
    std::vector<std::size_t> SelectedAccessibleItems() const override;
    bool SelectAccessibleItem(std::size_t index, bool selected) override;
    bool DoAccessibleItemAction(std::size_t index, std::size_t action) override;
    std::optional<std::size_t> AccessibleItemOf(const GraphicObject& content) const override;

protected:
    RowView(mox::GUI::Application& app, const mox::GUI::Rectangle& area, unsigned plane);
    RowView(const mox::GUI::Rectangle& area, unsigned plane, GraphicObject& parent);

    // The number of rows the model has now.
    virtual std::size_t ModelRowCount() const = 0;
    // Where a row's widget goes in its row (inside the padding by default);
    // the tree indents it.
    virtual mox::GUI::Rectangle WidgetArea(std::size_t row, const mox::GUI::Rectangle& rowArea) const;
    // Draws under a row's widget, over the selection: a tree's expander.
    virtual void DrawRow(std::size_t row, const mox::GUI::Rectangle& rowArea, const Theme& theme);
    // The width of the rows when it is more than the viewport's, so that they
    // scroll sideways (a table's columns); 0 by default.
    virtual float ContentWidth() const;
    // The room above the viewport, inside the frame, for a header.
    virtual float HeaderHeight() const;
    // The rows' extent across changed: a table places its header.
    virtual void HandleColumnsMoved();
    // What assistive technologies are told: the view's role (List by
    // default), a row's description as an item (see the class), and what a
    // row's actions do beyond "activate", the first.
    virtual AccessibleRole ViewRole() const;
    virtual void DescribeRow(std::size_t row, AccessibleItem& about) const;
    virtual bool DoRowAction(std::size_t row, std::size_t action);

    // What the derived views pass on of their model's notices.
    void InsertRows(std::size_t first, std::size_t count);
    void RemoveRows(std::size_t first, std::size_t count);
    void ChangeRows(std::size_t first, std::size_t count);
    void ReorderRows(const std::vector<std::size_t>& order);
    void ResetRows();
    // A reset whose rows take widgets of another factory.
    void ResetRows(RowFactory factory);
    // Shows every row again, for a change that the model does not tell (a
    // table's column widths).
    void RebindRows();
    // Applies a new viewport, bars and rows: for a change of the header or
    // the content width.
    void Rearrange();
    // The row under a press, for the derived view's own handling: none when
    // the press is not on a row.
    std::optional<std::size_t> RowAtPress(const PointerEvent& event) const;
    // Moves the current row to row as the arrows do, with the modifiers held.
    void MoveTo(std::size_t row, unsigned modifiers);
    // What the default rows are made of: a label that its row places, and
    // shows text in the ink of the row's state.
    static std::unique_ptr<GraphicObject> MakeLabel(GraphicObject& parent);
    void ShowText(Label& label, std::string text, const RowState& state) const;
    // Between the rows' edges and their widgets.
    float Padding() const;
    // A line of the theme's text, in whole pixels.
    float LineHeight() const;
    // Moves the widget to area unless it is there already.
    static void Place(GraphicObject& widget, const mox::GUI::Rectangle& area);

    void Draw() override;
    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerMove(const PointerEvent& event) override;
    bool HandlePointerRelease(const PointerEvent& event) override;
    void HandlePointerCancel() override;
    bool HandlePointerScroll(const ScrollEvent& event) override;
    bool HandleKeyPress(const KeyEvent& event) override;
    bool HandleText(char32_t codepoint) override;
    void HandleFocus(bool gained) override;
    bool AcceptsFocus() const override;
    void HandleAreaChange() override;
    void HandleThemeChange() override;

private:
    // The viewport: it clips the rows, and paints the selection under them.
    class Port : public GraphicObject {
    public:
        Port(const mox::GUI::Rectangle& area, unsigned plane, RowView& view);

    protected:
        void Draw() override;

    private:
        RowView& View;
    };

    void Start();
    RowFactory DefaultFactory();
    // Destroys every row's widget, also one whose own handler runs now
    // (the toolkit's widgets guard their calls out against it).
    void DropWidgets();
    void ReplaceWidgets();

    // Works out the viewport and the bars, then the rows in view.
    void Arrange();
    // For rows of one height that no program set: the height of row 0's
    // widget. False when a call out destroyed the view or changed the rows.
    bool MeasureRowHeight();
    // Binds and places the rows in view, in rounds while binding changes
    // what is in view (a notice, a measured height).
    void Refill();
    // One round; false when a call out disturbed it, or it measured new
    // heights, so that another round is needed.
    bool FillRound();
    // The rows that get a widget: those meeting the viewport and one each side.
    void WindowRows(std::size_t& first, std::size_t& end) const;
    GraphicObject* TakeWidget();
    // Binds the slot if it needs it; false when the call out disturbed the
    // round or destroyed the view.
    bool BindSlot(std::size_t index);
    // Records the widgets' heights for their rows, keeping the top row in
    // place; true if one changed.
    bool MeasureSlots();
    bool Measure(const RecycledRows::Slot& slot);
    // Places the rows' widgets and shows them scrolled by the viewport's
    // content offset.
    void PlaceSlots();
    // Where a row's widget stands among the viewport's children: laid out
    // from the scroll offset Base, so the viewport's offset stays small.
    mox::GUI::Rectangle LaidRowArea(std::size_t row) const;
    void UpdateBars();
    void FollowBars();
    float DefaultRowHeight() const;
    // The selection and the current row under the rows' widgets.
    void DrawRows();

    // The selection rules, from the gesture and the row it is made on.
    void Apply(SelectionGesture gesture, std::size_t row);
    // Sets the selection and the current row, then tells of each change.
    void Change(const RowSelection& selection, std::optional<std::size_t> current);
    // Emits what changed since before; false if a callback destroyed the view.
    bool Announce(bool selectionChanged, bool currentChanged);
    bool MoveCurrent(std::size_t row, unsigned modifiers);
    bool TypeAhead(char32_t codepoint);
    // Whether letters typed now extend the search of the last ones.
    bool IsTyping(clock_t now) const;
    void Activate();
    void TellRowsChanged(std::size_t first, std::size_t count);
    // The most rows whose changes assistive technologies are told of one by
    // one; more are told as a reset.
    static constexpr std::size_t MostRowsTold = 256;

    Port Rows;
    ScrollBar Vertical;
    ScrollBar Horizontal;
    // Shared with the calls out that use it, so that a factory replaced
    // from inside its own call lives until the call returns.
    std::shared_ptr<const RowFactory> Factory;
    bool DefaultRows = true;
    RecycledRows Recycled;
    RowHeights Heights;
    float FixedRowHeight = 0;
    float MeasuredRowHeight = 0;
    double Offset = 0;
    // The scroll offset the rows' widgets were laid out for: the viewport's
    // content offset is Base - Offset, moved near zero again, with every
    // row placed anew, once it passes MostShift, so that the rows'
    // coordinates stay where floats are exact a million rows down.
    double Base = 0;
    static constexpr double MostShift = 8192;
    float Across = 0;
    mox::GUI::Rectangle Shown{0, 0, 0, 0};
    // Whether the rows were last shown enabled, which their ink tells.
    bool ShownEnabled = true;

    SelectionMode Selecting = SelectionMode::Single;
    RowSelection Selected;
    std::optional<std::size_t> Current;
    std::optional<std::size_t> Anchor;

    bool Arranging = false;
    bool Filling = false;
    // Set by every change of the rows, so that a round under way that
    // called out starts again.
    bool Disturbed = false;
    static constexpr int MaximumRounds = 4;

    // The press that may become a drag or a double click.
    bool Dragging = false;
    bool FollowsPointer = false;
    bool FramedFocus = true;
    SelectionGesture Dragged = SelectionGesture::Extend;
    std::optional<std::size_t> PressedRow;
    clock_t LastPressTime = 0;
    std::optional<std::size_t> LastPressRow;
    // The search by what is typed, and when a letter came last.
    Implementation::TypeAhead Searching;
    clock_t LastTypedTime = 0;
};

}  // namespace Implementation

}  // namespace mox::GUI

#include <gui/RowView.inl>

#endif
