#ifndef MOX_GUI_LAYOUT_H
#define MOX_GUI_LAYOUT_H

#include <gui/Alignment.h>
#include <gui/Arrangement.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/LayoutUtilities.h>
#include <gui/SizeHint.h>
#include <gui/Utilities.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace mox::GUI {

// Places objects from their size hints: Row and Column side by side along
// one axis, Grid in rows and columns. Layouts nest, and a layout can place
// a widget over its whole area, with its members inside (the children of a
// panel, for instance).
//
// Apply computes every rectangle first, from the hints and the area alone,
// and then moves each member with SetArea. Edges fall on whole pixels: the
// area's edges, margins and spacings are rounded to the nearest, minimums
// and preferred sizes up, maximums down. A hidden member (Visible false)
// takes no space and no spacing and is not moved; so is a nested layout
// with nothing shown, or whose widget is hidden. A member that asks for a
// new size calls RequestLayout, and the host applies its layout again.
//
// A member whose height depends on its width (HasHeightForWidth, a
// wrapping label) gets, as its minimum and preferred height, the height it
// needs at the width the layout gives it: a column asks it for its width
// across the column, a row and a grid once they have shared out their
// width. The widget of a layout is not asked.
//
// Lifetime: a layout holds references and owns nothing. An object or a
// layout is in one layout at most: adding it to a second, or twice, throws
// std::logic_error, and the first keeps it. A member, a nested layout or a
// layout's widget that is destroyed leaves its layout; a layout that is
// destroyed releases its members and its widget and leaves the layout that
// holds it. They may go in any order, but not from inside a Hint of a
// layout that holds them; while an Apply places, only the HandleAreaChange
// of an object it moves may destroy the layout or one that holds it (with
// the widget that owns them, say): the placing stops there.
class MOX_GUI_API Layout : private Implementation::Arrangement {
public:
    // Where Apply moves one object: a member, or the widget of this layout
    // or of a nested one.
    struct Placement {
        GraphicObject* Object;
        Rectangle Area;
    };

    virtual ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // What the layout asks for: its members' hints, with its spacings and
    // margins. A layout with nothing shown asks for nothing (all zero); one
    // with only a widget asks what its widget asks.
    SizeHint Hint() const;
    // Whether the height the layout needs depends on the width it is given:
    // a shown member's does (a label that wraps). The preferred height of
    // Hint() is then the height at the preferred width.
    bool HasHeightForWidth() const;
    // The height the layout needs, margins included, when it is width wide;
    // the preferred height of Hint() when HasHeightForWidth() is false.
    float HeightForWidth(float width) const;
    // Places the widget, if any, over area, and the members within it, less
    // the margins. Called again from a member's HandleAreaChange while the
    // members are being placed, it places them again once they are all
    // placed, over the last area asked for.
    void Apply(const Rectangle& area);
    // What Apply(area) would do, moving nothing: the objects it would move,
    // in its order, each with its rectangle, written over placements. It
    // throws as Apply does, and std::bad_alloc; and std::logic_error while
    // the layout is placing its members.
    void Plan(const Rectangle& area, std::vector<Placement>& placements);
    // Counts the changes of the layout's members and settings, and of those
    // of its nested layouts, but not of their hints: what a copy of the
    // rectangles checks to know whether it still holds. A member destroyed
    // counts as a change.
    std::uint64_t Revision() const;

    // Whether Apply keeps the hints it measured, for the Applies that
    // follow, until an object asks for a new layout (RequestLayout anywhere
    // in the process, or a new theme) or the layout or a nested one changes
    // (Revision): then it measures again. Off by default, when every Apply
    // measures every member. With it on, a member whose hint changes must
    // call RequestLayout, as Hint asks: the default hint, the object's
    // current size, is kept at the size it had when measured, and Visible
    // written directly goes unseen (SetVisible asks for a layout). A layout
    // whose height depends on its width measures at every Apply all the
    // same. Nested layouts are measured by the layout applied, whatever
    // their own setting.
    void SetKeepsHints(bool keeps);
    bool KeepsHints() const;

