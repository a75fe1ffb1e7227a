#ifndef MOX_GUI_SCROLLAREA_H
#define MOX_GUI_SCROLLAREA_H

#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/Layout.h>
#include <gui/Pane.h>
#include <gui/ScrollBar.h>
#include <gui/Size.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace mox::GUI {

struct Theme;

// A framed viewport onto contents larger than it, as Qt's QScrollArea: the
// program builds its objects as children of Contents() and gives the
// layout that places them to SetContentLayout. The contents get their
// layout's preferred size (and at least the viewport's width), and scroll
// bars appear along the axes where that does not fit. Contents whose height
// depends on their width (Layout::HasHeightForWidth: wrapping labels) get
// the viewport's width instead, or their minimum width when it is wider,
// and the height they need at that width.
//
// The contents are clipped to the viewport, and the objects out of view
// are neither drawn nor hit, so a long list costs a pass no more than the
// rows in view. A scroll moves nothing: each object keeps the rectangle
// that the content layout gives it with the contents' top left at the
// viewport's, as at the scroll position (0, 0), and the viewport's content
// offset (GraphicObject::SetContentOffset) shows it where the scroll
// position puts it, so that a scroll costs the same whatever the number of
// objects. WindowArea() tells where an object appears, and PlaceOf where
// the layout puts it at the scroll position. Changing the viewport
// (SetArea, the host's layout) or calling UpdateContents places every
// object again; so does the first scroll after a change of the content
// layout's members or settings, but not after a change of a member's hint
// alone. The objects that the layout places are meant to lie inside
// Contents(), each within its parent; any other is moved by SetArea at
// every scroll.
//
// It scrolls by the wheel anywhere over it (a wheel that cannot move it, at
// an end, goes on to its parents), by its scroll bars, and, when
// it or an object inside it has the focus, by the keys: the arrows by a
// line, Page Up and Page Down by a viewport, Home and End to the top and
// the bottom. When Tab or Shift+Tab brings the focus to an object inside it,
// from inside or from outside, it scrolls that object into view (as
// EnsureVisible does), or the nearest of its parents the layout places. It
// emits "Scrolled" (Scrolled) with a null pointer whenever
// the scroll position changes; a callback may destroy it.
//
// Lifetime: the content layout must outlive the scroll area or release it
// first: destroying the layout lets the contents go, and the scroll area
// then places nothing.
class MOX_GUI_API ScrollArea : public GraphicObject {
public:
    static constexpr char Scrolled[] = "Scrolled";

    ScrollArea(mox::GUI::Application& app, const Rectangle& area, unsigned plane);
    ScrollArea(const Rectangle& area, unsigned plane, GraphicObject& parent);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit ScrollArea(mox::GUI::Application& app);
    explicit ScrollArea(GraphicObject& parent);
    ~ScrollArea() override;

    // The parent of the scrolled objects.
    GraphicObject& Contents();
    // Makes layout place the contents: layout.SetWidget(Contents()), so a
    // layout that places a widget already throws std::logic_error.
    void SetContentLayout(Layout& layout);
    // Places the contents again, for a change of their hints that no
    // SetArea follows (the host's layout sets the area after RequestLayout).
    void UpdateContents();
    // Where the content layout puts object at the scroll position, in the
    // coordinates of Area(), whether it is in view or not; nothing for an
    // object that the content layout does not place (or hides).
    std::optional<Rectangle> PlaceOf(const GraphicObject& object) const;
    // Scrolls the least that brings the object's place into the viewport,
    // with no margin around it (Qt's QScrollArea::ensureWidgetVisible
    // keeps 50 pixels of one): its top left when it is larger than the
    // viewport. Does nothing for an object that PlaceOf does not know.
    void EnsureVisible(const GraphicObject& object);

    // The room between the viewport's edges and the contents, which scrolls
    // with them, so that rows do not touch the frame: half the theme's
    // padding, rounded, until one is set. Not below 0; a margin that is not
    // finite counts as 0.
    float ContentMargin() const;
    void SetContentMargin(float margin);

