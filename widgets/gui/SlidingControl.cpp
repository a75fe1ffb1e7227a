/*
 * Keeps the drag and hover state that a derived control draws from. The derived class calls
 * StartDrag from its own press handling and reads DragOffset while the pointer moves; a left
 * release or a cancel ends the drag, and each of these changes requests a redraw.
 */
#include <gui/SlidingControl.h>

#include <gui/Application.h>
#include <gui/Theme.h>

namespace mox::GUI::Implementation {

SlidingControl::SlidingControl(mox::GUI::Application& app, const mox::GUI::Rectangle& area, unsigned plane)
    : GraphicObject(app, area, plane)
{
    Theme::EnsureSet(app);
}

SlidingControl::SlidingControl(const mox::GUI::Rectangle& area, unsigned plane, GraphicObject& parent)
    : GraphicObject(area, plane, parent)
{
    Theme::EnsureSet(App());
}

bool SlidingControl::IsDragged() const
{
    // The flag alone does not prove a drag: once the grab has passed to another object, this reads
    // false even if Dragging is still set.
    return Dragging && App().PointerGrab() == this;
}

bool SlidingControl::IsHovered() const
{
    return Hovered;
}

void SlidingControl::StartDrag(float offset)
{
    Dragging = true;
    GrabOffset = offset;
    RequestRedraw();
}

float SlidingControl::DragOffset() const
{
    return GrabOffset;
}

bool SlidingControl::HandlePointerRelease(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || !Dragging) {
        return false;
    }
    Dragging = false;
    RequestRedraw();
    return true;
}

void SlidingControl::HandlePointerCancel()
{
    Dragging = false;
    RequestRedraw();
}

void SlidingControl::HandlePointerEnter()
{
    Hovered = true;
    RequestRedraw();
}

void SlidingControl::HandlePointerLeave()
{
    Hovered = false;
    RequestRedraw();
}

}  // namespace mox::GUI::Implementation
