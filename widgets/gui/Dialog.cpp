/*
 * Builds a modal panel on the popup layer and turns each way of closing it into one result. A
 * button's click goes through Press to Done, which leaves its result in Closing and asks the
 * application to close the popup; HandlePopupClosed then moves it to Outcome and emits Finished.
 * Closing stays at Rejected at other times, so a close that bypasses Done reports Rejected. Hint
 * and Arrange both measure the same nested layouts, which FollowTheme gives their margins and
 * spacing.
 */
#include <gui/Dialog.h>

#include <gui/Application.h>
#include <gui/Event.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace mox::GUI {

namespace {

// The least width of a panel, in lines of text, so that a short title and
// one button still make a dialog.
constexpr float LeastWidthInLines = 16;

}  // namespace

Dialog::Dialog(mox::GUI::Application& app, std::string title)
    : GraphicObject(app, PopupLayer{}),
      Frame(Implementation::Unplaced(), 0, *this),
      Heading(Frame, std::move(title))
{
    Heading.SetAlignment(Alignment::Start, Alignment::Center);
    // The stretch goes in before any button, so it takes up the spare width on the left and keeps
    // the buttons at the right.
    Buttons.AddStretch();
    Whole.SetWidget(Frame);
    Whole.Add(Heading);
    Whole.Add(Slot, 1);
    Whole.Add(Buttons);
    FollowTheme();
}

Dialog::~Dialog() = default;

bool Dialog::EmitsSignal(std::string_view name) const
{
    return name == Opened || name == Finished || GraphicObject::EmitsSignal(name);
}

const std::string& Dialog::Title() const
{
    return Heading.Text();
}

void Dialog::SetTitle(std::string title)
{
    Heading.SetText(std::move(title));
    TellAccessibility(AccessibleEvent::NameChanged());
}

void Dialog::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::Dialog;
    about.Name = Title();
    about.States.Set(AccessibleState::Modal);
}

GraphicObject& Dialog::Contents()
{
    return Frame;
}

void Dialog::SetContentLayout(Layout& layout)
{
    Slot.Add(layout, 1);
    RequestLayout();
}

PushButton& Dialog::AddButton(std::string text, int result)
{
    auto button = std::make_unique<PushButton>(Frame, std::move(text));
    PushButton& added = *button;
    Choices.push_back({std::move(button), result});
    Buttons.Add(added);
    // The reference stays good when Choices grows, because the vector moves the owning pointers
    // and not the buttons themselves.
    added.Connect(Button::Clicked, [this, &added] { Press(&added); });
    RequestLayout();
    return added;
}

void Dialog::SetDefaultButton(PushButton* button)
{
    // The old button loses its mark before the new one gets it, so setting the same button again
    // leaves it marked, and null just clears it.
    if (Default != nullptr) {
        Default->SetDefault(false);
    }
    Default = button;
    if (Default != nullptr) {
        Default->SetDefault(true);
    }
}

void Dialog::SetCancelButton(PushButton* button)
{
    Cancel = button;
}

PushButton* Dialog::DefaultButton() const
{
    return Default;
}

PushButton* Dialog::CancelButton() const
{
    return Cancel;
}

PushButton* Dialog::FindButton(int result) const
{
    const auto found =
        std::find_if(Choices.begin(), Choices.end(), [result](const Choice& c) { return c.Result == result; });
    return found != Choices.end() ? found->Button.get() : nullptr;
}

void Dialog::Open()
{
    PopupOptions cover;
    cover.Where = PopupOptions::Placement::Cover;
    cover.Modal = true;
    Closing = Rejected;
    // Opening can run callbacks that destroy or close the dialog. Gone must be asked first, since
    // IsOpen reads the object.
    const Tracker self(*this);
    App().OpenPopup(*this, cover);
    if (self.Gone() || !IsOpen()) {
        return;
    }
    if (Default != nullptr) {
        App().SetFocus(Default);
    }
    Emit(Opened);
}

void Dialog::Done(int result)
{
    // A dialog that is already closed ignores the call, so a second click cannot emit Finished
    // again.
    if (IsOpen()) {
        Closing = result;
        App().ClosePopup(*this);
    }
}

