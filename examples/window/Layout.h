#ifndef MOX_GUI_EXAMPLES_WINDOW_LAYOUT_H
#define MOX_GUI_EXAMPLES_WINDOW_LAYOUT_H

#include <common/Picture.h>

// Where the window example puts its objects and how it paints them; the test
// that drives the window reads its pixels from the same numbers.
namespace window {

using examples::Colour;

// Edges in window coordinates, y growing downwards.
struct Box {
    float Left, Top, Right, Bottom;
};

constexpr int Width = 640;
constexpr int Height = 480;
constexpr Colour Background{24, 26, 32};

// Top-level panels. Larger planes are drawn first: the back panel (3), the
// sidebar (2), the main panel (1) over the sidebar where they meet, then the
// dialog and the panel that the toggle button shows and hides (0).
constexpr Box BackArea{260, 220, 640, 480};
constexpr Box SidebarArea{0, 0, 200, 480};
constexpr Box MainArea{180, 30, 620, 260};
constexpr Box InfoArea{360, 290, 620, 460};
constexpr Box DialogArea{120, 300, 340, 440};
constexpr Colour BackColour{92, 53, 102};
constexpr Colour SidebarColour{46, 52, 64};
constexpr Colour MainColour{52, 101, 164};
constexpr Colour InfoColour{78, 154, 6};
constexpr Colour DialogColour{211, 215, 207};

// Children of the main panel: its title strip, a badge that sticks out of it
// (a child is clipped to its own rectangle only), and the track of the bar.
constexpr Box TitleArea{180, 30, 620, 60};
constexpr Box BadgeArea{585, 12, 632, 48};
constexpr Box TrackArea{210, 120, 590, 200};
constexpr Colour TitleColour{32, 74, 135};
constexpr Colour BadgeColour{245, 121, 0};
constexpr Colour TrackColour{23, 44, 77};
constexpr Colour BarColour{138, 226, 52};

// The buttons: two in the sidebar, the close button in the dialog. Toggle
// has the larger plane, so it comes first in a pass and in the Tab order.
constexpr Box ToggleArea{30, 60, 170, 110};
constexpr Box TimerArea{30, 130, 170, 180};
constexpr Box CloseArea{296, 308, 332, 344};

struct ButtonColours {
    Colour Normal, Hovered, Down, Focus, Glyph;
};
constexpr ButtonColours ButtonPalette{{85, 87, 83}, {136, 138, 133}, {206, 92, 0}, {252, 233, 79}, {238, 238, 236}};
// The focused button's frame, inside its rectangle.
constexpr float FocusFrame = 4;

// The timer's period, and where the bar is after a number of ticks: it moves
// one step a tick across the track and starts again at the left.
constexpr float TickSeconds = 0.2f;
constexpr float BarMargin = 10;
constexpr float BarWidth = 40;
constexpr float BarStep = 32;
constexpr unsigned BarPositions = 11;

constexpr Box BarArea(unsigned ticks)
{
    const float left = TrackArea.Left + BarMargin + BarStep * static_cast<float>(ticks % BarPositions);
    return {left, TrackArea.Top + BarMargin, left + BarWidth, TrackArea.Bottom - BarMargin};
}

static_assert(BarArea(BarPositions - 1).Right <= TrackArea.Right - BarMargin, "the bar stays on its track");

}  // namespace window

#endif
