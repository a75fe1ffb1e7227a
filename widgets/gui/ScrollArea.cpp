#include <gui/ScrollArea.h>

#include <gui/Application.h>
#include <gui/Layout.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mox::GUI {

namespace {

constexpr float LinesPerNotch = 3;
constexpr float PreferredLines = 12;
constexpr float MinimumLines = 3;

float Line(const Theme& theme)
{
    return std::round(theme.Font.LineHeight());
}

// A coordinate rounded as Layout::Apply rounds its area's.
float WholePixel(float value)
{
    return std::floor(value + 0.5F);
}

// A planned rectangle, for contents placed at area.
Rectangle Shifted(const Rectangle& planned, const Rectangle& area)
{
    return {planned.Left + area.Left, planned.Top + area.Top, planned.Right + area.Left, planned.Bottom + area.Top};
}

// Whether object lies inside root's subtree, root excluded.
bool Inside(const GraphicObject& object, const GraphicObject& root)
{
    for (const GraphicObject* parent = object.ParentObject(); parent != nullptr; parent = parent->ParentObject()) {
        if (parent == &root) {
            return true;
        }
    }
    return false;
}

}  // namespace

ScrollArea::ScrollArea(mox::GUI::Application& app, const Rectangle& area, unsigned plane)
    : GraphicObject(app, area, plane),
      Port(area, 1, *this),
      Content(area, 0, Port),
      Horizontal(area, 0, *this, Orientation::Horizontal),
      Vertical(area, 0, *this, Orientation::Vertical)
{
    Start();
}

ScrollArea::ScrollArea(const Rectangle& area, unsigned plane, GraphicObject& parent)
    : GraphicObject(area, plane, parent),
      Port(area, 1, *this),
      Content(area, 0, Port),
      Horizontal(area, 0, *this, Orientation::Horizontal),
      Vertical(area, 0, *this, Orientation::Vertical)
{
    Start();
}

ScrollArea::ScrollArea(mox::GUI::Application& app) : ScrollArea(app, Implementation::Unplaced(), 0)
{
}

ScrollArea::ScrollArea(GraphicObject& parent) : ScrollArea(Implementation::Unplaced(), 0, parent)
{
}

ScrollArea::~ScrollArea() = default;

void ScrollArea::Start()
{
    Port.SetClipsChildren(true);
    Horizontal.Connect(ScrollBar::ValueChanged, [this](void*) { FollowBars(); });
    Vertical.Connect(ScrollBar::ValueChanged, [this](void*) { FollowBars(); });
    Arrange();
}

GraphicObject& ScrollArea::Contents()
{
    return Content;
}

void ScrollArea::SetContentLayout(Layout& layout)
{
    layout.SetWidget(Content);
    ContentLayout = &layout;
    ContentArranger = Content.Arranger();
    Arrange();
}

void ScrollArea::UpdateContents()
{
    Arrange();
}

std::optional<Rectangle> ScrollArea::PlaceOf(const GraphicObject& object) const
{
    if (!HasContentLayout()) {
        return std::nullopt;
    }
    const Rectangle laid = LaidArea();
    const bool holds = PlanHolds(laid);
    std::vector<Layout::Placement> fresh;
    if (!holds) {
        ContentLayout->Plan({0, 0, laid.Right - laid.Left, laid.Bottom - laid.Top}, fresh);
    }
    const std::vector<Layout::Placement>& plan = holds ? Plan : fresh;
    const auto found = std::find_if(plan.begin(), plan.end(),
                                    [&](const Layout::Placement& placed) { return placed.Object == &object; });
    if (found == plan.end()) {
        return std::nullopt;
    }
    return Shifted(found->Area, ContentArea());
}

void ScrollArea::EnsureVisible(const GraphicObject& object)
{
    const std::optional<Rectangle> place = PlaceOf(object);
    if (!place) {
        return;
    }
    // How far the contents move to bring [from, to] into [start, end].
    const auto shift = [](float from, float to, float start, float end) {
        if (from < start) {
            return from - start;
        }
        return to > end ? std::min(to - end, from - start) : 0.0F;
    };
    ScrollBy(shift(place->Left, place->Right, Shown.Left, Shown.Right),
             shift(place->Top, place->Bottom, Shown.Top, Shown.Bottom));
}

float ScrollArea::ScrollX() const
{
    return Horizontal.Value();
}