bool Dialog::IsOpen() const
{
    return App().IsPopupOpen(*this);
}

int Dialog::Result() const
{
    return Outcome;
}

SizeHint Dialog::Hint() const
{
    const Theme& theme = Theme::Of(App());
    SizeHint hint = Whole.Hint();
    // Only the width has a floor: with a line height of 17.3 it is 16 * 17.3 = 276.8, rounded up
    // to 277.
    hint.Preferred.Width = std::max(hint.Preferred.Width, std::ceil(LeastWidthInLines * theme.Font.LineHeight()));
    return hint;
}

Rectangle Dialog::PanelArea() const
{
    return Frame.Area();
}

void Dialog::Draw()
{
    Painter::FillRectangle(Area(), Theme::Of(App()).Shade);
}

bool Dialog::HandleKeyPress(const KeyEvent& event)
{
    // A key held down does not click again with each repeat.
    if (event.Repeat) {
        return false;
    }
    switch (event.Key) {
    case Keys::Enter:
    case Keys::KeypadEnter:
        if (Default != nullptr) {
            Default->Click();
            return true;
        }
        return false;
    case Keys::Escape:
        if (PushButton* const button = EscapeButton()) {
            button->Click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Dialog::HandleAreaChange()
{
    Arrange();
}

void Dialog::HandleThemeChange()
{
    FollowTheme();
}

void Dialog::HandlePopupClosed()
{
    // Outcome is set before the signal, so a callback already reads the new Result(). The emit
    // stays last because a callback may destroy the dialog.
    Outcome = std::exchange(Closing, Rejected);
    Emit(Finished, Event<int>(Outcome));
}

void Dialog::Press(PushButton* button)
{
    const auto choice =
        std::find_if(Choices.begin(), Choices.end(), [button](const Choice& c) { return c.Button.get() == button; });
    if (choice != Choices.end()) {
        Done(choice->Result);
    }
}

// The panel gets its preferred width, or the area less a margin, or the
// widest a panel grows, where that is smaller; and the height it needs at
// that width, as far as the area goes. Centred, on whole pixels.
void Dialog::Arrange()
{
    const Theme& theme = Theme::Of(App());
    const Rectangle& area = Area();
    const float margin = 2 * theme.Padding;
    const Size wanted = Hint().Preferred;
    const float widest = std::ceil(MaximumWidthInLines * theme.Font.LineHeight());
    // With an area 800 wide, a padding of 8 and a line height of 20, the limits are 800 for the
    // text and 800 - 32 = 768 for the area, so a wanted 500 stays and left becomes 150. An area
    // narrower than its margins gives 0, not a negative width.
    const float width = std::max(0.0F, std::min({wanted.Width, widest, area.Right - area.Left - 2 * margin}));
    // The height is asked for at the final width, which may be less than the preferred one and so
    // need more lines.
    const float needed = Whole.HasHeightForWidth() ? Whole.HeightForWidth(width) : wanted.Height;
    const float height = std::max(0.0F, std::min(needed, area.Bottom - area.Top - 2 * margin));
    const float left = std::round((area.Left + area.Right - width) / 2);
    const float top = std::round((area.Top + area.Bottom - height) / 2);
    Whole.Apply({left, top, left + width, top + height});
}

void Dialog::FollowTheme()
{
    const float margin = 2 * Theme::Of(App()).Padding;
    Whole.SetMargins(margin, margin, margin, margin);
    Whole.SetSpacing(margin);
    Buttons.SetSpacing(Theme::Of(App()).Padding);
}

PushButton* Dialog::EscapeButton() const
{
    if (Cancel != nullptr) {
        return Cancel;
    }
    // With two or more buttons and no cancel button there is no obvious choice, so Escape clicks
    // none of them.
    return Choices.size() == 1 ? Choices.front().Button.get() : nullptr;
}

void Dialog::Panel::Draw()
{
    const Theme& theme = Theme::Of(App());
    Painter::FillRectangle(Area(), theme.Window);
    Painter::DrawFrame(Area(), theme.FrameWidth, theme.Frame);
}

}  // namespace mox::GUI
