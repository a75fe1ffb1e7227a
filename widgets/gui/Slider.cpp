/*
 * Turns pointer, wheel, key and accessibility input into a whole number within a range, and draws
 * it as a handle on a track. Each input ends in SetValue, directly or through MoveBy, which
 * clamps, redraws and notifies. HandleCentre maps the value to a distance from the minimum's end
 * and ValueAt maps a distance back, both over the same travel, so drawing, hit testing and
 * dragging agree.
 */
#include <gui/Slider.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/NotchCounter.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mox::GUI {

namespace {

// The handle is a line of text long, so that it is as easy to hit as a
// caption is to read; the track is as thick as the padding.
float HandleLengthFor(const Theme& theme)
{
    // Rounded to whole pixels.
    return std::round(theme.Font.LineHeight());
}

// A notch of the wheel moves as many steps as Qt's default of three lines.
constexpr int NotchSteps = 3;
constexpr double RoundingSlack = 1e-9;

// A value, clamped into [lowest, highest] from a wider computation.
int Clamp(long long value, int lowest, int highest)
{
    return static_cast<int>(std::clamp<long long>(value, lowest, highest));
}

}  // namespace

Slider::Slider(mox::GUI::Application& app, const Rectangle& area, unsigned plane, Orientation axis)
    : SlidingControl(app, area, plane),
      Direction(axis)
{
}

Slider::Slider(const Rectangle& area, unsigned plane, GraphicObject& parent, Orientation axis)
    : SlidingControl(area, plane, parent),
      Direction(axis)
{
}

Slider::Slider(mox::GUI::Application& app, Orientation axis) : Slider(app, Implementation::Unplaced(), 0, axis)
{
}

Slider::Slider(GraphicObject& parent, Orientation axis) : Slider(Implementation::Unplaced(), 0, parent, axis)
{
}

int Slider::Value() const
{
    return CurrentValue;
}

int Slider::Minimum() const
{
    return Lowest;
}

int Slider::Maximum() const
{
    return Highest;
}

int Slider::Step() const
{
    return StepSize;
}

int Slider::PageStep() const
{
    return Page;
}

Orientation Slider::Axis() const
{
    return Direction;
}

Rectangle Slider::HandleArea() const
{
    return HandleAreaIn(Theme::Of(App()));
}

// An unchanged value returns early and emits nothing, so a callback that sets the same value again
// does not recurse.
void Slider::SetValue(int value)
{
    const int clamped = std::clamp(value, Lowest, Highest);
    if (clamped == CurrentValue) {
        return;
    }
    CurrentValue = clamped;
    RequestRedraw();
    TellAccessibility(AccessibleEvent::ValueChanged());
    // Comes last: a callback may destroy the slider, so no member may be touched after it. The
    // same holds for callers of SetValue and MoveBy.
    Emit(ValueChanged);
}

void Slider::SetRange(int minimum, int maximum)
{
    Lowest = minimum;
    Highest = std::max(minimum, maximum);
    WheelRest = 0;
    // Needed besides SetValue, which does nothing when the value still fits, although the handle's
    // place has changed. With value 80, a new range of 0 to 50 makes it 50 and emits; 0 to 200
    // only redraws.
    RequestRedraw();
    SetValue(CurrentValue);
}

void Slider::SetStep(int step)
{
    StepSize = std::max(step, 1);
    // The rest is counted in steps, so one left from another step size would be worth a different
    // distance.
    WheelRest = 0;
}

void Slider::SetPageStep(int step)
{
    Page = std::max(step, 1);
}

bool Slider::EmitsSignal(std::string_view name) const
{
    return name == ValueChanged || Implementation::SlidingControl::EmitsSignal(name);
}

void Slider::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::Slider;
    about.States.Set(Direction == Orientation::Horizontal ? AccessibleState::Horizontal : AccessibleState::Vertical);
}

AccessibleValue::Range Slider::AccessibleRange() const
{
    return {static_cast<double>(CurrentValue), static_cast<double>(Lowest), static_cast<double>(Highest),
            static_cast<double>(StepSize)};
}