float ScrollArea::ScrollY() const
{
    return Vertical.Value();
}

void ScrollArea::ScrollTo(float x, float y)
{
    // The bars hold the position; each change comes back through FollowBars.
    const Tracker self(*this);
    Horizontal.SetValue(x);
    if (!self.Gone()) {
        Vertical.SetValue(y);
    }
}

void ScrollArea::ScrollBy(float dx, float dy)
{
    ScrollTo(ScrollX() + dx, ScrollY() + dy);
}

float ScrollArea::MaximumScrollX() const
{
    return Horizontal.Maximum();
}

float ScrollArea::MaximumScrollY() const
{
    return Vertical.Maximum();
}

Rectangle ScrollArea::Viewport() const
{
    return Shown;
}

Size ScrollArea::ContentSize() const
{
    return Whole;
}

const ScrollBar& ScrollArea::HorizontalBar() const
{
    return Horizontal;
}

const ScrollBar& ScrollArea::VerticalBar() const
{
    return Vertical;
}

bool ScrollArea::EmitsSignal(std::string_view name) const
{
    return name == Scrolled || GraphicObject::EmitsSignal(name);
}

void ScrollArea::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::ScrollPane;
}

SizeHint ScrollArea::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float line = Line(theme);
    const float frames = 2 * theme.FrameWidth;
    const float least = MinimumLines * line + frames;
    Size preferred{least, least};
    if (HasContentLayout()) {
        const Size content = ContentLayout->Hint().Preferred;
        preferred = {std::max(least, content.Width + ScrollBar::Thickness(theme) + frames),
                     std::clamp(content.Height, least - frames, PreferredLines * line) + frames};
    }
    const float infinity = std::numeric_limits<float>::infinity();
    return {{least, least}, preferred, {infinity, infinity}};
}

void ScrollArea::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Rectangle& area = Area();
    Painter::FillRectangle(area, theme.Base);
    Painter::DrawFrame(area, theme.FrameWidth, theme.Frame);
    if (Horizontal.Visible && Vertical.Visible) {
        const Rectangle inner = Painter::Inset(area, theme.FrameWidth);
        Painter::FillRectangle({Shown.Right, Shown.Bottom, inner.Right, inner.Bottom}, theme.Window);
    }
    Look::DrawFocus(theme, Look::StateOf(*this, false, false), area);
}

bool ScrollArea::HandlePointerScroll(const ScrollEvent& event)
{
    const float x = ScrollX();
    const float y = ScrollY();
    const float step = LinesPerNotch * LineStep(Theme::Of(App()));
    const Tracker self(*this);
    ScrollBy(-event.DeltaX * step, -event.DeltaY * step);
    return self.Gone() || ScrollX() != x || ScrollY() != y;
}

bool ScrollArea::HandleKeyPress(const KeyEvent& event)
{
    const float line = LineStep(Theme::Of(App()));
    const float page = Shown.Bottom - Shown.Top;
    switch (event.Key) {
    case Keys::Up:
        ScrollBy(0, -line);
        return true;
    case Keys::Down:
        ScrollBy(0, line);
        return true;
    case Keys::Left:
        ScrollBy(-line, 0);
        return true;
    case Keys::Right:
        ScrollBy(line, 0);
        return true;
    case Keys::PageUp:
        ScrollBy(0, -page);
        return true;
    case Keys::PageDown:
        ScrollBy(0, page);
        return true;
    case Keys::Home:
        ScrollTo(ScrollX(), 0);
        return true;
    case Keys::End:
        ScrollTo(ScrollX(), MaximumScrollY());
        return true;
    default:
        return false;
    }
}

// Brings what Tab focused into view: the object, or the nearest of its
// parents that the content layout places.
void ScrollArea::HandleTabFocusWithin(GraphicObject& focus)
{
    for (const GraphicObject* object = &focus; object != nullptr && Inside(*object, Content);
         object = object->ParentObject()) {
        if (PlaceOf(*object)) {
            EnsureVisible(*object);
            return;
        }
    }
}

void ScrollArea::HandleFocus(bool)
{
    RequestRedraw();
}

bool ScrollArea::AcceptsFocus() const
{
    return true;
}

void ScrollArea::HandleAreaChange()
{
    Arrange();
}

float ScrollArea::LineStep(const Theme& theme) const
{
    return Line(theme);
}

