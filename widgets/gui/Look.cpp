#include <gui/Look.h>

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

namespace mox::GUI::Look {

namespace {

// How far a hovered and a held face lean towards the highlight.
constexpr float HoverTint = 0.15f;
constexpr float DownTint = 0.4f;

}  // namespace

State StateOf(const GraphicObject& widget, bool hovered, bool down)
{
    const bool enabled = true;
    return {enabled, enabled && hovered, enabled && down, widget.App().Focus() == &widget};
}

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

}  // namespace mox::GUI::Look
