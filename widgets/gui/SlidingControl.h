#ifndef MOX_GUI_SLIDINGCONTROL_H
#define MOX_GUI_SLIDINGCONTROL_H

#include <gui/Export.h>
#include <gui/GraphicObject.h>

namespace mox::GUI::Implementation {

// What a slider and a scroll bar share: a part that the left button drags
// along a track, and the hover that lights it. The drag lasts while the
// press holds the pointer's grab.
class MOX_GUI_API SlidingControl : public GraphicObject {
public:
    // Whether the dragged part is being dragged.
    bool IsDragged() const;

protected:
    SlidingControl(mox::GUI::Application& app, const mox::GUI::Rectangle& area, unsigned plane);
    SlidingControl(const mox::GUI::Rectangle& area, unsigned plane, GraphicObject& parent);

    bool IsHovered() const;
    // Starts a drag that took the part offset pixels from its reference
    // point (a handle's centre, a thumb's start).
    void StartDrag(float offset);
    float DragOffset() const;

    bool HandlePointerRelease(const PointerEvent& event) override;
    void HandlePointerCancel() override;
    void HandlePointerEnter() override;
    void HandlePointerLeave() override;

private:
    bool Dragging = false;
    bool Hovered = false;
    float GrabOffset = 0;
};

}  // namespace mox::GUI::Implementation

#endif