void ScrollArea::Arrange()
{
    const Theme& theme = Theme::Of(App());
    const Rectangle inner = Painter::Inset(Area(), theme.FrameWidth);
    const float width = std::max(inner.Right - inner.Left, 0.0f);
    const float height = std::max(inner.Bottom - inner.Top, 0.0f);
    const float thick = ScrollBar::Thickness(theme);
    bool down = false;
    bool across = false;
    const float margins = 2 * ContentMargin();
    const Size wanted = Wanted(width - margins, height - margins, thick, down, across);
    const float viewWidth = std::max(width - (down ? thick : 0), 0.0f);
    const float viewHeight = std::max(height - (across ? thick : 0), 0.0f);
    Shown = {inner.Left, inner.Top, inner.Left + viewWidth, inner.Top + viewHeight};
    Whole = {std::max(wanted.Width + margins, viewWidth), wanted.Height + margins};

    const float x = ScrollX();
    const float y = ScrollY();
    const Tracker self(*this);
    Arranging = true;
    Port.SetArea(Shown);
    Horizontal.SetVisible(across);
    Vertical.SetVisible(down);
    Horizontal.SetArea({Shown.Left, Shown.Bottom, Shown.Right, inner.Bottom});
    Vertical.SetArea({Shown.Right, Shown.Top, inner.Right, Shown.Bottom});
    Horizontal.SetLengths(Whole.Width, viewWidth);
    Vertical.SetLengths(Whole.Height, viewHeight);
    Arranging = false;
    Planned = false;
    PlaceContents();
    if (self.Gone()) {
        return;
    }
    if (ScrollX() != x || ScrollY() != y) {
        Emit(Scrolled);
    }
}

// As Qt's QScrollArea with widgetResizable: contents whose height depends on
// their width (wrapping labels) take the viewport's width, or their
// minimum width if it is wider, and the height they need at that width;
// since the vertical bar narrows the viewport, it is decided first. Other
// contents get their preferred size.
Size ScrollArea::Wanted(float width, float height, float thick, bool& down, bool& across) const
{
    if (!HasContentLayout() || !ContentLayout->HasHeightForWidth()) {
        const Size wanted = HasContentLayout() ? ContentLayout->Hint().Preferred : Size{0, 0};
        down = wanted.Height > height;
        across = wanted.Width > width - (down ? thick : 0);
        down = down || (across && wanted.Height > height - thick);
        return wanted;
    }
    const float least = ContentLayout->Hint().Minimum.Width;
    const auto at = [&](float viewWidth) {
        const float contentWidth = std::max(least, std::max(viewWidth, 0.0f));
        return Size{contentWidth, ContentLayout->HeightForWidth(contentWidth)};
    };
    Size wanted = at(width);
    down = wanted.Height > height;
    if (down) {
        wanted = at(width - thick);
    }
    across = wanted.Width > width - (down ? thick : 0);
    if (across && !down && wanted.Height > height - thick) {
        down = true;
        wanted = at(width - thick);
    }
    return wanted;
}

// An object that scrolls the list, or changes its viewport, from its
// HandleAreaChange while the list places it gets another round once the
// round under way is done; after a few, the next scroll places all. One
// that destroys the list ends the placing at once.
void ScrollArea::PlaceContents()
{
    if (Placing) {
        PlaceAgain = true;
        return;
    }
    const Tracker self(*this);
    Placing = true;
    try {
        PlaceAgain = true;
        for (int round = 0; round < MaximumRounds && PlaceAgain; ++round) {
            PlaceAgain = false;
            PlaceRound();
            if (self.Gone()) {
                return;
            }
        }
    } catch (...) {
        if (!self.Gone()) {
            // The next scroll places every object again.
            Placing = false;
            Planned = false;
        }
        throw;
    }
    Placing = false;
    if (PlaceAgain) {
        Planned = false;
    }
}

// The objects inside the viewport (Contents() and what it holds) keep the
// places the plan gives them at the scroll position (0, 0); the viewport's
// content offset shows them where the scroll position puts them, so that a
// scroll moves none of them.
void ScrollArea::PlaceRound()
{
    if (!HasContentLayout()) {
        Planned = false;
        return;
    }
    const Rectangle laid = LaidArea();
    if (PlanHolds(laid) ? !PlaceOutside() : !PlaceAll(laid)) {
        return;
    }
    const Rectangle scrolled = ContentArea();
    Port.SetContentOffset(scrolled.Left - laid.Left, scrolled.Top - laid.Top);
}

