#ifndef MOX_GUI_EXAMPLES_WINDOW_DESIGN_H
#define MOX_GUI_EXAMPLES_WINDOW_DESIGN_H

#include <common/Picture.h>

// How the window example lays out its objects and paints them. The scene
// builds its layouts from these numbers, and the test that drives the window
// computes from them where each object must be at a window size.
namespace window {

using examples::Colour;

// Edges in window coordinates, y growing downwards.
struct Box {
    float Left, Top, Right, Bottom;
};

constexpr int Width = 640;
constexpr int Height = 480;
constexpr Colour Background{24, 26, 32};

// The window is a row: the sidebar, as wide as its buttons ask, and the
// content, which takes the rest over the back panel. The sidebar is a column
// of three buttons of a fixed height, toggle, timer and reset from the top;
// the content a column of the main panel and the info panel, which share
// its height beyond what the main panel asks for (the main panel takes all
// of it while the info panel is hidden). The main panel holds its title strip and
// the track of the timer's bar. The dialog is not laid out: it stands at
// the bottom left, over the sidebar and the info panel.
constexpr float SidebarWidth = 200;
constexpr float Margin = 20;
constexpr float Spacing = 20;
constexpr float ButtonHeight = 50;
constexpr float TitleHeight = 30;
constexpr float ButtonWidth = SidebarWidth - 2 * Margin;
constexpr unsigned ButtonCount = 3;
// A button's glyph stands on its left, its caption right of it; a button
// without a caption (the dialog's close button) has its glyph in its middle.
constexpr float CaptionIndent = 56;
constexpr float CaptionEnd = 8;
constexpr float CaptionHeight = 30;
constexpr float TextPixels = 16;
// What the main panel asks for, its title strip and the track's margins,
// and the info panel, its caption, its facts and margins: the content's
// height beyond them is shared equally. The info panel's caption wraps,
// and is as tall as its lines at the panel's width (the test measures
// them: InfoCaptionHeight in Widgets.h).
constexpr float MainMinimum = TitleHeight + 2 * Margin;
constexpr float InfoMinimum(float caption)
{
    return caption + 2 * CaptionHeight + 2 * Margin;
}
// The info panel's grid of facts below its caption: a name and a value on
// each row, the names in a column of a fixed width.
constexpr unsigned FactCount = 2;  // the timer's ticks, the window's size
constexpr float FactNameWidth = 100;
constexpr float FactSpacing = 10;

constexpr Box SidebarArea(float height)
{
    return {0, 0, SidebarWidth, height};
}

constexpr Box ButtonArea(unsigned index)
{
    const float top = Margin + (ButtonHeight + Spacing) * static_cast<float>(index);
    return {Margin, top, SidebarWidth - Margin, top + ButtonHeight};
}

constexpr Box BackArea(float width, float height)
{
    return {SidebarWidth, 0, width, height};
}

constexpr Box MainArea(float width, float height, bool infoShown, float caption)
{
    const float shared = height - 2 * Margin - Spacing - MainMinimum - InfoMinimum(caption);
    const float bottom = infoShown ? Margin + MainMinimum + shared / 2 : height - Margin;
    return {SidebarWidth + Margin, Margin, width - Margin, bottom};
}

constexpr Box InfoArea(float width, float height, float caption)
{
    const Box main = MainArea(width, height, true, caption);
    return {main.Left, main.Bottom + Spacing, main.Right, height - Margin};
}

// The width the info panel's caption gets in a window that wide.
constexpr float InfoCaptionWidth(float width)
{
    return width - SidebarWidth - 4 * Margin;
}

constexpr Box TitleArea(const Box& main)
{
    return {main.Left, main.Top, main.Right, main.Top + TitleHeight};
}

// The captions: the buttons', the title strip's, the info panel's at its
// top and the dialog's.
constexpr Box ButtonCaptionArea(const Box& button)
{
    return {button.Left + CaptionIndent, button.Top, button.Right - CaptionEnd, button.Bottom};
}

constexpr Box TitleCaptionArea(const Box& title)
{
    return {title.Left + Margin / 2, title.Top, title.Right - Margin / 2, title.Bottom};
}

constexpr Box InfoCaptionArea(const Box& info, float caption)
{
    return {info.Left + Margin, info.Top + Margin, info.Right - Margin, info.Top + Margin + caption};
}

constexpr Box FactArea(const Box& info, unsigned row, bool value, float caption)
{
    const float top = info.Top + Margin + caption + CaptionHeight * static_cast<float>(row);
    const float left = info.Left + Margin + (value ? FactNameWidth + FactSpacing : 0);
    return {left, top, value ? info.Right - Margin : left + FactNameWidth, top + CaptionHeight};
}

constexpr Box TrackArea(const Box& main)
{
    return {main.Left + Margin, main.Top + TitleHeight + Margin, main.Right - Margin, main.Bottom - Margin};
}

// Where a button's glyph, 24 units wide and high, has its middle.
enum class GlyphPlace { LeftOfCaption, Middle };
constexpr float GlyphCentreX(const Box& button, GlyphPlace place)
{
    return place == GlyphPlace::LeftOfCaption ? button.Left + CaptionIndent / 2 : (button.Left + button.Right) / 2;
}

constexpr Box DialogArea{120, 300, 340, 440};
constexpr Box CloseArea{296, 308, 332, 344};
constexpr Box DialogCaptionArea{130, 308, 286, 344};

// What each caption says.
constexpr const char* ButtonCaptions[] = {"Info", "Timer", "Reset"};
constexpr const char* TitleCaption = "Timer bar";
constexpr const char* InfoCaption = "Info: the first button hides this panel, and Space on that button shows it again";
constexpr const char* FactNames[] = {"Ticks", "Window"};
constexpr const char* DialogCaption = "Dialog";

constexpr Colour BackColour{92, 53, 102};
constexpr Colour SidebarColour{46, 52, 64};
constexpr Colour MainColour{52, 101, 164};
constexpr Colour InfoColour{78, 154, 6};
constexpr Colour DialogColour{211, 215, 207};
constexpr Colour TitleColour{32, 74, 135};
constexpr Colour TrackColour{23, 44, 77};
constexpr Colour BarColour{138, 226, 52};

constexpr Colour CaptionColour{255, 255, 255};
constexpr Colour DialogCaptionColour{46, 52, 64};

struct ButtonColours {
    Colour Normal, Hovered, Down, Focus, Glyph;
};
constexpr ButtonColours ButtonPalette{{85, 87, 83}, {136, 138, 133}, {206, 92, 0}, {252, 233, 79}, {238, 238, 236}};
// The focused button's frame, inside its rectangle.
constexpr float FocusFrame = 4;

// The timer's period, and where the bar is on a track after a number of
// ticks: it moves one step a tick and starts again at the left.
constexpr float TickSeconds = 0.2f;
constexpr float BarMargin = 10;
constexpr float BarWidth = 40;
constexpr float BarStep = 32;
constexpr unsigned BarPositions = 9;

constexpr Box BarArea(const Box& track, unsigned ticks)
{
    const float left = track.Left + BarMargin + BarStep * static_cast<float>(ticks % BarPositions);
    return {left, track.Top + BarMargin, left + BarWidth, track.Bottom - BarMargin};
}

// Across, whatever the caption's height.
static_assert(BarArea(TrackArea(MainArea(Width, Height, true, CaptionHeight)), BarPositions - 1).Right <=
                  TrackArea(MainArea(Width, Height, true, CaptionHeight)).Right - BarMargin,
              "the bar stays on its track");

}  // namespace window

#endif
