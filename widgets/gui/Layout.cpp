/*
 * Lays out widgets and nested layouts in rows, columns and grids, in two steps. Measure turns the
 * members' hints into spans and stores them in the layout, and Arrange shares an area out by those
 * spans, so a Measure has to come before an Arrange. Both steps go down through nested layouts,
 * while a change is counted upwards through the holders, so that a layout that keeps its hints can
 * tell when they are stale. Moving a widget may run handlers that change or destroy the layout in
 * the middle of a pass, so a member that goes away only has its entry blanked, and the entry is
 * removed later. Widgets and nested layouts are attached and detached here, never deleted.
 */
#include <gui/Layout.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace mox::GUI {

namespace {

using Implementation::Axis;
using Implementation::Segment;
using Implementation::Span;

// The maximum of a stretch, and the value a grid line's maximum starts from, so that the first
// member's own maximum replaces it through std::min.
constexpr double Unbounded = std::numeric_limits<double>::infinity();

// Where Place notes the rectangles while a Plan runs, instead of moving the
// objects; null otherwise.
thread_local std::vector<Layout::Placement>* Planned = nullptr;

// Plans into placements while it lives, and then places again.
class Planning {
public:
    // Keeps the list that was in use, so that a Plan begun inside another one hands the outer list
    // back. The destructor does this also when Apply throws.
    explicit Planning(std::vector<Layout::Placement>& placements) : Outer(Planned) { Planned = &placements; }
    ~Planning() { Planned = Outer; }
    Planning(const Planning&) = delete;
    Planning& operator=(const Planning&) = delete;

private:
    std::vector<Layout::Placement>* Outer;
};

float WholeCoordinate(float value)
{
    return std::floor(value + 0.5F);
}

Axis OtherAxis(Axis axis)
{
    return axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
}

// The segments of a rectangle, each at least 0 long; in double, which holds
// the length between any two float coordinates.
Segment HorizontalOf(const Rectangle& area)
{
    return Segment{area.Left, std::max(static_cast<double>(area.Right) - area.Left, 0.0)};
}

Segment VerticalOf(const Rectangle& area)
{
    return Segment{area.Top, std::max(static_cast<double>(area.Bottom) - area.Top, 0.0)};
}

// From the start of segments[first] to the end of segments[first + count - 1].
Segment Join(const std::vector<Segment>& segments, int first, int count)
{
    // Measured from edge to edge, so the gaps between the lines count too: segments at 0 with
    // length 40 and at 46 with length 30 join to 0 with length 76.
    const Segment& last = segments[static_cast<std::size_t>(first + count - 1)];
    const double start = segments[static_cast<std::size_t>(first)].Start;
    return Segment{start, last.Start + last.Length - start};
}

// Where member's entry is, looked for outwards from near, or items.size():
// members tend to be destroyed in the order they were added or the reverse,
// so that destroying them all takes linear time.
template <class Item, class Held>
std::size_t IndexOf(const std::vector<Item>& items, const Held& member, std::size_t near)
{
    // Addresses are compared as plain pointers, so that one template serves objects and nested
    // layouts. A blanked entry holds two nulls and matches no member.
    const auto holds = [&](std::size_t index) {
        return items[index].Held.Object == static_cast<const void*>(&member) ||
            items[index].Held.Nested == static_cast<const void*>(&member);
    };
    const std::size_t count = items.size();
    // The start is clamped because entries may have been removed since near was noted. With 5
    // items and near at 3 the order is 3, 2, 4, 1, 0.
    for (std::size_t after = std::min(near, count), before = after; after < count || before > 0;) {
        if (after < count && holds(after)) {
            return after;
        }
        if (before > 0 && holds(before - 1)) {
            return before - 1;
        }
        after += after < count ? 1 : 0;
        before -= before > 0 ? 1 : 0;
    }
    return count;
}

// Null when member is not in items. The pointer holds until items grows or shrinks.
template <class Item, class Held>
Item* FindItem(std::vector<Item>& items, const Held& member)
{
    const std::size_t index = IndexOf(items, member, 0);
    return index < items.size() ? &items[index] : nullptr;
}

// Clears the entry of a member that is being destroyed, looking for it from
// the one cleared last.
template <class Item, class Held>
void ClearItem(std::vector<Item>& items, const Held& member, Implementation::GoneMembers& gone)
{
    const std::size_t index = IndexOf(items, member, gone.Last);
    if (index < items.size()) {
        // Blanked, not erased: PlaceItems may be walking the items by index at this moment, and
        // erasing would shift the entries after this one.
        items[index].Held = {};
        gone.Any = true;
        gone.Last = index;
    }
}

}  // namespace

// Detaches from both sides, the widget below and the holder above, so that neither keeps a pointer
// to this layout. The members are released earlier, by the destructors of the derived classes,
// which own the entries.
Layout::~Layout()
{
    ReleaseWidget();
    if (Holder != nullptr) {
        Holder->ForgetMember(*this);
        Holder->Changed();
    }
}

// A layout with nothing to show gives a default SizeHint here, while its holder sees the empty
// optional from MeasureWhole and leaves it out.
SizeHint Layout::Hint() const
{
    return MeasureWhole().value_or(SizeHint{});
}