Rectangle ScrollArea::ContentArea() const
{
    const Rectangle laid = LaidArea();
    const float margin = ContentMargin();
    const float left = WholePixel(Shown.Left - ScrollX() + margin);
    const float top = WholePixel(Shown.Top - ScrollY() + margin);
    return {left, top, left + laid.Right - laid.Left, top + laid.Bottom - laid.Top};
}

Rectangle ScrollArea::LaidArea() const
{
    const float margin = ContentMargin();
    const float left = Shown.Left + margin;
    const float top = Shown.Top + margin;
    const float width = std::max(Whole.Width - 2 * margin, 0.0f);
    const float height = std::max(Whole.Height - 2 * margin, 0.0f);
    return {WholePixel(left), WholePixel(top), WholePixel(left + width), WholePixel(top + height)};
}

float ScrollArea::ContentMargin() const
{
    return OwnMargin ? *OwnMargin : std::round(Theme::Of(App()).Padding / 2);
}

void ScrollArea::SetContentMargin(float margin)
{
    OwnMargin = std::isfinite(margin) ? std::max(margin, 0.0f) : 0.0f;
    Arrange();
}

// The layouts place on whole pixels from the area's corner, so that their
// rectangles over an area at (0, 0), moved by the area's corner, are exactly
// those they give over the area: the plan serves every scroll position.
bool ScrollArea::PlaceAll(const Rectangle& laid)
{
    Planned = false;
    AlwaysPlaced.clear();
    const std::uint64_t revision = ContentLayout->Revision();
    ContentLayout->Plan({0, 0, laid.Right - laid.Left, laid.Bottom - laid.Top}, Plan);
    for (std::size_t position = 0; position < Plan.size(); ++position) {
        if (!Inside(*Plan[position].Object, Port)) {
            AlwaysPlaced.push_back(position);
        }
    }
    PlannedArea = laid;
    PlannedRevision = revision;
    Planned = true;

    // Each SetArea runs the object's HandleAreaChange, which may change the
    // viewport (Arrange then makes the plan stale for the next round).
    const Rectangle scrolled = ContentArea();
    for (std::size_t position = 0; position < Plan.size(); ++position) {
        const bool shifted = Inside(*Plan[position].Object, Port);
        if (!MovePlanned(position, PlaceAt(position, shifted ? laid : scrolled))) {
            return false;
        }
    }
    return true;
}

// The objects that the plan places outside the viewport do not follow its
// offset: they move at every scroll.
bool ScrollArea::PlaceOutside()
{
    const Rectangle scrolled = ContentArea();
    for (const std::size_t position : AlwaysPlaced) {
        if (!MovePlanned(position, PlaceAt(position, scrolled))) {
            return false;
        }
    }
    return true;
}

// The object's HandleAreaChange may destroy the scroll area, or change what
// the plan holds (destroy a member, or the layout): then the walk stops,
// and the next round plans again.
bool ScrollArea::MovePlanned(std::size_t position, const Rectangle& place)
{
    const Tracker self(*this);
    Plan[position].Object->SetArea(place);
    if (self.Gone()) {
        return false;
    }
    if (!HasContentLayout() || ContentLayout->Revision() != PlannedRevision) {
        Planned = false;
        PlaceAgain = true;
        return false;
    }
    return true;
}

bool ScrollArea::PlanHolds(const Rectangle& laid) const
{
    return Planned && HasContentLayout() && ContentLayout->Revision() == PlannedRevision &&
        laid.Left == PlannedArea.Left && laid.Top == PlannedArea.Top && laid.Right == PlannedArea.Right &&
        laid.Bottom == PlannedArea.Bottom;
}

Rectangle ScrollArea::PlaceAt(std::size_t position, const Rectangle& area) const
{
    return Shifted(Plan[position].Area, area);
}

void ScrollArea::FollowBars()
{
    if (Arranging) {
        return;
    }
    const Tracker self(*this);
    PlaceContents();
    if (!self.Gone()) {
        Emit(Scrolled);
    }
}

bool ScrollArea::HasContentLayout() const
{
    // The layout lets the contents go when it is destroyed: then, and once
    // another layout took them, the pointer is not followed.
    return ContentLayout != nullptr && Content.Arranger() == ContentArranger;
}

}  // namespace mox::GUI