    // Empty space inside the area, on each side; 0 by default.
    void SetMargins(float left, float top, float right, float bottom);
    // The object the layout places over its whole area: its members lie
    // within it. Throws std::logic_error if a layout places widget already.
    void SetWidget(GraphicObject& widget);
    // Lets the widget go; the layout places only its members from then on.
    void ReleaseWidget();
    GraphicObject* Widget() const;
    // The layout that holds this one as a member, or null.
    Layout* ParentLayout() const;

protected:
    // An object or a nested layout held as a member; both null once the
    // member is destroyed, until the holder drops the entry.
    struct Member {
        GraphicObject* Object = nullptr;
        Layout* Nested = nullptr;

        bool IsGone() const { return Object == nullptr && Nested == nullptr; }
    };

    Layout() = default;

    // The members' hint with the spacings, margins left out, or nothing when
    // no member is shown. It keeps what Arrange needs: Apply calls Arrange
    // right after it, with no change between.
    virtual std::optional<SizeHint> Measure() const = 0;
    // Places the members within area (less the margins, on whole pixels),
    // computing every rectangle before moving anything.
    virtual void Arrange(const Rectangle& area) = 0;
    // Whether the last Measure found a shown member whose height depends on
    // its width; false by default.
    virtual bool HeightDependsOnWidth() const;
    // The members' vertical extents, spacings included and margins left out,
    // when the area inside the margins is width wide. Called after a Measure
    // that found the height depends on the width, and before Arrange; it may
    // overwrite what Measure kept, since Arrange is given its width too.
    virtual Implementation::Span MeasureHeight(double width) const;
    // A member is being destroyed: the holder clears its entry and touches
    // nothing of it.
    virtual void ForgetMember(const GraphicObject& member) = 0;
    virtual void ForgetMember(const Layout& member) = 0;
    // The object placed right before member, which labels it when it is a
    // label (Arrangement::LabelFor): in a row or a column the member before
    // it, in a grid the one in the cell at its left. Null by default.
    virtual const GraphicObject* MemberBefore(const GraphicObject& member) const;

    // Takes a member, or throws std::logic_error when it is in a layout
    // already (or, for a layout, when it is this one or holds this one).
    Member Adopt(GraphicObject& object);
    Member Adopt(Layout& nested);
    // Lets a member go, as a holder's destructor must for each of its own.
    void Release(const Member& member);

    // The member's hint, or nothing when it is hidden or gone.
    static std::optional<SizeHint> HintOf(const Member& member);
    // Whether the member's height depends on its width, as its hint (or the
    // last Measure of a nested layout) found.
    static bool DependsOnWidth(const Member& member);
    // The member's vertical extents when it is width wide: measured, from its
    // hint, unless its height depends on its width.
    static Implementation::Span HeightOf(const Member& member, const Implementation::Span& measured, double width);
    // Moves the member to area; a nested layout uses the hints its last
    // Measure kept. While a Plan runs, it notes the rectangles instead: an
    // Arrange moves its members with Place alone.
    static void Place(const Member& member, const Rectangle& area);
    // The rectangle of a horizontal and a vertical segment.
    static Rectangle RectangleOf(const Implementation::Segment& horizontal, const Implementation::Segment& vertical);
    // Places each shown item's member at its area, in order; false when
    // the layout was destroyed meanwhile, which leaves nothing to touch.
    template <class Item>
    bool PlaceItems(const std::vector<Item>& items, const std::vector<Rectangle>& areas);
    // Whether the layout is placing its members: the entries of those
    // destroyed meanwhile are dropped afterwards.
    bool IsPlacing() const;
    // Rounds a spacing or a margin to whole pixels, 0 at least and
    // Implementation::LargestLength at most.
    static float WholeLength(float length);
    // Counts a change of a member or a setting, here and in the layouts
    // that hold this one.
    void Changed();

private:
    // Marks the layout as placing while it lives, unless the layout goes
    // first.
    class PlacingScope {
    public:
        explicit PlacingScope(Layout& layout);
        ~PlacingScope();
        PlacingScope(const PlacingScope&) = delete;
        PlacingScope& operator=(const PlacingScope&) = delete;

        bool LayoutGone() const { return Life.Gone(); }

    private:
        Layout& Placed;
        Implementation::Watch Life;
    };

    void Forget(GraphicObject& object) override;
    const GraphicObject* LabelFor(const GraphicObject& member) const override;
    // The hint with margins, or nothing when the layout takes no space.
    std::optional<SizeHint> MeasureWhole() const;
    // The vertical extents at width, margins included, of a layout whose
    // height depends on it.
    Implementation::Span MeasureHeightWhole(double width) const;
    // Places the widget over area and the members inside the margins.
    void PlaceWhole(const Rectangle& area);
    // Moves the object, or notes where, while a Plan runs.
    static void Move(GraphicObject& object, const Rectangle& area);
    // Whether other is this layout or lies inside it, at any depth.
    bool Holds(const Layout& other) const;
    // Whether what the last Measure kept still holds, for a layout that
    // keeps hints; and Measure, noting when.
    bool HintsHold() const;
    void MeasureForApply();