bool Layout::HasHeightForWidth() const
{
    // MeasureWhole has to run first: it refreshes what HeightDependsOnWidth reads. With the
    // operands swapped the answer would come from the measure before.
    return MeasureWhole() && HeightDependsOnWidth();
}

float Layout::HeightForWidth(float width) const
{
    const std::optional<SizeHint> whole = MeasureWhole();
    if (!whole) {
        return 0;
    }
    if (!HeightDependsOnWidth()) {
        return whole->Preferred.Height;
    }
    // The width given here includes the margins, and so does the height returned:
    // MeasureHeightWhole takes the side margins off the one and adds the top and bottom ones to
    // the other.
    return static_cast<float>(MeasureHeightWhole(WholeLength(width)).Preferred);
}

// Rounds the area to whole coordinates, measures unless the kept hints still hold, then places.
// Throws std::invalid_argument for an infinite or NaN coordinate before anything is changed.
void Layout::Apply(const Rectangle& area)
{
    if (!std::isfinite(area.Left) || !std::isfinite(area.Top) || !std::isfinite(area.Right) ||
        !std::isfinite(area.Bottom)) {
        throw std::invalid_argument("Layout::Apply: a coordinate of the area is not finite");
    }
    // Each edge is rounded by itself, not the size, so two areas that share an edge still share it
    // afterwards.
    const Rectangle whole(WholeCoordinate(area.Left), WholeCoordinate(area.Top), WholeCoordinate(area.Right),
                          WholeCoordinate(area.Bottom));
    if (Placing) {
        // Called from a handler while the members are being placed: only the area is noted, a
        // later one replacing it, and the loop in PlaceWhole takes it up.
        Reapply = whole;
        return;
    }
    if (!HintsHold()) {
        MeasureForApply();
    }
    PlaceWhole(whole);
}

void Layout::SetKeepsHints(bool keeps)
{
    KeepHints = keeps;
    // Forces a measure at the next Apply, whichever way the setting went, since spans measured
    // earlier may be out of date.
    Measured = false;
}

bool Layout::KeepsHints() const
{
    return KeepHints;
}

// Runs a whole Apply, nested layouts included, with Move writing to placements instead of moving
// objects. It still measures, so the spans stored in the layout are replaced as in a real pass.
void Layout::Plan(const Rectangle& area, std::vector<Placement>& placements)
{
    if (Placing) {
        // Apply would only note the area while placing, and placements would come back empty, so
        // this is an error and not a silent no-op.
        throw std::logic_error("Layout::Plan: the layout is placing its members");
    }
    placements.clear();
    const Planning planning(placements);
    Apply(area);
}

// Grows with every change to this layout or to one nested in it at any depth, so two equal
// readings mean that no change was counted in between.
std::uint64_t Layout::Revision() const
{
    return Changes;
}

void Layout::SetMargins(float left, float top, float right, float bottom)
{
    MarginLeft = WholeLength(left);
    MarginTop = WholeLength(top);
    MarginRight = WholeLength(right);
    MarginBottom = WholeLength(bottom);
    Changed();
}

// Setting the same widget again does nothing. The check for another arranger comes before
// ReleaseWidget, so when it throws the earlier widget is still in place.
void Layout::SetWidget(GraphicObject& widget)
{
    if (PlacedWidget == &widget) {
        return;
    }
    if (widget.Arranger() != nullptr) {
        throw std::logic_error("Layout::SetWidget: the object is in a layout already");
    }
    ReleaseWidget();
    widget.SetArranger(this);
    PlacedWidget = &widget;
    Changed();
    widget.RequestLayout();
}

void Layout::ReleaseWidget()
{
    if (PlacedWidget != nullptr) {
        PlacedWidget->SetArranger(nullptr);
        PlacedWidget = nullptr;
        Changed();
    }
}

GraphicObject* Layout::Widget() const
{
    return PlacedWidget;
}

Layout* Layout::ParentLayout() const
{
    return Holder;
}

// The defaults of a layout whose height is the same at every width. MeasureHeight is reached only
// after HeightDependsOnWidth has said true, so a class that overrides this one has to override
// MeasureHeight as well.
bool Layout::HeightDependsOnWidth() const
{
    return false;
}

Span Layout::MeasureHeight(double /*width*/) const
{
    return Span{0, 0, 0, 0, 0};
}

// Attaches the object and returns the entry for it, which the caller has to store. An object that
// already has an arranger is refused before anything changes.
Layout::Member Layout::Adopt(GraphicObject& object)
{
    if (object.Arranger() != nullptr) {
        throw std::logic_error("Layout::Add: the object is in a layout already");
    }
    object.SetArranger(this);
    Changed();
    object.RequestLayout();
    return Member{&object, nullptr};
}

Layout::Member Layout::Adopt(Layout& nested)
{
    if (nested.Holder != nullptr) {
        throw std::logic_error("Layout::Add: the layout is in a layout already");
    }
    // Looks through this layout and all its holders for nested, which also catches a layout added
    // to itself. A cycle would make Changed, which follows the holders, run forever.
    if (nested.Holds(*this)) {
        throw std::logic_error("Layout::Add: a layout cannot hold itself or a layout that holds it");
    }
    nested.Holder = this;
    Changed();
    return Member{nullptr, &nested};
}

