#ifndef MOX_GUI_LOOK_H
#define MOX_GUI_LOOK_H

#include <gui/Colour.h>
#include <gui/Export.h>
#include <gui/SizeHint.h>
#include <gui/TextLayout.h>
#include <gui/Utilities.h>

namespace mox::GUI {

class GraphicObject;
struct Theme;

// What the widgets share of their looks, from the theme: the states of a
// face that can be pressed, the text colours, the focus frame.
namespace Look {

// The state a widget is drawn in.
struct State {
    bool Enabled;
    bool Hovered;
    bool Down;
    bool Focused;
};

// The widget's state as the application sees it; pass hovered and down,
// which only the widget knows.
MOX_GUI_API State StateOf(const GraphicObject& widget, bool hovered, bool down);

// The face of something that is pressed: a push button, a slider's handle.
// Hovered and down faces lean towards the highlight; a disabled face is
// the window's colour.
MOX_GUI_API Colour Face(const Theme& theme, const State& state);
// Text and marks: the theme's text, or its disabled text.
MOX_GUI_API Colour Ink(const Theme& theme, const State& state);
// The inside of a check box, a radio button or a field: the base colour,
// leaning towards the highlight while held, the window's when disabled.
MOX_GUI_API Colour Field(const Theme& theme, const State& state);
// The edge of a face, a box or a track: the highlight while hovered.
MOX_GUI_API Colour Edge(const Theme& theme, const State& state);
// The focus frame, twice the frame width, inside area when the state has the
// focus.
MOX_GUI_API void DrawFocus(const Theme& theme, const State& state, const Rectangle& area);

// How wide the text widgets draw a caret: the frame's width, a pixel at least.
MOX_GUI_API float CaretWidth(const Theme& theme);
// A caret of a layout whose top left is at (left, top), in the text's colour:
// the strong one full height and, where directions meet and it stands
// apart, the weak one in the upper half.
MOX_GUI_API void DrawCaret(const Theme& theme, const TextLayout::SplitCaret& carets, float left, float top);

// Which way an arrow points.
enum class Pointing { Up, Down, Left, Right };
// A small solid triangle centred in box, as a combo box, a menu's submenu
// items, spin boxes and tab bars show: a third of the box's smaller side
// from its centre.
MOX_GUI_API void DrawArrow(const Rectangle& box, Pointing pointing, Colour colour);
// A button with an arrow on its face, as spin boxes and tab bars have them:
// the arrow in the ink of the state when active, in the disabled text
// colour when pressing it would do nothing.
MOX_GUI_API void DrawArrowButton(const Theme& theme, const State& state, const Rectangle& area, Pointing towards,
                                 bool active);

// Where a check box or a radio button draws its indicator, a line of text
// square at the left of its area, centred across it; and its caption, to
// the right of it past the padding.
MOX_GUI_API Rectangle IndicatorArea(const Theme& theme, const Rectangle& area);
MOX_GUI_API Rectangle IndicatorCaptionBox(const Theme& theme, const Rectangle& area);
// The hint of an indicator with its caption: the padding around both.
MOX_GUI_API SizeHint IndicatorHint(const Theme& theme, Size caption);

}  // namespace Look

}  // namespace mox::GUI

#endif