    GraphicObject* PlacedWidget = nullptr;
    Layout* Holder = nullptr;
    float MarginLeft = 0;
    float MarginTop = 0;
    float MarginRight = 0;
    float MarginBottom = 0;
    std::uint64_t Changes = 0;
    // Of the last Measure for Apply: the revision and the count of layout
    // requests then.
    std::uint64_t MeasuredChanges = 0;
    std::uint64_t MeasuredRequests = 0;
    bool Measured = false;
    bool KeepHints = false;
    bool Placing = false;
    // The area of an Apply that came while the members were being placed.
    std::optional<Rectangle> Reapply;
    // Tells the placing under way that a member's HandleAreaChange
    // destroyed the layout.
    Implementation::Watched Lifetime;
    static constexpr int MaximumRounds = 4;
};

// Members side by side along one axis. Each member gets at least its
// minimum; beyond the preferred sizes, space goes by stretch factor
// (stretch 0 members grow only when no member has a stretch, then
// equally), never past a maximum; what no member can take stays empty
// after the last member. Between the minimum and the preferred totals,
// each member gives up space in proportion to what it can give. Below the
// minimums, members get their minimums in order and are cut at the edge.
//
// Across the axis, a member fills its line up to its maximum, and sits in
// it by the alignment (centred by default) when its maximum is shorter.
// The spacing goes between consecutive shown members; spacings and
// stretches added with AddSpacing and AddStretch lie in those gaps.
class MOX_GUI_API BoxLayout : public Layout {
public:
    ~BoxLayout() override;

    // Adds a member at the end; a negative stretch counts as 0.
    void Add(GraphicObject& object, int stretch = 0);
    void Add(Layout& layout, int stretch = 0);
    // Adds a fixed empty space, of length rounded to whole pixels.
    void AddSpacing(float length);
    // Adds an empty space that grows by stretch and has no minimum.
    void AddStretch(int stretch = 1);
    // The space between consecutive shown members; 0 by default.
    void SetSpacing(float spacing);
    // Where members shorter than their line sit across it: every member, or
    // one of them. Changing a member that is not in the layout does nothing.
    void SetAlignment(Alignment across);
    void SetAlignment(const GraphicObject& member, Alignment across);
    void SetAlignment(const Layout& member, Alignment across);

protected:
    explicit BoxLayout(Implementation::Axis axis);

    std::optional<SizeHint> Measure() const override;
    void Arrange(const Rectangle& area) override;
    bool HeightDependsOnWidth() const override;
    Implementation::Span MeasureHeight(double width) const override;
    void ForgetMember(const GraphicObject& member) override;
    void ForgetMember(const Layout& member) override;
    const GraphicObject* MemberBefore(const GraphicObject& member) const override;

private:
    struct Item {
        Member Held;
        // An empty space of AddSpacing or AddStretch rather than a member:
        // its fixed length, or its stretch when Grows.
        bool Space = false;
        float Length = 0;
        bool Grows = false;
        int Stretch = 0;
        std::optional<Alignment> Placement;
        // What Measure found, for Arrange.
        bool Shown = false;
        bool WidthDependent = false;
        Implementation::Span Across{};
    };

    void AddMember(Member held, int stretch);
    template <class Held>
    void SetAlignmentOf(const Held& member, Alignment across);
    void DropGone();
    // A column's spans in Fitted: the measured ones, with the heights of the
    // members that depend on their width fitted to the width each gets.
    void FitHeights(double width) const;
    // How tall a member is in a row that gives it width.
    Implementation::Span AcrossIn(const Item& item, double width) const;

    Implementation::Axis Direction;
    float Spacing = 0;
    Alignment AcrossPlacement = Alignment::Center;
    Implementation::GoneMembers Gone;
    // Scratch of Measure and Arrange, one entry per item, kept to spare
    // allocations.
    mutable std::vector<Item> Items;
    mutable std::vector<Implementation::Span> Spans;
    mutable bool AnyWidthDependent = false;
    mutable std::vector<Implementation::Span> Fitted;
    mutable std::vector<Implementation::Segment> Segments;
    std::vector<Rectangle> Areas;
};

