#ifndef MOX_GUI_VIEWPORTPLAN_H
#define MOX_GUI_VIEWPORTPLAN_H

#include <gui/Export.h>
#include <gui/Utilities.h>

namespace mox::GUI::Implementation {

// Where a view over rows puts its rows and its scroll bars inside its
// frame, as a pure function of the room and the content's size: the
// vertical bar shows when the content is taller than the room, the
// horizontal one when it is wider than the room the vertical bar leaves,
// and the vertical bar after all when the horizontal one's room leaves the
// content too tall. Each bar lies along the viewport; a corner between two
// bars belongs to neither.
struct ViewportPlan {
    mox::GUI::Rectangle Viewport;
    bool Vertical;
    bool Horizontal;
    mox::GUI::Rectangle VerticalBar;
    mox::GUI::Rectangle HorizontalBar;
};

// inside is the room within the frame, header the height above the rows
// (cut to the room), thickness a bar's.
MOX_GUI_API ViewportPlan PlanViewport(const mox::GUI::Rectangle& inside, float header, float thickness,
                                      double contentHeight, float contentWidth);

}  // namespace mox::GUI::Implementation

#endif