bool Slider::SetAccessibleValue(double value)
{
    if (!IsEnabled() || !std::isfinite(value)) {
        return false;
    }
    // Clamped before rounding, so the result fits an int. Halves round away from zero, 40.5 to 41,
    // and the step grid is not applied.
    SetValue(
        static_cast<int>(std::lround(std::clamp(value, static_cast<double>(Lowest), static_cast<double>(Highest)))));
    return true;
}

SizeHint Slider::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float handle = HandleLengthFor(theme);
    const float infinity = std::numeric_limits<float>::infinity();
    if (Direction == Orientation::Horizontal) {
        return {{3 * handle, handle}, {10 * handle, handle}, {infinity, handle}};
    }
    return {{handle, 3 * handle}, {handle, 10 * handle}, {handle, infinity}};
}

void Slider::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, IsHovered(), IsDragged());
    const Rectangle area = Area();
    // The track is inset by half a handle at each end, where the handle's centre stands at the
    // minimum and the maximum. The filled part runs from the minimum's end to that centre.
    const float half = HandleLength(theme) / 2;
    const float thickness = theme.Padding;
    const float centre = HandleCentre(theme);
    Rectangle track;
    Rectangle filled;
    if (Direction == Orientation::Horizontal) {
        const float middle = (area.Top + area.Bottom) / 2;
        track = {area.Left + half, middle - thickness / 2, area.Right - half, middle + thickness / 2};
        filled = {track.Left, track.Top, area.Left + centre, track.Bottom};
    } else {
        const float middle = (area.Left + area.Right) / 2;
        track = {middle - thickness / 2, area.Top + half, middle + thickness / 2, area.Bottom - half};
        filled = {track.Left, area.Bottom - centre, track.Right, track.Bottom};
    }
    Painter::FillRectangle(track, theme.Base);
    Painter::DrawFrame(track, theme.FrameWidth, theme.Frame);
    Painter::FillRectangle(filled, state.Enabled ? theme.Highlight : theme.DisabledText);
    // Painted after the track, to cover it.
    const Rectangle handle = HandleAreaIn(theme);
    Painter::FillRectangle(handle, Look::Face(theme, state));
    Painter::DrawFrame(handle, theme.FrameWidth, Look::Edge(theme, state));
    Look::DrawFocus(theme, state, area);
}

bool Slider::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || !Implementation::Contains(Area(), event.X, event.Y)) {
        return false;
    }
    const Theme& theme = Theme::Of(App());
    const float along = Along(event.X, event.Y);
    if (Implementation::Contains(HandleAreaIn(theme), event.X, event.Y)) {
        // Keeps the distance from the handle's centre to the press, so that the handle does not
        // jump under the pointer. With the centre at 50 and a press at 54 the offset is 4; moving
        // to 64 puts the centre at 60.
        StartDrag(along - HandleCentre(theme));
        return true;
    }
    MoveBy(along < HandleCentre(theme) ? -static_cast<long long>(Page) : Page);
    return true;
}

bool Slider::HandlePointerMove(const PointerEvent& event)
{
    if (!IsDragged()) {
        return false;
    }
    const Theme& theme = Theme::Of(App());
    SetValue(ValueAt(theme, Along(event.X, event.Y) - DragOffset()));
    return true;
}

bool Slider::HandlePointerScroll(const ScrollEvent& event)
{
    const double notches = Implementation::NotchCounter::Notches(event);
    if (!std::isfinite(notches)) {
        // Taken but ignored, since a value that is not finite would spoil WheelRest for later
        // turns.
        return true;
    }
    // Whole steps move; the rest waits for the next turn, so that the
    // fractions a touchpad sends add up. No turn moves further than the range.
    const double most = (static_cast<double>(Highest) - Lowest) / StepSize + 1;
    const double steps = std::clamp(WheelRest + notches * StepsPerNotch(), -most, most);
    // Tenths of a notch add up to a whole one despite their rounding.
    const double whole = std::trunc(steps + std::copysign(RoundingSlack, steps));
    WheelRest = steps - whole;
    MoveBy(static_cast<long long>(whole) * StepSize);
    return true;
}

