/*
 * Turns a list of pane lengths into rectangles for the panes and the handles between them. Lengths
 * is the state they share: Fit divides the room among its entries, MoveHandle shifts length
 * between two neighbours, and Place applies the result to the holders and handles. Fit therefore
 * runs before Place wherever the panes, the room or the requested sizes change. A Handle turns
 * pointer and key input into a position along the axis and passes it to MoveHandle, which emits
 * its signal last, since a callback may destroy the splitter.
 */
#include <gui/Splitter.h>

#include <gui/Application.h>
#include <gui/LayoutUtilities.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace mox::GUI {

namespace {

// How far an arrow key moves a handle.
constexpr float KeyStep = 10;
// The grip drawn on a handle: three lines of text long at most.
constexpr float GripLines = 3;

float AlongAxis(Size size, Orientation axis)
{
    return axis == Orientation::Horizontal ? size.Width : size.Height;
}

float AcrossAxis(Size size, Orientation axis)
{
    return axis == Orientation::Horizontal ? size.Height : size.Width;
}

}  // namespace

Splitter::Splitter(mox::GUI::Application& app, const Rectangle& area, unsigned plane, Orientation axis)
    : GraphicObject(app, area, plane),
      Direction(axis)
{
    Theme::EnsureSet(app);
}

Splitter::Splitter(const Rectangle& area, unsigned plane, GraphicObject& parent, Orientation axis)
    : GraphicObject(area, plane, parent),
      Direction(axis)
{
    Theme::EnsureSet(App());
}

Splitter::Splitter(mox::GUI::Application& app, Orientation axis) : Splitter(app, Implementation::Unplaced(), 0, axis)
{
}

Splitter::Splitter(GraphicObject& parent, Orientation axis) : Splitter(Implementation::Unplaced(), 0, parent, axis)
{
}

Splitter::~Splitter() = default;

void Splitter::Add(GraphicObject& pane)
{
    auto holder = std::make_unique<Column>();
    holder->Add(pane, 1);
    AddPane(std::move(holder));
}

void Splitter::Add(Layout& pane)
{
    auto holder = std::make_unique<Column>();
    holder->Add(pane, 1);
    AddPane(std::move(holder));
}

int Splitter::Count() const
{
    return static_cast<int>(Panes.size());
}

Orientation Splitter::Axis() const
{
    return Direction;
}

const std::vector<float>& Splitter::Sizes() const
{
    return Lengths;
}

void Splitter::SetSizes(std::vector<float> sizes)
{
    sizes.resize(Panes.size(), 0);
    for (float& size : sizes) {
        // Fit divides by the sum of these, so one infinity or NaN would spoil each pane's share;
        // such sizes count as 0, as negative ones do.
        size = std::isfinite(size) ? std::max(size, 0.0f) : 0;
    }
    Lengths = std::move(sizes);
    // Set before Fit, which would otherwise ignore these lengths and share the room by the panes'
    // preferred ones.
    Chosen = true;
    Fit();
    Place();
}

Rectangle Splitter::HandleArea(int index) const
{
    const Rectangle& area = Area();
    const float start = PaneStart(index) + Lengths.at(static_cast<std::size_t>(index));
    const float end = start + HandleThickness(Theme::Of(App()));
    if (Direction == Orientation::Horizontal) {
        return {area.Left + start, area.Top, area.Left + end, area.Bottom};
    }
    return {area.Left, area.Top + start, area.Right, area.Top + end};
}

int Splitter::MovedHandle() const
{
    return LastMoved;
}

float Splitter::HandleThickness(const Theme& theme)
{
    return theme.Padding;
}