// A box layout from left to right.
class MOX_GUI_API Row : public BoxLayout {
public:
    Row();
};

// A box layout from top to bottom.
class MOX_GUI_API Column : public BoxLayout {
public:
    Column();
};

// Members in cells of rows and columns, a member possibly spanning several.
// Columns share the width as a row's members share it, each column asking
// the largest minimum and preferred widths of its one-column members and
// the smallest maximum not below them, and growing by its stretch; rows
// share the height likewise. A member spanning several columns widens them
// evenly when they are narrower than it asks. A row or a column with no
// member shown takes no space and no spacing. In its cell, a member grows
// up to its maximum and sits by the alignment (centred by default).
class MOX_GUI_API Grid : public Layout {
public:
    // The rows and the columns a grid has: 0 to MaximumLines - 1.
    static constexpr int MaximumLines = 65536;

    Grid() = default;
    ~Grid() override;

    // Adds a member in the cell at row and column, over rowSpan rows and
    // columnSpan columns. Throws std::invalid_argument for a negative row or
    // column, a span below 1, or a cell that reaches past MaximumLines.
    void Add(GraphicObject& object, int row, int column, int rowSpan = 1, int columnSpan = 1);
    void Add(Layout& layout, int row, int column, int rowSpan = 1, int columnSpan = 1);
    // How a row or a column grows beyond its preferred size, 0 by default; a
    // negative stretch counts as 0. Throws std::invalid_argument for a
    // negative row or column, or one past MaximumLines - 1.
    void SetRowStretch(int row, int stretch);
    void SetColumnStretch(int column, int stretch);
    // The space between columns and between rows: both, or one of them.
    void SetSpacing(float spacing);
    void SetHorizontalSpacing(float spacing);
    void SetVerticalSpacing(float spacing);
    // Where members smaller than their cell sit in it: every member, or one.
    void SetAlignment(Alignment horizontal, Alignment vertical);
    void SetAlignment(const GraphicObject& member, Alignment horizontal, Alignment vertical);
    void SetAlignment(const Layout& member, Alignment horizontal, Alignment vertical);

protected:
    std::optional<SizeHint> Measure() const override;
    void Arrange(const Rectangle& area) override;
    bool HeightDependsOnWidth() const override;
    Implementation::Span MeasureHeight(double width) const override;
    void ForgetMember(const GraphicObject& member) override;
    void ForgetMember(const Layout& member) override;
    const GraphicObject* MemberBefore(const GraphicObject& member) const override;

private:
    struct Cell {
        int Row;
        int Column;
        int RowSpan;
        int ColumnSpan;
    };
    struct Item {
        Member Held;
        Cell Place;
        std::optional<Alignment> Horizontal;
        std::optional<Alignment> Vertical;
        // What Measure found, for Arrange.
        bool Shown = false;
        bool WidthDependent = false;
        Implementation::Span Width{};
        Implementation::Span Height{};
        // Height, or the height at the width of the member's cell when it
        // depends on it: what the rows are measured from.
        Implementation::Span FittedHeight{};
    };
    // The rows or the columns: their stretch factors, and what Measure found.
    struct Lines {
        float Spacing = 0;
        std::vector<int> Stretches;
        std::vector<Implementation::Span> Spans;
        std::vector<bool> Occupied;
        std::vector<Implementation::Segment> Segments;
    };

    static void CheckCell(int row, int column, int rowSpan, int columnSpan);
    void AddMember(Member held, int row, int column, int rowSpan, int columnSpan);
    template <class Held>
    void SetAlignmentOf(const Held& member, Alignment horizontal, Alignment vertical);
    // The spans of the columns (Horizontal) or the rows, from the items'.
    void MeasureLines(Implementation::Axis axis) const;
    // Fits the heights of the members that depend on their width to the
    // columns' segments, and measures the rows again from them.
    void FitRows() const;
    void DropGone();

    mutable std::vector<Item> Items;
    mutable Lines Columns;
    mutable Lines Rows;
    mutable bool AnyWidthDependent = false;
    Alignment HorizontalPlacement = Alignment::Center;
    Alignment VerticalPlacement = Alignment::Center;
    Implementation::GoneMembers Gone;
    std::vector<Rectangle> Areas;
};

}  // namespace mox::GUI

#endif