// Undoes Adopt without deleting anything. For a blanked entry or a space it only counts a change.
void Layout::Release(const Member& member)
{
    if (member.Object != nullptr) {
        member.Object->SetArranger(nullptr);
    }
    if (member.Nested != nullptr) {
        member.Nested->Holder = nullptr;
    }
    Changed();
}

// None for a hidden object, a blanked entry or a nested layout with nothing to show. The callers
// then give the member neither room nor spacing, which a hint of size 0 would still get.
std::optional<SizeHint> Layout::HintOf(const Member& member)
{
    if (member.Object != nullptr) {
        return member.Object->Visible ? std::optional<SizeHint>(member.Object->Hint()) : std::nullopt;
    }
    if (member.Nested != nullptr) {
        return member.Nested->MeasureWhole();
    }
    return std::nullopt;
}

// Call it after HintOf for the same member: a nested layout answers from its last measure, and
// HintOf is what makes that measure.
bool Layout::DependsOnWidth(const Member& member)
{
    if (member.Object != nullptr) {
        return member.Object->HasHeightForWidth();
    }
    return member.Nested != nullptr && member.Nested->HeightDependsOnWidth();
}

// The height span of a member at a width. Members that do not depend on the width get measured
// back unchanged.
Span Layout::HeightOf(const Member& member, const Span& measured, double width)
{
    if (member.Object != nullptr && member.Object->HasHeightForWidth()) {
        return Implementation::FittedSpan(measured, member.Object->HeightForWidth(static_cast<float>(width)));
    }
    if (member.Nested != nullptr && member.Nested->HeightDependsOnWidth()) {
        const Span height = member.Nested->MeasureHeightWhole(width);
        // Stretch and lead belong to the member's place in its holder, which the nested layout
        // knows nothing about, so they are carried over from measured.
        return Span{height.Minimum, height.Preferred, height.Maximum, measured.Stretch, measured.Lead};
    }
    return measured;
}

void Layout::Place(const Member& member, const Rectangle& area)
{
    if (member.Object != nullptr) {
        Move(*member.Object, area);
    } else if (member.Nested != nullptr) {
        // Neither measured nor rounded again: the holder's measure has already gone through the
        // nested layout, and its spans are still there.
        member.Nested->PlaceWhole(area);
    }
}

Rectangle Layout::RectangleOf(const Segment& horizontal, const Segment& vertical)
{
    return {static_cast<float>(horizontal.Start), static_cast<float>(vertical.Start),
            static_cast<float>(horizontal.Start + horizontal.Length),
            static_cast<float>(vertical.Start + vertical.Length)};
}

// Makes a length usable: 2.5 becomes 3, -4 becomes 0, and anything above LargestLength is cut to
// it. NaN fails the comparison and becomes 0 too.
float Layout::WholeLength(float length)
{
    return length >= 0 ? WholeCoordinate(std::min(length, static_cast<float>(Implementation::LargestLength))) : 0;
}

// Counts on every holder up to the outermost one, because their hints are built from this
// layout's. HintsHold compares the count with the one noted at the last measure.
void Layout::Changed()
{
    for (Layout* layout = this; layout != nullptr; layout = layout->Holder) {
        ++layout->Changes;
    }
}

const GraphicObject* Layout::LabelFor(const GraphicObject& member) const
{
    return MemberBefore(member);
}

const GraphicObject* Layout::MemberBefore(const GraphicObject& /*member*/) const
{
    return nullptr;
}

void Layout::Forget(GraphicObject& object)
{
    // The object is still attached: the members left take the room it leaves
    // at the next layout.
    object.RequestLayout();
    // The widget the layout is set on has no entry among the members, so it is told apart here.
    if (&object == PlacedWidget) {
        PlacedWidget = nullptr;
    } else {
        ForgetMember(object);
    }
    Changed();
}

// The hint with the margins in it, or none when the widget is hidden or there is nothing to show.
// As a side effect it refreshes the spans that Arrange and MeasureHeight read.
std::optional<SizeHint> Layout::MeasureWhole() const
{
    if (PlacedWidget != nullptr && !PlacedWidget->Visible) {
        return std::nullopt;
    }
    std::optional<SizeHint> inner = Measure();
    if (!inner) {
        if (PlacedWidget == nullptr) {
            return std::nullopt;
        }
        // A widget without shown members still counts, with its own hint as the content.
        inner = PlacedWidget->Hint();
    }
    const Span horizontal = Implementation::MakeSpan(*inner, Axis::Horizontal, 0, 0);
    Span vertical = Implementation::MakeSpan(*inner, Axis::Vertical, 0, 0);
    if (HeightDependsOnWidth()) {
        // What the members need at the preferred width, which is what the
        // hints alone may not tell.
        const Span fitted = MeasureHeight(horizontal.Preferred);
        // Keeps minimum, preferred and maximum in order: with a minimum of 20, a fitted height of
        // 60 and a maximum of 40, both the preferred height and the maximum become 60.
        vertical.Preferred = std::max(fitted.Preferred, vertical.Minimum);
        vertical.Maximum = std::max(vertical.Maximum, vertical.Preferred);
    }
    return Implementation::HintOf(Implementation::WithMargins(horizontal, MarginLeft, MarginRight),
                                  Implementation::WithMargins(vertical, MarginTop, MarginBottom));
}