    // The contents' point at the viewport's top left.
    float ScrollX() const;
    float ScrollY() const;
    // Clamped to what the contents allow.
    void ScrollTo(float x, float y);
    void ScrollBy(float dx, float dy);
    // How far the contents may scroll.
    float MaximumScrollX() const;
    float MaximumScrollY() const;
    // The part of the area that shows the contents: inside the frame,
    // beside the scroll bars.
    Rectangle Viewport() const;
    Size ContentSize() const;
    const ScrollBar& HorizontalBar() const;
    const ScrollBar& VerticalBar() const;

    // Preferred: the contents' width with a bar, and at most twelve lines
    // high; at least three lines each way; no maximum.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;
    // A scroll pane, with the contents' objects and the bars inside.
    void Describe(AccessibleDescription& about) const override;

protected:
    void Draw() override;
    bool HandlePointerScroll(const ScrollEvent& event) override;
    bool HandleKeyPress(const KeyEvent& event) override;
    void HandleFocus(bool gained) override;
    void HandleTabFocusWithin(GraphicObject& focus) override;
    bool AcceptsFocus() const override;
    void HandleAreaChange() override;

private:
    // Clips the viewport, follows the bars, and places what there is.
    void Start();
    // The distance one arrow key scrolls; a notch of the wheel scrolls
    // LinesPerNotch of them.
    float LineStep(const Theme& theme) const;
    // Works out the viewport and the bars from the contents' hint, then
    // places both at the scroll position; emits Scrolled if it moved.
    void Arrange();
    // The contents' size for an inner area of width by height, with bars of
    // thickness thick, and the bars that it needs.
    Size Wanted(float width, float height, float thick, bool& down, bool& across) const;
    // Places every object when the plan no longer holds, then shows the
    // scroll position through the viewport's offset, in rounds while
    // objects scroll the list as they are moved.
    void PlaceContents();
    void PlaceRound();
    // The area that the content layout places, on whole pixels as
    // Layout::Apply rounds it: at the scroll position, and at (0, 0), where
    // the objects inside Contents() stay.
    Rectangle ContentArea() const;
    Rectangle LaidArea() const;
    // Plans the content layout over an area of the size of laid, then
    // places every object; throws as Layout::Apply. Each of these is false
    // when placing must stop (see MovePlanned).
    bool PlaceAll(const Rectangle& laid);
    // Moves the planned objects that lie outside the viewport.
    bool PlaceOutside();
    // Moves the planned object at position to place; false when placing
    // must stop: the scroll area is gone, or the plan no longer holds.
    bool MovePlanned(std::size_t position, const Rectangle& place);
    // Whether the plan is the content layout's as it stands, for laid.
    bool PlanHolds(const Rectangle& laid) const;
    // The place of the planned object at position, for the contents at area.
    Rectangle PlaceAt(std::size_t position, const Rectangle& area) const;
    // Takes the position the bars show.
    void FollowBars();
    bool HasContentLayout() const;

    // The viewport that clips, and the contents inside it that the layout
    // places.
    Implementation::Pane Port;
    Implementation::Pane Content;
    ScrollBar Horizontal;
    ScrollBar Vertical;
    Layout* ContentLayout = nullptr;
    // What placed the contents when ContentLayout took them.
    const Implementation::Arrangement* ContentArranger = nullptr;
    Size Whole{0, 0};
    std::optional<float> OwnMargin;
    Rectangle Shown{0, 0, 0, 0};
    bool Arranging = false;

    // What the content layout gives, with the contents' top left at (0, 0),
    // and the positions in it of the objects outside the viewport.
    std::vector<Layout::Placement> Plan;
    std::vector<std::size_t> AlwaysPlaced;
    bool Planned = false;
    bool Placing = false;
    bool PlaceAgain = false;
    static constexpr int MaximumRounds = 4;
    Rectangle PlannedArea{0, 0, 0, 0};
    std::uint64_t PlannedRevision = 0;
};

}  // namespace mox::GUI

#endif
