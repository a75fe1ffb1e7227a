/*
 * Turns three numbers, the whole length, the shown length and the offset of the shown part, into a
 * thumb on a track, and pointer input back into an offset. The thumb's place is not stored:
 * drawing, presses and drags work it out again from those numbers and the bar's area. Track
 * presses, drags, new lengths and assistive technologies change the offset through SetValue, which
 * clamps it and emits the signal. A drag begins with a press on the thumb, which records where it
 * was grabbed for the moves that follow.
 */
#include <gui/ScrollBar.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mox::GUI {

namespace {

float MinimumThumb(const Theme& theme)
{
    return std::round(theme.Font.LineHeight());
}

}  // namespace

ScrollBar::ScrollBar(mox::GUI::Application& app, const Rectangle& area, unsigned plane, Orientation axis)
    : SlidingControl(app, area, plane),
      Direction(axis)
{
}

ScrollBar::ScrollBar(const Rectangle& area, unsigned plane, GraphicObject& parent, Orientation axis)
    : SlidingControl(area, plane, parent),
      Direction(axis)
{
}

ScrollBar::ScrollBar(mox::GUI::Application& app, Orientation axis) : ScrollBar(app, Implementation::Unplaced(), 0, axis)
{
}

ScrollBar::ScrollBar(GraphicObject& parent, Orientation axis) : ScrollBar(Implementation::Unplaced(), 0, parent, axis)
{
}

void ScrollBar::SetLengths(float whole, float visible)
{
    WholeLength = std::max(whole, 0.0f);
    ShownLength = std::max(visible, 0.0f);
    // SetValue returns early when the offset stands, yet the thumb's length may have changed, so
    // the redraw is requested here.
    RequestRedraw();
    // Clamps the offset to the new maximum: at 800 of 1000 with 200 shown, a whole cut to 500
    // brings it to 300 and emits.
    SetValue(Offset);
}

float ScrollBar::Value() const
{
    return Offset;
}

float ScrollBar::Maximum() const
{
    return std::max(WholeLength - ShownLength, 0.0f);
}

float ScrollBar::VisibleLength() const
{
    return ShownLength;
}

void ScrollBar::SetValue(float value)
{
    // std::clamp lets a NaN through, and the position would stay one.
    if (std::isnan(value)) {
        return;
    }
    const float clamped = std::clamp(value, 0.0f, Maximum());
    if (clamped == Offset) {
        return;
    }
    Offset = clamped;
    RequestRedraw();
    TellAccessibility(AccessibleEvent::ValueChanged());
    // Comes last because a callback may destroy the bar: neither this method nor its callers here
    // touch a member afterwards.
    Emit(ValueChanged);
}

void ScrollBar::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::ScrollBar;
    about.States.Set(Direction == Orientation::Horizontal ? AccessibleState::Horizontal : AccessibleState::Vertical);
}

AccessibleValue::Range ScrollBar::AccessibleRange() const
{
    return {Offset, 0, Maximum(), 0};
}

bool ScrollBar::SetAccessibleValue(double value)
{
    if (!IsEnabled()) {
        return false;
    }
    SetValue(static_cast<float>(value));
    return true;
}

Orientation ScrollBar::Axis() const
{
    return Direction;
}

Rectangle ScrollBar::ThumbArea() const
{
    return ThumbAreaIn(Theme::Of(App()));
}

float ScrollBar::Thickness(const Theme& theme)
{
    return 2 * theme.Padding;
}

bool ScrollBar::EmitsSignal(std::string_view name) const
{
    return name == ValueChanged || Implementation::SlidingControl::EmitsSignal(name);
}

SizeHint ScrollBar::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float thick = Thickness(theme);
    const float longest = std::numeric_limits<float>::infinity();
    // Leaves a thumb at its shortest two of its own lengths to travel.
    const float shortest = 3 * MinimumThumb(theme);
    if (Direction == Orientation::Horizontal) {
        return {{shortest, thick}, {shortest, thick}, {longest, thick}};
    }
    return {{thick, shortest}, {thick, shortest}, {thick, longest}};
}

void ScrollBar::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, IsHovered(), IsDragged());
    Painter::FillRectangle(Area(), theme.Window);
    const Rectangle thumb = Painter::Inset(ThumbAreaIn(theme), theme.FrameWidth);
    Painter::FillRectangle(thumb, Look::Face(theme, state));
    Painter::DrawFrame(thumb, theme.FrameWidth, Look::Edge(theme, state));
}

bool ScrollBar::HandlePointerPress(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || !Implementation::Contains(Area(), event.X, event.Y)) {
        return false;
    }
    const Theme& theme = Theme::Of(App());
    const float along = Along(event.X, event.Y);
    const float start = ThumbStart(theme);
    if (along >= start && along < start + ThumbLength(theme)) {
        // Keeps the grabbed point under the pointer: a press at 55 on a thumb that starts at 40
        // records 15.
        StartDrag(along - start);
        return true;
    }
    SetValue(Offset + (along < start ? -ShownLength : ShownLength));
    return true;
}

bool ScrollBar::HandlePointerMove(const PointerEvent& event)
{
    if (!IsDragged()) {
        return false;
    }
    const Theme& theme = Theme::Of(App());
    const float travel = TrackLength() - ThumbLength(theme);
    // A thumb that fills the track has no travel, and the division would be by zero.
    if (travel > 0) {
        // The inverse of ThumbStart. With a travel of 150 and a maximum of 750, a pointer at 90
        // that grabbed the thumb at 15 gives 75 / 150 * 750 = 375.
        SetValue((Along(event.X, event.Y) - DragOffset()) / travel * Maximum());
    }
    return true;
}

float ScrollBar::TrackLength() const
{
    const Rectangle& area = Area();
    return std::max(Direction == Orientation::Horizontal ? area.Right - area.Left : area.Bottom - area.Top, 0.0f);
}

float ScrollBar::Along(float x, float y) const
{
    const Rectangle& area = Area();
    return Direction == Orientation::Horizontal ? x - area.Left : y - area.Top;
}

float ScrollBar::ThumbLength(const Theme& theme) const
{
    const float track = TrackLength();
    // Catches a whole length of 0 too, which the division below could not take.
    if (!(WholeLength > ShownLength)) {
        return track;
    }
    // The track caps the minimum, so that a bar shorter than a line of text never gets a negative
    // travel.
    return std::min(track, std::max(MinimumThumb(theme), track * ShownLength / WholeLength));
}

float ScrollBar::ThumbStart(const Theme& theme) const
{
    const float maximum = Maximum();
    // Scales by the track less the thumb, so that a thumb lengthened to its minimum still ends at
    // the track's end when the offset is at its maximum.
    return maximum > 0 ? (TrackLength() - ThumbLength(theme)) * Offset / maximum : 0;
}

Rectangle ScrollBar::ThumbAreaIn(const Theme& theme) const
{
    const Rectangle& area = Area();
    const float start = ThumbStart(theme);
    const float end = start + ThumbLength(theme);
    if (Direction == Orientation::Horizontal) {
        return {area.Left + start, area.Top, area.Left + end, area.Bottom};
    }
    return {area.Left, area.Top + start, area.Right, area.Top + end};
}

}  // namespace mox::GUI