Span Layout::MeasureHeightWhole(double width) const
{
    // A width of 100 with side margins of 10 each leaves 80 for the members; one narrower than the
    // margins leaves 0, not a negative width.
    const double inner = std::max(width - MarginLeft - MarginRight, 0.0);
    return Implementation::WithMargins(MeasureHeight(inner), MarginTop, MarginBottom);
}

// A member's HandleAreaChange may apply this layout again while it places
// its members: that waits until they are placed, and is done then, in a
// few rounds at most, so that the last area asked for is the one placed.
void Layout::PlaceWhole(const Rectangle& area)
{
    // Marks the layout as placing until this method returns, which makes Apply put off its work
    // and keeps the entries in place.
    const PlacingScope placing(*this);
    Rectangle next = area;
    for (int round = 1;; ++round) {
        if (PlacedWidget != nullptr) {
            Move(*PlacedWidget, next);
            // A handler run by the move may have destroyed this layout, and then no field of it
            // may be read again.
            if (placing.LayoutGone()) {
                return;
            }
        }
        // Margins wider than the area give an empty rectangle inside it, not an inverted one: from
        // 0 to 10 with margins of 8 on both sides, left is 8 and the right edge, which would be 2,
        // is raised to 8.
        const float left = std::min(next.Left + MarginLeft, next.Right);
        const float top = std::min(next.Top + MarginTop, next.Bottom);
        Arrange(
            Rectangle(left, top, std::max(next.Right - MarginRight, left), std::max(next.Bottom - MarginBottom, top)));
        // The test for a destroyed layout comes first, since Reapply is a field of it. The limit
        // on the rounds ends a handler that asks for another area each time; what is still asked
        // for then is dropped by the PlacingScope.
        if (placing.LayoutGone() || !Reapply || round == MaximumRounds) {
            break;
        }
        next = *Reapply;
        // Emptied before the next round, so that only a request made during that round leads to
        // one more.
        Reapply.reset();
        // The handlers may have shown, hidden or added members, so the spans are taken anew before
        // Arrange uses them.
        Measure();
    }
}

template <class Item>
bool Layout::PlaceItems(const std::vector<Item>& items, const std::vector<Rectangle>& areas)
{
    // Bounded by the areas: a member that a HandleAreaChange adds waits for
    // the next layout. The entries stay where they are meanwhile.
    const Implementation::Watch life(Lifetime);
    for (std::size_t index = 0; index < areas.size(); ++index) {
        if (items[index].Shown) {
            // A copy, because a handler may add a member, and the growing vector would move the
            // entry away while Place still uses it.
            const Member held = items[index].Held;
            Place(held, areas[index]);
            // The items and areas belong to the layout, so once it is gone the loop may not even
            // test its condition.
            if (life.Gone()) {
                return false;
            }
        }
    }
    return true;
}

Layout::PlacingScope::PlacingScope(Layout& layout) : Placed(layout), Life(layout.Lifetime)
{
    Placed.Placing = true;
}

Layout::PlacingScope::~PlacingScope()
{
    // The scope can outlive the layout when a handler destroys it, so the fields are reset only
    // while the layout is still there.
    if (!Life.Gone()) {
        Placed.Placing = false;
        Placed.Reapply.reset();
    }
}

bool Layout::IsPlacing() const
{
    return Placing;
}

// The widget and the members, nested ones included, are all moved through here, which is why a
// Plan catches every rectangle.
void Layout::Move(GraphicObject& object, const Rectangle& area)
{
    if (Planned != nullptr) {
        Planned->push_back({&object, area});
    } else {
        object.SetArea(area);
    }
}

// Whether Apply may skip the measure: keeping is on, a measure was finished, and neither a change
// nor a layout request was counted since. A layout with a member whose height depends on its width
// is measured each time.
bool Layout::HintsHold() const
{
    return KeepHints && Measured && MeasuredChanges == Changes &&
        MeasuredRequests == Implementation::LayoutRequests() && !HeightDependsOnWidth();
}

// The count is read first: a request made while the hints are measured or
// the members placed is one they may not have seen.
void Layout::MeasureForApply()
{
    const std::uint64_t requests = Implementation::LayoutRequests();
    // Cleared until the measure is done, so that spans left half written by an exception are not
    // taken for good ones.
    Measured = false;
    Measure();
    Measured = true;
    MeasuredChanges = Changes;
    MeasuredRequests = requests;
}

// Climbs from other to the outermost holder, so the cost is the depth of nesting, not the number
// of members. A layout holds itself in this sense.
bool Layout::Holds(const Layout& other) const
{
    for (const Layout* layout = &other; layout != nullptr; layout = layout->Holder) {
        if (layout == this) {
            return true;
        }
    }
    return false;
}

BoxLayout::BoxLayout(Axis axis) : Direction(axis)
{
}

// The members have to be let go here: the items are destroyed before the base destructor runs, and
// the members would keep pointing at a layout that no longer exists.
BoxLayout::~BoxLayout()
{
    for (const Item& item : Items) {
        Release(item.Held);
    }
}

void BoxLayout::Add(GraphicObject& object, int stretch)
{
    AddMember(Adopt(object), stretch);
}

void BoxLayout::Add(Layout& layout, int stretch)
{
    AddMember(Adopt(layout), stretch);
}

void BoxLayout::AddSpacing(float length)
{
    DropGone();
    Item item;
    item.Space = true;
    item.Length = WholeLength(length);
    Items.push_back(item);
    Changed();
}

