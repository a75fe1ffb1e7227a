#ifndef MOX_GUI_THEME_H
#define MOX_GUI_THEME_H

#include <gui/Colour.h>
#include <gui/Export.h>
#include <gui/Font.h>

#include <array>

namespace mox::GUI {

class Application;

// Every colour and measure the widgets draw with, as nanogui's theme and
// Qt's palette hold them: no widget names a colour of its own. A program
// picks one for all its widgets with Application::SetTheme, and they redraw.
struct MOX_GUI_API Theme {
    Colour Window;  // behind the widgets
    Colour Base;  // inside text fields, boxes, tracks and lists
    Colour Text;  // on Window, Base and Button
    Colour Button;  // a push button's face
    Colour Highlight;  // selections, checked marks, a slider's filled part
    Colour HighlightedText;  // on Highlight
    Colour DisabledText;  // the text and marks of a disabled widget
    Colour FocusFrame;  // around the widget with the keyboard focus
    Colour Frame;  // the edges of fields, boxes, tracks and buttons
    Colour Shade;  // translucent, over the window behind a modal dialog
    float Padding;  // between a widget's edge and its contents, in pixels
    float FrameWidth;  // of Frame and FocusFrame, in pixels
    mox::GUI::Font Font;  // of captions and text
    // The lines of a plot's series, one after the other: each at least 3.5
    // to 1 in contrast against Base and Window, as WCAG asks of graphics.
    std::array<Colour, 6> Series{
        {{31, 119, 180}, {204, 85, 0}, {40, 130, 40}, {200, 40, 40}, {130, 80, 170}, {140, 86, 60}}};
    // A text field's placeholder, on Base: paler than Text, yet 4.5 to 1.
    Colour PlaceholderText{100, 100, 100};

    // Dark text on light greys, and light text on dark greys; both in DejaVu
    // Sans at 14 pixels. Every pair of colours their widgets draw meets WCAG
    // 2.1 AA: 4.5 to 1 for text, 3 to 1 for frames, focus frames and marks
    // (but for a disabled widget's, which recede).
    static Theme Light();
    static Theme Dark();

    // The theme that app's widgets draw from: the last one given to
    // app.SetTheme, or Light() before the first.
    static const Theme& Of(const Application& app);
    // Keeps Light() in app unless it has a theme already
    // (Application::SetDefaultTheme), so that the host knows the theme in use
    // and clears its window to it (Application::WindowColour). Every
    // widget's constructor calls it.
    static void EnsureSet(Application& app);
};

}  // namespace mox::GUI

#endif