SizeHint Splitter::Hint() const
{
    // There is one handle fewer than panes; the max keeps an empty splitter from counting -1
    // handles.
    const float handles = static_cast<float>(std::max(0, Count() - 1)) * HandleThickness(Theme::Of(App()));
    float least = handles;
    float preferred = handles;
    float leastAcross = 0;
    float preferredAcross = 0;
    for (const Pane& pane : Panes) {
        const SizeHint hint = pane.Holder->Hint();
        // Rounded up pane by pane, as Fit rounds its minimums, so that a splitter given its least
        // length has whole pixels enough for each pane: 10.2 and 10.2 need 22, not 21.
        least += std::ceil(AlongAxis(hint.Minimum, Direction));
        preferred += std::ceil(AlongAxis(hint.Preferred, Direction));
        leastAcross = std::max(leastAcross, AcrossAxis(hint.Minimum, Direction));
        preferredAcross = std::max(preferredAcross, AcrossAxis(hint.Preferred, Direction));
    }
    const float infinity = std::numeric_limits<float>::infinity();
    if (Direction == Orientation::Horizontal) {
        return {{least, leastAcross}, {preferred, preferredAcross}, {infinity, infinity}};
    }
    return {{leastAcross, least}, {preferredAcross, preferred}, {infinity, infinity}};
}

void Splitter::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::SplitPane;
    about.States.Set(Direction == Orientation::Horizontal ? AccessibleState::Horizontal : AccessibleState::Vertical);
}

// A handle between side-by-side panes is an upright separator.
void Splitter::Handle::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::Separator;
    about.States.Set(Owner.Axis() == Orientation::Horizontal ? AccessibleState::Vertical : AccessibleState::Horizontal);
}

bool Splitter::EmitsSignal(std::string_view name) const
{
    return name == SplitterMoved || GraphicObject::EmitsSignal(name);
}

void Splitter::Draw()
{
}

void Splitter::HandleAreaChange()
{
    Fit();
    Place();
}

Splitter::Handle::Handle(Splitter& owner, int index)
    : GraphicObject(Implementation::Unplaced(), 0, owner),
      Owner(owner),
      Index(index)
{
}

// A grip along the handle's middle, in the colour of an edge.
void Splitter::Handle::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, IsUnderPointer(), Dragging);
    const Rectangle& area = Area();
    Painter::FillRectangle(area, theme.Window);
    const Point centre{(area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2};
    const float thickness = 2 * theme.FrameWidth;
    // With a line height of 16 the grip is 48 long, cut to the handle's own extent across the axis
    // if that is shorter.
    const float length = GripLines * std::round(theme.Font.LineHeight());
    const Rectangle grip = Owner.Direction == Orientation::Horizontal
        ? Painter::Centred(centre, thickness, std::min(length, area.Bottom - area.Top))
        : Painter::Centred(centre, std::min(length, area.Right - area.Left), thickness);
    Painter::FillRectangle(grip, state.Enabled ? Look::Edge(theme, state) : theme.DisabledText);
    Look::DrawFocus(theme, state, area);
}

bool Splitter::Handle::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left) {
        return false;
    }
    Dragging = true;
    const Rectangle& area = Area();
    // Measured from the handle's leading edge, so that the handle does not jump to the pointer on
    // the first move.
    GrabOffset = Owner.Direction == Orientation::Horizontal ? event.X - area.Left : event.Y - area.Top;
    RequestRedraw();
    return true;
}

bool Splitter::Handle::HandlePointerMove(const PointerEvent& event)
{
    if (!Dragging || App().PointerGrab() != this) {
        return false;
    }
    // The handle starts where the pane before it ends, so the pointer's place less the grab offset
    // is that pane's new end: grabbed 3 pixels in and dragged to 103, it ends at 100. No member
    // may be read after this call, as a SplitterMoved callback can destroy the splitter and this
    // handle with it.
    Owner.MoveHandle(Index, Owner.Along(event.X, event.Y) - GrabOffset);
    return true;
}

bool Splitter::Handle::HandlePointerRelease(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || !Dragging) {
        return false;
    }
    Dragging = false;
    RequestRedraw();
    return true;
}

void Splitter::Handle::HandlePointerCancel()
{
    Dragging = false;
    RequestRedraw();
}

void Splitter::Handle::HandlePointerEnter()
{
    // Draw asks IsUnderPointer for the hover, so no flag is kept here; a redraw is enough.
    RequestRedraw();
}

void Splitter::Handle::HandlePointerLeave()
{
    RequestRedraw();
}