void BoxLayout::AddStretch(int stretch)
{
    DropGone();
    Item item;
    item.Space = true;
    item.Grows = true;
    // A negative stretch counts as 0.
    item.Stretch = std::max(stretch, 0);
    Items.push_back(item);
    Changed();
}

void BoxLayout::SetSpacing(float spacing)
{
    Spacing = WholeLength(spacing);
    Changed();
}

void BoxLayout::SetAlignment(Alignment across)
{
    AcrossPlacement = across;
    Changed();
}

void BoxLayout::SetAlignment(const GraphicObject& member, Alignment across)
{
    SetAlignmentOf(member, across);
}

void BoxLayout::SetAlignment(const Layout& member, Alignment across)
{
    SetAlignmentOf(member, across);
}

// Writes one span for each item, a zero one for a member that is not shown, so that Spans,
// Segments and Items share their indices. Spaces alone do not make a layout shown: without a shown
// member the result is none.
std::optional<SizeHint> BoxLayout::Measure() const
{
    Implementation::SpanSum along;
    Implementation::SpanCover across;
    bool anyShown = false;
    AnyWidthDependent = false;
    Spans.clear();
    for (Item& item : Items) {
        item.Shown = false;
        item.WidthDependent = false;
        if (item.Space) {
            // Spaces have no lead and do not set anyShown, so the spacing is counted once between
            // two members however many spaces stand between them.
            Spans.push_back(item.Grows ? Span{0, 0, Unbounded, item.Stretch, 0}
                                       : Implementation::FixedSpan(item.Length, 0));
        } else if (const std::optional<SizeHint> hint = HintOf(item.Held)) {
            // The spacing goes before each shown member but the first. With a spacing of 6 and
            // three members of which the middle one is hidden, the leads are 0 and 6.
            Spans.push_back(Implementation::MakeSpan(*hint, Direction, item.Stretch, anyShown ? Spacing : 0));
            item.Shown = true;
            item.WidthDependent = DependsOnWidth(item.Held);
            AnyWidthDependent = AnyWidthDependent || item.WidthDependent;
            item.Across = Implementation::MakeSpan(*hint, OtherAxis(Direction), 0, 0);
            across.Add(item.Across);
            anyShown = true;
        } else {
            Spans.push_back(Span{0, 0, 0, 0, 0});
        }
        along.Add(Spans.back());
    }
    if (!anyShown) {
        return std::nullopt;
    }
    return Direction == Axis::Horizontal ? Implementation::HintOf(along.Total(), across.Total())
                                         : Implementation::HintOf(across.Total(), along.Total());
}

void BoxLayout::Arrange(const Rectangle& area)
{
    const bool horizontal = Direction == Axis::Horizontal;
    const Segment line = horizontal ? HorizontalOf(area) : VerticalOf(area);
    const Segment cell = horizontal ? VerticalOf(area) : HorizontalOf(area);
    // Only a column needs the heights before it shares out its length, as they lie along its line.
    // A row shares out the widths first and then asks each member for its height in AcrossIn.
    const bool fitted = !horizontal && AnyWidthDependent;
    if (fitted) {
        FitHeights(cell.Length);
    }
    Implementation::Distribute(fitted ? Fitted : Spans, line.Start, line.Length, Segments);
    Areas.resize(Items.size());
    for (std::size_t index = 0; index < Items.size(); ++index) {
        const Item& item = Items[index];
        if (item.Shown) {
            const Span across = horizontal ? AcrossIn(item, Segments[index].Length) : item.Across;
            const Segment placed = Implementation::Place(across, cell, item.Placement.value_or(AcrossPlacement));
            Areas[index] = horizontal ? RectangleOf(Segments[index], placed) : RectangleOf(placed, Segments[index]);
        }
    }
    // False means that the layout was destroyed while placing, so nothing of it is touched after
    // that.
    if (PlaceItems(Items, Areas)) {
        DropGone();
    }
}

bool BoxLayout::HeightDependsOnWidth() const
{
    return AnyWidthDependent;
}

// Works from the spans of the last Measure. A column adds up the heights of its members at this
// width; a row first shares the width out and then covers the heights its members need at their
// parts.
Span BoxLayout::MeasureHeight(double width) const
{
    Span height{0, 0, 0, 0, 0};
    if (Direction == Axis::Vertical) {
        FitHeights(width);
        Implementation::SpanSum sum;
        for (const Span& span : Fitted) {
            sum.Add(span);
        }
        height = sum.Total();
    } else {
        Implementation::Distribute(Spans, 0, width, Segments);
        Implementation::SpanCover cover;
        for (std::size_t index = 0; index < Items.size(); ++index) {
            if (Items[index].Shown) {
                cover.Add(AcrossIn(Items[index], Segments[index].Length));
            }
        }
        height = cover.Total();
    }
    // The lead is a matter of where this layout stands in its holder, so none is passed on from
    // the members.
    height.Lead = 0;
    return height;
}

void BoxLayout::FitHeights(double width) const
{
    // Starts from the measured spans each time and leaves them as they are, so fitting to one
    // width has no effect on a later fit to another.
    Fitted = Spans;
    const Segment cell{0, width};
    for (std::size_t index = 0; index < Items.size(); ++index) {
        const Item& item = Items[index];
        if (item.WidthDependent) {
            // The width the member will really get, which its own span and alignment may make
            // other than that of the cell.
            const double given =
                Implementation::Place(item.Across, cell, item.Placement.value_or(AcrossPlacement)).Length;
            Fitted[index] = HeightOf(item.Held, Spans[index], given);
        }
    }
}

