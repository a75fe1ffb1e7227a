/*
 * Decides which scroll bars a view needs and divides the room below the header between viewport
 * and bars, clamping negative sizes to zero.
 */
#include <gui/ViewportPlan.h>

#include <algorithm>

namespace mox::GUI::Implementation {

ViewportPlan PlanViewport(const mox::GUI::Rectangle& inside, float header, float thickness, double contentHeight,
                          float contentWidth)
{
    const float room = std::max(inside.Bottom - inside.Top, 0.0F);
    header = std::clamp(header, 0.0F, room);
    const float width = std::max(inside.Right - inside.Left, 0.0F);
    const float height = room - header;
    bool down = contentHeight > static_cast<double>(height);
    const bool across = contentWidth > width - (down ? thickness : 0);
    // In a room of 100 by 100 with bars of 10, content 120 wide and 95 high first needs only the
    // horizontal bar; that leaves 90, so the vertical one shows too. Across is already true here
    // and needs no second test.
    down = down || (across && contentHeight > static_cast<double>(height - thickness));
    const float top = inside.Top + header;
    const mox::GUI::Rectangle viewport{inside.Left, top, inside.Left + std::max(width - (down ? thickness : 0), 0.0F),
                                       top + std::max(height - (across ? thickness : 0), 0.0F)};
    return {viewport,
            down,
            across,
            {viewport.Right, top, inside.Right, viewport.Bottom},
            {viewport.Left, viewport.Bottom, viewport.Right, inside.Bottom}};
}

}  // namespace mox::GUI::Implementation