// The arrows along the axis step the handle; Home and End move it as far as
// the panes beside it allow.
bool Splitter::Handle::HandleKeyPress(const KeyEvent& event)
{
    const bool horizontal = Owner.Direction == Orientation::Horizontal;
    // The end of the pane before the handle, which is the position MoveHandle expects; the arrows
    // step from it.
    const float end = Owner.PaneStart(Index) + Owner.Lengths[static_cast<std::size_t>(Index)];
    const float infinity = std::numeric_limits<float>::infinity();
    switch (event.Key) {
    case Keys::Left:
    case Keys::Up:
        // Refuses the arrow across the axis: Up when the panes are side by side, Left when they
        // are stacked.
        if (horizontal != (event.Key == Keys::Left)) {
            return false;
        }
        Owner.MoveHandle(Index, end - KeyStep);
        return true;
    case Keys::Right:
    case Keys::Down:
        if (horizontal != (event.Key == Keys::Right)) {
            return false;
        }
        Owner.MoveHandle(Index, end + KeyStep);
        return true;
    case Keys::Home:
        // MoveHandle brings the infinity back to the nearest place the minimums allow.
        Owner.MoveHandle(Index, -infinity);
        return true;
    case Keys::End:
        Owner.MoveHandle(Index, infinity);
        return true;
    default:
        return false;
    }
}

void Splitter::Handle::HandleFocus(bool)
{
    RequestRedraw();
}

bool Splitter::Handle::AcceptsFocus() const
{
    return true;
}

void Splitter::AddPane(std::unique_ptr<Column> holder)
{
    const float preferred = std::ceil(AlongAxis(holder->Hint().Preferred, Direction));
    if (!Panes.empty()) {
        // Made before the new pane is pushed, so Count() - 1 is still the index of the pane before
        // the handle: adding a third pane makes handle 1.
        Handles.push_back(std::make_unique<Handle>(*this, Count() - 1));
    }
    Panes.push_back({std::move(holder)});
    // Grows in step with Panes, since both are read by the same index. Once the lengths are
    // chosen, this preferred length is the share with which the new pane enters Fit.
    Lengths.push_back(preferred);
    RequestLayout();
    Fit();
    Place();
}

// Held to the largest length, as the layouts hold theirs: a float does not
// hold the width of an area from -3e38 to 3e38.
float Splitter::AxisLength() const
{
    const Rectangle& area = Area();
    const double length = Direction == Orientation::Horizontal
        ? static_cast<double>(area.Right) - static_cast<double>(area.Left)
        : static_cast<double>(area.Bottom) - static_cast<double>(area.Top);
    return static_cast<float>(std::clamp(length, 0.0, Implementation::LargestLength));
}

float Splitter::Along(float x, float y) const
{
    const Rectangle& area = Area();
    return Direction == Orientation::Horizontal ? x - area.Left : y - area.Top;
}

float Splitter::PaneStart(int index) const
{
    // Sums the panes before this one and adds a handle for each: with lengths 100 and 50 and
    // handles 8 thick, pane 1 starts at 108 and pane 2 at 166.
    const float before = std::accumulate(Lengths.begin(), Lengths.begin() + index, 0.0f);
    return before + static_cast<float>(index) * HandleThickness(Theme::Of(App()));
}