Span BoxLayout::AcrossIn(const Item& item, double width) const
{
    return item.WidthDependent ? HeightOf(item.Held, item.Across, width) : item.Across;
}

void BoxLayout::ForgetMember(const GraphicObject& member)
{
    ClearItem(Items, member, Gone);
}

void BoxLayout::ForgetMember(const Layout& member)
{
    ClearItem(Items, member, Gone);
}

// Spaces and stretches between them do not part a label from its member.
const GraphicObject* BoxLayout::MemberBefore(const GraphicObject& member) const
{
    const auto found =
        std::find_if(Items.begin(), Items.end(), [&member](const Item& item) { return item.Held.Object == &member; });
    for (auto before = found; before != Items.begin() && found != Items.end();) {
        --before;
        if (!before->Space) {
            // The nearest entry that is not a space decides. If it is a nested layout this is
            // null, and the search does not go on to an object further back.
            return before->Held.Object;
        }
    }
    return nullptr;
}

void BoxLayout::AddMember(Member held, int stretch)
{
    DropGone();
    Item item;
    item.Held = held;
    item.Stretch = std::max(stretch, 0);
    Items.push_back(item);
}

template <class Held>
void BoxLayout::SetAlignmentOf(const Held& member, Alignment across)
{
    // An object that is not a member is ignored. A member's own alignment then wins over the one
    // for the whole box, also when that is changed later.
    if (Item* item = FindItem(Items, member)) {
        item->Placement = across;
        Changed();
    }
}

void BoxLayout::DropGone()
{
    // Waits while members are being placed, since PlaceItems relies on the entries keeping their
    // indices.
    if (Gone.Any && !IsPlacing()) {
        // A space never had a member, so it is kept by its flag and not mistaken for an entry that
        // was blanked.
        Items.erase(std::remove_if(Items.begin(), Items.end(),
                                   [](const Item& item) { return !item.Space && item.Held.IsGone(); }),
                    Items.end());
        Gone = {};
    }
}

Row::Row() : BoxLayout(Axis::Horizontal)
{
}

Column::Column() : BoxLayout(Axis::Vertical)
{
}

Grid::~Grid()
{
    for (const Item& item : Items) {
        Release(item.Held);
    }
}

void Grid::Add(GraphicObject& object, int row, int column, int rowSpan, int columnSpan)
{
    // Checked before Adopt: a cell refused afterwards would leave the object attached to the grid
    // without an entry.
    CheckCell(row, column, rowSpan, columnSpan);
    AddMember(Adopt(object), row, column, rowSpan, columnSpan);
}

void Grid::Add(Layout& layout, int row, int column, int rowSpan, int columnSpan)
{
    CheckCell(row, column, rowSpan, columnSpan);
    AddMember(Adopt(layout), row, column, rowSpan, columnSpan);
}

void Grid::SetRowStretch(int row, int stretch)
{
    if (row < 0 || row >= MaximumLines) {
        throw std::invalid_argument("Grid::SetRowStretch: a negative row, or one past the last a grid has");
    }
    if (Rows.Stretches.size() <= static_cast<std::size_t>(row)) {
        // The rows in between get a stretch of 0. Rows may be set before they have members; a
        // stretch past the last row in use has no effect until then.
        Rows.Stretches.resize(static_cast<std::size_t>(row) + 1, 0);
    }
    Rows.Stretches[static_cast<std::size_t>(row)] = std::max(stretch, 0);
    Changed();
}

void Grid::SetColumnStretch(int column, int stretch)
{
    if (column < 0 || column >= MaximumLines) {
        throw std::invalid_argument("Grid::SetColumnStretch: a negative column, or one past the last a grid has");
    }
    if (Columns.Stretches.size() <= static_cast<std::size_t>(column)) {
        Columns.Stretches.resize(static_cast<std::size_t>(column) + 1, 0);
    }
    Columns.Stretches[static_cast<std::size_t>(column)] = std::max(stretch, 0);
    Changed();
}

void Grid::SetSpacing(float spacing)
{
    SetHorizontalSpacing(spacing);
    SetVerticalSpacing(spacing);
}

void Grid::SetHorizontalSpacing(float spacing)
{
    Columns.Spacing = WholeLength(spacing);
    Changed();
}

void Grid::SetVerticalSpacing(float spacing)
{
    Rows.Spacing = WholeLength(spacing);
    Changed();
}

void Grid::SetAlignment(Alignment horizontal, Alignment vertical)
{
    HorizontalPlacement = horizontal;
    VerticalPlacement = vertical;
    Changed();
}

void Grid::SetAlignment(const GraphicObject& member, Alignment horizontal, Alignment vertical)
{
    SetAlignmentOf(member, horizontal, vertical);
}

void Grid::SetAlignment(const Layout& member, Alignment horizontal, Alignment vertical)
{
    SetAlignmentOf(member, horizontal, vertical);
}

