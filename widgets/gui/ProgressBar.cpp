#include <gui/ProgressBar.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace mox::GUI {

namespace {

constexpr float PreferredLines = 10;
// The busy block: a quarter of the bar, sweeping across and back in two
// seconds, redrawn at 25 frames a second.
constexpr float BusyShare = 0.25f;
constexpr clock_t BusySweep = 2000;
constexpr std::chrono::milliseconds PulsePeriod{40};

// Where a sweep to and fro is at the time, from 0 (left) to 1 (right).
float SweepAt(clock_t now)
{
    const clock_t phase = ((now % BusySweep) + BusySweep) % BusySweep;
    const float half = static_cast<float>(BusySweep) / 2;
    const float along = static_cast<float>(phase) / half;
    return along <= 1 ? along : 2 - along;
}

}  // namespace

ProgressBar::ProgressBar(mox::GUI::Application& app, const Rectangle& area, unsigned plane)
    : GraphicObject(app, area, plane),
      Shown(Text()),
      Pulsing(app)
{
    Theme::EnsureSet(App());
}

ProgressBar::ProgressBar(const Rectangle& area, unsigned plane, GraphicObject& parent)
    : GraphicObject(area, plane, parent),
      Shown(Text()),
      Pulsing(App())
{
    Theme::EnsureSet(App());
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
    TellAccessibility(AccessibleEvent::ValueChanged());
    Emit(ValueChanged);
}

void ProgressBar::SetRange(int minimum, int maximum)
{
    Lowest = minimum;
    Highest = std::max(minimum, maximum);
    // The share can change while the value does not, and SetValue then returns early: 50 goes from
    // 50% to 25% when 0..100 becomes 0..200, with no ValueChanged. A value now out of range gives
    // a wrong text only until SetValue clamps it below.
    Shown.SetText(Text());
    RequestRedraw();
    SetValue(CurrentValue);
}

int ProgressBar::Percent() const
{
    if (Highest == Lowest) {
        return 0;
    }
    // Clamped as the value is: SetRange tells the text before it clamps
    // the value, which may then lie far outside the range.
    const double share = (static_cast<double>(CurrentValue) - Lowest) / (static_cast<double>(Highest) - Lowest);
    return static_cast<int>(std::floor(std::clamp(share, 0.0, 1.0) * 100 + 0.5));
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

void ProgressBar::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::ProgressBar;
    about.States.Set(AccessibleState::ReadOnly).Set(AccessibleState::Indeterminate, IsBusy());
}

AccessibleValue::Range ProgressBar::AccessibleRange() const
{
    return {static_cast<double>(CurrentValue), static_cast<double>(Lowest), static_cast<double>(Highest), 0};
}

bool ProgressBar::SetAccessibleValue(double /*value*/)
{
    return false;
}

bool ProgressBar::IsBusy() const
{
    return Highest == Lowest;
}

Rectangle ProgressBar::BusyBlock() const
{
    const Rectangle inside = Painter::Inset(Area(), Theme::Of(App()).FrameWidth);
    const float width = std::round((inside.Right - inside.Left) * BusyShare);
    const float left = inside.Left + std::round(SweepAt(App().Now()) * (inside.Right - inside.Left - width));
    return {left, inside.Top, left + width, inside.Bottom};
}

SizeHint ProgressBar::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float line = theme.Font.LineHeight();
    const float height = std::ceil(line + theme.Padding);
    // Measured on the longest text the bar can show, so the hint does not move with the value.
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
    if (IsBusy()) {
        Painter::FillRectangle(BusyBlock(), state.Enabled ? theme.Highlight : theme.DisabledText);
        KeepPulsing();
        return;
    }
    DrawShare(theme, state, Painter::Inset(area, theme.FrameWidth));
}

void ProgressBar::DrawShare(const Theme& theme, const Look::State& state, const Rectangle& inside)
{
    const float filled = (inside.Right - inside.Left) * static_cast<float>(Percent()) / 100;
    Painter::FillRectangle({inside.Left, inside.Top, inside.Left + filled, inside.Bottom},
                           state.Enabled ? theme.Highlight : theme.DisabledText);
    if (!ShowsText) {
        return;
    }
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

void ProgressBar::KeepPulsing()
{
    DrawnSincePulse = true;
    if (!Pulsing.IsActive()) {
        Pulsing.Start(PulsePeriod, [this] { Pulse(); });
    }
}

// A tick after which no pass drew the bar ends the pulse: the bar is out of
// sight or no longer busy, and the next pass that draws it starts it again.
void ProgressBar::Pulse()
{
    if (!DrawnSincePulse || !IsBusy()) {
        Pulsing.Stop();
        return;
    }
    DrawnSincePulse = false;
    RequestRedraw();
}

}  // namespace mox::GUI
