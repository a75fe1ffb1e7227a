/*
 * Turns a widget's state and the theme into colours, and draws or measures the small parts widgets
 * have in common. A widget gets its State from StateOf and passes it to the colour functions and
 * to DrawFocus. The three indicator functions share one size and one padding, so a hint and the
 * boxes laid out from it agree.
 */
#include <gui/Look.h>

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mox::GUI::Look {

namespace {

// How far a hovered and a held face lean towards the highlight.
constexpr float HoverTint = 0.15f;
constexpr float DownTint = 0.4f;

// An indicator is as tall as a line of text, less a little for its frame
// to stay inside the line.
float IndicatorSize(const Theme& theme)
{
    return std::round(theme.Font.LineHeight() * 0.85f);
}

}  // namespace

// Hover and press are dropped for a disabled widget, but focus is reported either way.
State StateOf(const GraphicObject& widget, bool hovered, bool down)
{
    const bool enabled = widget.IsEnabled();
    return {enabled, enabled && hovered, enabled && down, widget.App().Focus() == &widget};
}

// The order decides: disabled wins over held, and held over hovered.
Colour Face(const Theme& theme, const State& state)
{
    if (!state.Enabled) {
        return theme.Window;
    }
    if (state.Down) {
        return Mix(theme.Button, theme.Highlight, DownTint);
    }
    return state.Hovered ? Mix(theme.Button, theme.Highlight, HoverTint) : theme.Button;
}

Colour Ink(const Theme& theme, const State& state)
{
    return state.Enabled ? theme.Text : theme.DisabledText;
}

Colour Field(const Theme& theme, const State& state)
{
    if (!state.Enabled) {
        return theme.Window;
    }
    // Leans half as far as a held face, 0.2 instead of 0.4; hovering alone changes nothing here.
    return state.Down ? Mix(theme.Base, theme.Highlight, DownTint / 2) : theme.Base;
}

// Enabled is not looked at: StateOf has cleared both flags of a disabled widget, and a State built
// by hand must do the same.
Colour Edge(const Theme& theme, const State& state)
{
    return state.Hovered || state.Down ? theme.Highlight : theme.Frame;
}

void DrawFocus(const Theme& theme, const State& state, const Rectangle& area)
{
    if (state.Focused) {
        Painter::DrawFrame(area, 2 * theme.FrameWidth, theme.FocusFrame);
    }
}

float CaretWidth(const Theme& theme)
{
    return std::max(1.0f, std::round(theme.FrameWidth));
}

void DrawCaret(const Theme& theme, const TextLayout::SplitCaret& carets, float left, float top)
{
    const float width = CaretWidth(theme);
    // Both positions are rounded before they are compared, so carets that fall on the same pixel
    // are drawn once.
    const float strong = std::round(left + carets.Strong.X);
    const float weak = std::round(left + carets.Weak.X);
    const TextLayout::Caret& caret = carets.Strong;
    Painter::FillRectangle(Rectangle(strong, top + caret.Top, strong + width, top + caret.Bottom), theme.Text);
    if (weak != strong) {
        const float middle = std::round((caret.Top + caret.Bottom) / 2);
        Painter::FillRectangle(Rectangle(weak, top + caret.Top, weak + width, top + middle), theme.Text);
    }
}

void DrawArrow(const Rectangle& box, Pointing pointing, Colour colour)
{
    // For a box of 30 by 18, reach is 6 and half is 3: an arrow pointing up is 12 wide and 6 high
    // around the centre.
    const float reach = std::round(std::min(box.Right - box.Left, box.Bottom - box.Top) / 3);
    const float x = std::round((box.Left + box.Right) / 2);
    const float y = std::round((box.Top + box.Bottom) / 2);
    const float half = std::round(reach / 2);
    switch (pointing) {
    case Pointing::Up:
        Painter::FillPolygon({{x - reach, y + half}, {x, y - half}, {x + reach, y + half}}, colour);
        break;
    case Pointing::Down:
        Painter::FillPolygon({{x - reach, y - half}, {x + reach, y - half}, {x, y + half}}, colour);
        break;
    case Pointing::Left:
        Painter::FillPolygon({{x + half, y - reach}, {x + half, y + reach}, {x - half, y}}, colour);
        break;
    case Pointing::Right:
        Painter::FillPolygon({{x - half, y - reach}, {x + half, y}, {x - half, y + reach}}, colour);
        break;
    }
}

void DrawArrowButton(const Theme& theme, const State& state, const Rectangle& area, Pointing towards, bool active)
{
    Painter::FillRectangle(area, Face(theme, state));
    Painter::DrawFrame(area, theme.FrameWidth, Edge(theme, state));
    DrawArrow(area, towards, active ? Ink(theme, state) : theme.DisabledText);
}

Rectangle IndicatorArea(const Theme& theme, const Rectangle& area)
{
    const float size = IndicatorSize(theme);
    const float left = area.Left + theme.Padding;
    const float top = std::round((area.Top + area.Bottom - size) / 2);
    return {left, top, left + size, top + size};
}

Rectangle IndicatorCaptionBox(const Theme& theme, const Rectangle& area)
{
    // In an area too narrow for a caption the box shrinks to zero width instead of turning inside
    // out.
    const float left = area.Left + 2 * theme.Padding + IndicatorSize(theme);
    return {left, area.Top, std::max(left, area.Right - theme.Padding), area.Bottom};
}

// With a padding of 4, an indicator of 17 and a caption of 50 by 20, the preferred size is 79 by
// 24 and the minimum width 25, which drops the caption. IndicatorCaptionBox then runs from 25 to
// 75, just the caption's 50.
SizeHint IndicatorHint(const Theme& theme, Size caption)
{
    const float size = IndicatorSize(theme);
    const float height = std::ceil(std::max(size, caption.Height) + theme.Padding);
    const float width = std::ceil(3 * theme.Padding + size + caption.Width);
    return {{2 * theme.Padding + size, height}, {width, height}, {std::numeric_limits<float>::infinity(), height}};
}

}  // namespace mox::GUI::Look