void Splitter::Fit()
{
    const float handles = static_cast<float>(std::max(0, Count() - 1)) * HandleThickness(Theme::Of(App()));
    const double room = std::floor(std::max(0.0f, AxisLength() - handles));
    // With no room the lengths stay as they were, so the proportions survive a splitter that is
    // squeezed to nothing and grows again.
    if (Panes.empty() || !(room > 0)) {
        return;
    }
    std::vector<double> least;
    for (const Pane& pane : Panes) {
        least.push_back(std::ceil(AlongAxis(pane.Holder->Hint().Minimum, Direction)));
    }
    std::vector<double> share(Lengths.begin(), Lengths.end());
    // Until the lengths are chosen, the shares come from the current hints and not from the last
    // fit, so a pane whose preferred length changed gets its new share.
    if (!Chosen) {
        for (std::size_t index = 0; index < Panes.size(); ++index) {
            share[index] = AlongAxis(Panes[index].Holder->Hint().Preferred, Direction);
        }
    }
    // Shares that are all zero would leave nothing to divide by; the panes then count as equals.
    if (std::accumulate(share.begin(), share.end(), 0.0) <= 0) {
        std::fill(share.begin(), share.end(), 1.0);
    }
    // Panes below their minimum get it; the others share what is left in
    // their proportions, again until none falls below.
    std::vector<bool> fixed(Panes.size(), false);
    std::vector<double> length(Panes.size(), 0);
    // Each round that does not settle fixes at least one more pane, so one round more than there
    // are panes is enough. With room 100, shares 1, 1, 2 and a minimum of 40 for the first alone,
    // round one gives 25, 25, 50 and fixes the first; round two shares the remaining 60 as 20 and
    // 40.
    for (std::size_t round = 0; round <= Panes.size(); ++round) {
        double left = room;
        double weights = 0;
        for (std::size_t index = 0; index < Panes.size(); ++index) {
            left -= fixed[index] ? least[index] : 0;
            weights += fixed[index] ? 0 : share[index];
        }
        bool settled = true;
        for (std::size_t index = 0; index < Panes.size(); ++index) {
            length[index] = fixed[index] ? least[index] : (weights > 0 ? left * share[index] / weights : 0);
            if (!fixed[index] && length[index] < least[index]) {
                fixed[index] = true;
                settled = false;
            }
        }
        if (settled) {
            break;
        }
    }
    // Whole pixels that add up to the room; with less room than the
    // minimums, the last panes are cut at the end.
    double edge = 0;
    for (std::size_t index = 0; index < Panes.size(); ++index) {
        // Rounds where each pane ends, not its length, and never past the room. Minimums of 40 and
        // 30 in a room of 50 give 40 and 10.
        const double next = std::min(room, std::round(edge + length[index]));
        Lengths[index] = static_cast<float>(next - std::round(edge));
        edge = next;
    }
    // Gives the last pane what rounding left over: three panes of 33.3 in a room of 100 come to 33
    // each, and the last becomes 34.
    Lengths.back() += static_cast<float>(room - edge);
}

void Splitter::MoveHandle(int index, float along)
{
    const auto first = static_cast<std::size_t>(index);
    const float combined = Lengths[first] + Lengths[first + 1];
    const float least = std::ceil(AlongAxis(Panes[first].Holder->Hint().Minimum, Direction));
    const float leastAfter = std::ceil(AlongAxis(Panes[first + 1].Holder->Hint().Minimum, Direction));
    // Without room for both minimums the handle stays put; the clamp to the length below would
    // also have its bounds crossed, which std::clamp does not allow.
    if (combined < least + leastAfter || std::isnan(along)) {
        return;
    }
    // Makes the infinities of Home and End finite, with bounds wide enough not to limit a real
    // move. For panes of 100 and 60 with minimums 30 and 20, End gives 320 here and 140 below, and
    // Home gives -160 and then 30.
    const float wanted = std::round(std::clamp(along - PaneStart(index), -combined, 2 * combined));
    const float length = std::clamp(wanted, least, combined - leastAfter);
    // A handle already at its limit ends here, so no signal is sent and MovedHandle() keeps its
    // answer.
    if (length == Lengths[first]) {
        return;
    }
    Lengths[first] = length;
    // The pair's sum does not change, so the panes still fill the room and no Fit is needed.
    Lengths[first + 1] = combined - length;
    LastMoved = index;
    Chosen = true;
    // Placing a pane may destroy the splitter, so this is checked before the signal. LastMoved and
    // Lengths are set by then, for the callbacks that read them.
    const Tracker self(*this);
    Place();
    if (!self.Gone()) {
        Emit(SplitterMoved);
    }
}

// A pane's member may destroy the splitter as it is moved: the placing
// stops there.
void Splitter::Place()
{
    const Rectangle& area = Area();
    const float thickness = HandleThickness(Theme::Of(App()));
    const Tracker self(*this);
    float start = 0;
    for (std::size_t index = 0; index < Panes.size(); ++index) {
        const float end = start + Lengths[index];
        const Rectangle pane = Direction == Orientation::Horizontal
            ? Rectangle{area.Left + start, area.Top, area.Left + end, area.Bottom}
            : Rectangle{area.Left, area.Top + start, area.Right, area.Top + end};
        Panes[index].Holder->Apply(pane);
        if (self.Gone()) {
            return;
        }
        // The last pane has no handle after it.
        if (index < Handles.size()) {
            Handles[index]->SetArea(HandleArea(static_cast<int>(index)));
        }
        start = end + thickness;
    }
    RequestRedraw();
}

}  // namespace mox::GUI
