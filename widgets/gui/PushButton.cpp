#include <gui/PushButton.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace mox::GUI {

namespace {

constexpr float LeastWidthInLines = 5;

}  // namespace

PushButton::PushButton(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string text)
    : CaptionedButton(app, area, plane, std::move(text))
{
}

PushButton::PushButton(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string text)
    : CaptionedButton(area, plane, parent, std::move(text))
{
}

PushButton::PushButton(mox::GUI::Application& app, std::string text)
    : PushButton(app, Implementation::Unplaced(), 0, std::move(text))
{
}

PushButton::PushButton(GraphicObject& parent, std::string text)
    : PushButton(Implementation::Unplaced(), 0, parent, std::move(text))
{
}

SizeHint PushButton::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const Size text = Title.TextSize(theme);
    const float height = std::ceil(text.Height + 2 * theme.Padding);
    const float least = std::ceil(text.Width + 2 * theme.Padding);
    const float width =
        std::max(std::ceil(text.Width + 4 * theme.Padding), std::round(LeastWidthInLines * theme.Font.LineHeight()));
    return {{least, height}, {width, height}, {std::numeric_limits<float>::infinity(), height}};
}

bool PushButton::IsDefault() const
{
    return Default;
}

void PushButton::SetDefault(bool isDefault)
{
    if (isDefault != Default) {
        Default = isDefault;
        TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Default, isDefault));
    }
}

void PushButton::Describe(AccessibleDescription& about) const
{
    CaptionedButton::Describe(about);
    about.States.Set(AccessibleState::Default, Default);
}

void PushButton::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, IsHovered(), IsDown());
    const Rectangle& area = Area();
    Painter::FillRectangle(area, Look::Face(theme, state));
    Painter::DrawFrame(area, theme.FrameWidth, Look::Edge(theme, state));
    Look::DrawFocus(theme, state, area);
    DrawCaption(Alignment::Center, Look::Ink(theme, state));
}

Rectangle PushButton::CaptionBox() const
{
    // One padding on each side matches the least width in Hint, so the caption still fits a button
    // shrunk to that.
    return Painter::Inset(Area(), Theme::Of(App()).Padding);
}

}  // namespace mox::GUI