std::optional<SizeHint> Grid::Measure() const
{
    bool anyShown = false;
    AnyWidthDependent = false;
    for (Item& item : Items) {
        const std::optional<SizeHint> hint = HintOf(item.Held);
        item.Shown = hint.has_value();
        item.WidthDependent = false;
        if (item.Shown) {
            item.Width = Implementation::MakeSpan(*hint, Axis::Horizontal, 0, 0);
            item.Height = Implementation::MakeSpan(*hint, Axis::Vertical, 0, 0);
            // The starting value for MeasureLines, which reads FittedHeight for the rows; FitRows
            // replaces it for members whose height depends on their width.
            item.FittedHeight = item.Height;
            item.WidthDependent = DependsOnWidth(item.Held);
            AnyWidthDependent = AnyWidthDependent || item.WidthDependent;
            anyShown = true;
        }
    }
    if (!anyShown) {
        return std::nullopt;
    }
    MeasureLines(Axis::Horizontal);
    MeasureLines(Axis::Vertical);
    Implementation::SpanSum width;
    for (const Span& span : Columns.Spans) {
        width.Add(span);
    }
    Implementation::SpanSum height;
    for (const Span& span : Rows.Spans) {
        height.Add(span);
    }
    return Implementation::HintOf(width.Total(), height.Total());
}

void Grid::Arrange(const Rectangle& area)
{
    const Segment horizontal = HorizontalOf(area);
    const Segment vertical = VerticalOf(area);
    // Columns come first: FitRows needs their widths to find the heights of the rows.
    Implementation::Distribute(Columns.Spans, horizontal.Start, horizontal.Length, Columns.Segments);
    if (AnyWidthDependent) {
        FitRows();
    }
    Implementation::Distribute(Rows.Spans, vertical.Start, vertical.Length, Rows.Segments);
    Areas.resize(Items.size());
    for (std::size_t index = 0; index < Items.size(); ++index) {
        const Item& item = Items[index];
        if (item.Shown) {
            const Segment x = Join(Columns.Segments, item.Place.Column, item.Place.ColumnSpan);
            const Segment y = Join(Rows.Segments, item.Place.Row, item.Place.RowSpan);
            Areas[index] =
                RectangleOf(Implementation::Place(item.Width, x, item.Horizontal.value_or(HorizontalPlacement)),
                            Implementation::Place(item.FittedHeight, y, item.Vertical.value_or(VerticalPlacement)));
        }
    }
    if (PlaceItems(Items, Areas)) {
        DropGone();
    }
}

bool Grid::HeightDependsOnWidth() const
{
    return AnyWidthDependent;
}

// Leaves the rows fitted to this width, not as Measure left them. Arrange fits them again to the
// width it really has.
Span Grid::MeasureHeight(double width) const
{
    Implementation::Distribute(Columns.Spans, 0, width, Columns.Segments);
    FitRows();
    Implementation::SpanSum height;
    for (const Span& span : Rows.Spans) {
        height.Add(span);
    }
    Span total = height.Total();
    total.Lead = 0;
    return total;
}

// Needs Columns.Segments from a Distribute for the width in question. It fits from the measured
// Height, not from the last FittedHeight, so repeated calls do not build on each other.
void Grid::FitRows() const
{
    for (Item& item : Items) {
        if (item.WidthDependent) {
            const Segment cell = Join(Columns.Segments, item.Place.Column, item.Place.ColumnSpan);
            const double given =
                Implementation::Place(item.Width, cell, item.Horizontal.value_or(HorizontalPlacement)).Length;
            item.FittedHeight = HeightOf(item.Held, item.Height, given);
        }
    }
    MeasureLines(Axis::Vertical);
}

void Grid::ForgetMember(const GraphicObject& member)
{
    ClearItem(Items, member, Gone);
}

void Grid::ForgetMember(const Layout& member)
{
    ClearItem(Items, member, Gone);
}

const GraphicObject* Grid::MemberBefore(const GraphicObject& member) const
{
    const auto found =
        std::find_if(Items.begin(), Items.end(), [&member](const Item& item) { return item.Held.Object == &member; });
    if (found == Items.end()) {
        return nullptr;
    }
    const Cell& cell = found->Place;
    // The member before is one that starts in the same row and ends right where this one begins:
    // for column 2, one in column 1, or one in column 0 over two columns. An empty column between
    // them gives null.
    const auto left = std::find_if(Items.begin(), Items.end(), [&cell](const Item& item) {
        return item.Held.Object != nullptr && item.Place.Row == cell.Row &&
            item.Place.Column + item.Place.ColumnSpan == cell.Column;
    });
    return left != Items.end() ? left->Held.Object : nullptr;
}

// The limit is tested by subtracting the span, not by adding it to the row: with a span of at
// least 1 the difference cannot overflow, while the sum of two large numbers could.
void Grid::CheckCell(int row, int column, int rowSpan, int columnSpan)
{
    if (row < 0 || column < 0 || rowSpan < 1 || columnSpan < 1) {
        throw std::invalid_argument("Grid::Add: a negative row or column, or a span below 1");
    }
    // Each line up to the last one used costs memory and time at every
    // measure, whether a member is in it or not.
    if (row > MaximumLines - rowSpan || column > MaximumLines - columnSpan) {
        throw std::invalid_argument("Grid::Add: a cell past the last row or column a grid has");
    }
}

void Grid::AddMember(Member held, int row, int column, int rowSpan, int columnSpan)
{
    DropGone();
    Item item;
    item.Held = held;
    item.Place = Cell{row, column, rowSpan, columnSpan};
    Items.push_back(item);
}