// The keys work alike on either axis, and count as handled even at an end of the range, where
// nothing moves.
bool Slider::HandleKeyPress(const KeyEvent& event)
{
    switch (event.Key) {
    case Keys::Right:
    case Keys::Up:
        MoveBy(StepSize);
        return true;
    case Keys::Left:
    case Keys::Down:
        MoveBy(-static_cast<long long>(StepSize));
        return true;
    case Keys::PageUp:
        MoveBy(Page);
        return true;
    case Keys::PageDown:
        MoveBy(-static_cast<long long>(Page));
        return true;
    case Keys::Home:
        SetValue(Lowest);
        return true;
    case Keys::End:
        SetValue(Highest);
        return true;
    default:
        return false;
    }
}

void Slider::HandleFocus(bool)
{
    // Draw shows the focus, so gaining or losing it needs a repaint.
    RequestRedraw();
}

bool Slider::AcceptsFocus() const
{
    return true;
}

float Slider::AxisLength() const
{
    const Rectangle& area = Area();
    return Direction == Orientation::Horizontal ? area.Right - area.Left : area.Bottom - area.Top;
}

float Slider::Along(float x, float y) const
{
    const Rectangle& area = Area();
    // Measured upwards when vertical, as y grows downwards; so a larger result means a larger
    // value on both axes.
    return Direction == Orientation::Horizontal ? x - area.Left : area.Bottom - y;
}

float Slider::HandleLength(const Theme& theme) const
{
    // Never longer than the slider, and never negative.
    return std::max(0.0f, std::min(HandleLengthFor(theme), AxisLength()));
}

float Slider::HandleCentre(const Theme& theme) const
{
    const float handle = HandleLength(theme);
    const float travel = AxisLength() - handle;
    // A range of one value would divide by zero; its handle stands at the minimum's end. The
    // differences are taken in double, as they may not fit an int.
    const float fraction = Highest == Lowest
        ? 0
        : static_cast<float>((static_cast<double>(CurrentValue) - Lowest) / (static_cast<double>(Highest) - Lowest));
    // For a slider 220 long with a handle of 20, value 25 of 0 to 100 lies at 10 + 0.25 * 200 =
    // 60.
    return handle / 2 + fraction * travel;
}

Rectangle Slider::HandleAreaIn(const Theme& theme) const
{
    const Rectangle& area = Area();
    const float half = HandleLength(theme) / 2;
    const float centre = HandleCentre(theme);
    if (Direction == Orientation::Horizontal) {
        return {area.Left + centre - half, area.Top, area.Left + centre + half, area.Bottom};
    }
    return {area.Left, area.Bottom - centre - half, area.Right, area.Bottom - centre + half};
}

int Slider::ValueAt(const Theme& theme, float along) const
{
    const float handle = HandleLength(theme);
    const float travel = AxisLength() - handle;
    // A pointer at a coordinate that is not a number picks nothing.
    if (!(travel > 0) || std::isnan(along)) {
        return CurrentValue;
    }
    const double fraction = std::clamp((static_cast<double>(along) - handle / 2) / travel, 0.0, 1.0);
    const double span = static_cast<double>(Highest) - Lowest;
    const double wanted = fraction * span;
    // The grid counts from the minimum, not from zero.
    const double onGrid = std::round(wanted / StepSize) * StepSize;
    // The maximum is a stop too, where the grid does not reach it.
    if (span - wanted < std::abs(wanted - onGrid)) {
        return Highest;
    }
    return Clamp(Lowest + static_cast<long long>(onGrid), Lowest, Highest);
}

double Slider::StepsPerNotch() const
{
    const double onePercent = (static_cast<double>(Highest) - Lowest) / 100;
    // By steps of 1, a range of 0 to 1000 moves 10 steps a notch, and 0 to 100 moves the least, 3.
    return std::max(static_cast<double>(NotchSteps), onePercent / StepSize);
}

void Slider::MoveBy(long long change)
{
    // Added in long long, so that a value near the limits of int is clamped instead of
    // overflowing.
    SetValue(Clamp(static_cast<long long>(CurrentValue) + change, Lowest, Highest));
}

}  // namespace mox::GUI
