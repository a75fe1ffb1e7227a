#include <gui/ProgressBar.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mox::GUI {

namespace {

constexpr float PreferredLines = 10;

}  // namespace

ProgressBar::ProgressBar(mox::GUI::Application& app, const Rectangle& area, unsigned plane)
    : GraphicObject(app, area, plane),
      Shown(Text())
{
}

ProgressBar::ProgressBar(const Rectangle& area, unsigned plane, GraphicObject& parent)
    : GraphicObject(area, plane, parent),
      Shown(Text())
{
}

ProgressBar::ProgressBar(mox::GUI::Application& app) : ProgressBar(app, Implementation::Unplaced(), 0)
{
}

ProgressBar::ProgressBar(GraphicObject& parent) : ProgressBar(Implementation::Unplaced(), 0, parent)
{
}

int ProgressBar::Value() const
{
    return CurrentValue;
}

int ProgressBar::Minimum() const
{
    return Lowest;
}

int ProgressBar::Maximum() const
{
    return Highest;
}

void ProgressBar::SetValue(int value)
{
    const int clamped = std::clamp(value, Lowest, Highest);
    if (clamped == CurrentValue) {
        return;
    }
    CurrentValue = clamped;
    Shown.SetText(Text());
    RequestRedraw();
    Emit(ValueChanged);
}

void ProgressBar::SetRange(int minimum, int maximum)
{
    Lowest = minimum;
    Highest = std::max(minimum, maximum);
    Shown.SetText(Text());
    RequestRedraw();
    SetValue(CurrentValue);
}

int ProgressBar::Percent() const
{
    if (Highest == Lowest) {
        return 0;
    }
    const double share = (static_cast<double>(CurrentValue) - Lowest) / (static_cast<double>(Highest) - Lowest);
    return static_cast<int>(std::floor(share * 100 + 0.5));
}

std::string ProgressBar::Text() const
{
    return std::to_string(Percent()) + "%";
}

bool ProgressBar::IsTextVisible() const
{
    return ShowsText;
}

void ProgressBar::SetTextVisible(bool visible)
{
    if (visible != ShowsText) {
        ShowsText = visible;
        RequestRedraw();
    }
}

bool ProgressBar::EmitsSignal(std::string_view name) const
{
    return name == ValueChanged || GraphicObject::EmitsSignal(name);
}

SizeHint ProgressBar::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float line = theme.Font.LineHeight();
    const float height = std::ceil(line + theme.Padding);
    const float least = std::ceil(Implementation::Caption("100%").TextSize(theme).Width + 2 * theme.Padding);
    const float width = std::max(least, std::round(PreferredLines * line));
    return {{least, height}, {width, height}, {std::numeric_limits<float>::infinity(), height}};
}

void ProgressBar::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, false, false);
    const Rectangle& area = Area();
    Painter::FillRectangle(area, Look::Field(theme, state));
    Painter::DrawFrame(area, theme.FrameWidth, theme.Frame);
    const Rectangle inside = Painter::Inset(area, theme.FrameWidth);
    const float filled = (inside.Right - inside.Left) * static_cast<float>(Percent()) / 100;
    Painter::FillRectangle({inside.Left, inside.Top, inside.Left + filled, inside.Bottom},
                           state.Enabled ? theme.Highlight : theme.DisabledText);
    if (ShowsText) {
        // Over the filled part the text takes the colour that reads on it.
        const float split = inside.Left + filled;
        {
            const Painter::ColumnClip onFill(inside.Left, split);
            Shown.Draw(App(), theme, inside, Alignment::Center,
                       state.Enabled ? theme.HighlightedText : Look::Field(theme, state));
        }
        const Painter::ColumnClip onRest(split, inside.Right);
        Shown.Draw(App(), theme, inside, Alignment::Center, Look::Ink(theme, state));
    }
}

}  // namespace mox::GUI