template <class Held>
void Grid::SetAlignmentOf(const Held& member, Alignment horizontal, Alignment vertical)
{
    if (Item* item = FindItem(Items, member)) {
        item->Horizontal = horizontal;
        item->Vertical = vertical;
        Changed();
    }
}

namespace {

// Widens the lines first to first + count - 1 evenly, whole pixel by whole
// pixel, until their extent (with the spacings between them) reaches need.
void Spread(std::vector<Span>& spans, int first, int count, double spacing, double need, double Span::*extent)
{
    const auto begin = spans.begin() + first;
    const auto end = begin + count;
    // The gaps inside the covered lines count as room already there, the one before the first line
    // does not.
    double have = spacing * (count - 1);
    for (auto span = begin; span != end; ++span) {
        have += (*span).*extent;
    }
    if (need <= have) {
        return;
    }
    // With lines of 10 and 10, a spacing of 6 and a need of 35, 9 are missing: each line gets 4
    // and the first the 1 left over, which makes 15 + 6 + 14 = 35.
    const double each = std::floor((need - have) / count);
    double extra = need - have - each * count;
    for (auto span = begin; span != end; ++span, extra -= 1) {
        (*span).*extent += each + (extra > 0 ? 1 : 0);
    }
}

// Keeps each line's minimum, preferred size and maximum in order.
void KeepOrdered(std::vector<Span>& spans, int first, int count)
{
    // Widening the minimum alone can lift it over the others: a line of 30, 20 and 25 becomes 30,
    // 30 and 30.
    for (auto span = spans.begin() + first; span != spans.begin() + first + count; ++span) {
        span->Preferred = std::max(span->Preferred, span->Minimum);
        span->Maximum = std::max(span->Maximum, span->Preferred);
    }
}

}  // namespace

// Builds the spans of all columns or rows from the shown members: first from those in a single
// line, then widened for those over several. Rows use FittedHeight, so this runs again after each
// fit.
void Grid::MeasureLines(Axis axis) const
{
    const bool horizontal = axis == Axis::Horizontal;
    Lines& lines = horizontal ? Columns : Rows;
    auto first = [horizontal](const Item& item) { return horizontal ? item.Place.Column : item.Place.Row; };
    auto count = [horizontal](const Item& item) { return horizontal ? item.Place.ColumnSpan : item.Place.RowSpan; };
    auto extent = [horizontal](const Item& item) -> const Span& { return horizontal ? item.Width : item.FittedHeight; };

    std::size_t lineCount = 0;
    for (const Item& item : Items) {
        if (item.Shown) {
            lineCount = std::max(lineCount, static_cast<std::size_t>(first(item)) + count(item));
        }
    }
    lines.Spans.assign(lineCount, Span{0, 0, Unbounded, 0, 0});
    lines.Occupied.assign(lineCount, false);
    // One-line members first: each line as a row's cross axis takes them.
    for (const Item& item : Items) {
        if (!item.Shown) {
            continue;
        }
        // All the lines a member covers count as occupied, so a line that only wide members cross
        // is kept and can be widened for them.
        std::fill_n(lines.Occupied.begin() + first(item), count(item), true);
        if (count(item) == 1) {
            Span& line = lines.Spans[static_cast<std::size_t>(first(item))];
            line.Minimum = std::max(line.Minimum, extent(item).Minimum);
            line.Preferred = std::max(line.Preferred, extent(item).Preferred);
            // The smallest maximum among the members limits the line.
            line.Maximum = std::min(line.Maximum, extent(item).Maximum);
        }
    }
    bool anyBefore = false;
    for (std::size_t index = 0; index < lineCount; ++index) {
        Span& line = lines.Spans[index];
        if (!lines.Occupied[index]) {
            // A line without a shown member takes no room, and the next one gets no second
            // spacing, so a grid using columns 0 and 2 looks as if they were neighbours.
            line = Span{0, 0, 0, 0, 0};
            continue;
        }
        // The largest preferred size wins over the smallest maximum: one member with a maximum of
        // 20 and another that prefers 50 give a line with a maximum of 50.
        line.Maximum = std::max(line.Maximum, line.Preferred);
        line.Stretch = index < lines.Stretches.size() ? lines.Stretches[index] : 0;
        line.Lead = anyBefore ? lines.Spacing : 0;
        anyBefore = true;
    }
    // Then the members over several lines widen the lines they cover.
    for (double Span::*field : {&Span::Minimum, &Span::Preferred}) {
        // All minimums are widened before any preferred size. KeepOrdered has then raised the
        // preferred sizes with them, and the second pass adds only what is still missing.
        for (const Item& item : Items) {
            if (item.Shown && count(item) > 1) {
                Spread(lines.Spans, first(item), count(item), lines.Spacing, extent(item).*field, field);
                KeepOrdered(lines.Spans, first(item), count(item));
            }
        }
    }
}

void Grid::DropGone()
{
    if (Gone.Any && !IsPlacing()) {
        // A grid has no entries for spaces, so one without a member can only be a blanked one.
        Items.erase(std::remove_if(Items.begin(), Items.end(), [](const Item& item) { return item.Held.IsGone(); }),
                    Items.end());
        Gone = {};
    }
}

}  // namespace mox::GUI
