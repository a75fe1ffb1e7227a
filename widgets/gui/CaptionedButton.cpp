/*
 * Holds the caption that a button carries and passes its changes on to drawing, layout and
 * accessibility. Both constructors see to it that the application has a theme, which CaptionLayout
 * and DrawCaption then look up at each call. These two also ask the derived class for CaptionBox()
 * each time, so the caption follows the button's current area.
 */
#include <gui/CaptionedButton.h>

#include <gui/Theme.h>

#include <utility>

namespace mox::GUI::Implementation {

CaptionedButton::CaptionedButton(mox::GUI::Application& app, const mox::GUI::Rectangle& area, unsigned plane,
                                 std::string text)
    : Button(app, area, plane),
      Title(std::move(text))
{
    Theme::EnsureSet(app);
}

CaptionedButton::CaptionedButton(const mox::GUI::Rectangle& area, unsigned plane, GraphicObject& parent,
                                 std::string text)
    : Button(area, plane, parent),
      Title(std::move(text))
{
    Theme::EnsureSet(App());
}

const std::string& CaptionedButton::Text() const
{
    return Title.Text();
}

void CaptionedButton::SetText(std::string text)
{
    // A false answer from Title skips the redraw, the layout and the accessibility event together.
    if (Title.SetText(std::move(text))) {
        RequestRedraw();
        RequestLayout();
        TellAccessibility(AccessibleEvent::NameChanged());
    }
}

void CaptionedButton::Describe(AccessibleDescription& about) const
{
    Button::Describe(about);
    about.Name = Text();
}

void CaptionedButton::DescribeCheckable(AccessibleDescription& about, AccessibleRole role, bool checked) const
{
    // The call is qualified so that it is not virtual: CheckBox::Describe calls this method, and a
    // virtual Describe would come straight back here without end.
    CaptionedButton::Describe(about);
    about.Role = role;
    about.States.Set(AccessibleState::Checkable).Set(AccessibleState::Checked, checked);
}

std::string_view CaptionedButton::ToggleActionName(std::size_t index)
{
    return index == 0 ? "toggle" : "";
}

const TextLayout& CaptionedButton::CaptionLayout() const
{
    const mox::GUI::Rectangle box = CaptionBox();
    return Title.Fitted(Theme::Of(App()), box.Right - box.Left);
}

void CaptionedButton::DrawCaption(Alignment horizontal, Colour colour)
{
    Title.Draw(App(), Theme::Of(App()), CaptionBox(), horizontal, colour);
}

}  // namespace mox::GUI::Implementation
