/*
 * Adds a ticked state to a captioned button and draws it as a framed box with a two-stroke tick.
 * Clicks reach HandleClick, which goes through SetChecked like a caller's own change, so the
 * redraw, the accessibility event and the Toggled signal come from one place. Hint, Draw and
 * CaptionBox take their geometry from the same Look helpers, which keeps the size asked for in
 * step with what is drawn.
 */
#include <gui/CheckBox.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <utility>

namespace mox::GUI {

namespace {

// The tick inside a box of side 1, from the short stroke's start, through
// its corner, to the long stroke's end.
constexpr Point TickStart{0.22f, 0.52f};
constexpr Point TickCorner{0.42f, 0.72f};
constexpr Point TickEnd{0.78f, 0.30f};
constexpr float TickWidth = 0.14f;

// Maps a point of the unit box to the real one: in a box from 10 to 20 across, TickCorner's X of
// 0.42 lands at 14.2.
Point InBox(const Rectangle& box, Point unit)
{
    return {box.Left + unit.X * (box.Right - box.Left), box.Top + unit.Y * (box.Bottom - box.Top)};
}

}  // namespace

CheckBox::CheckBox(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string text)
    : CaptionedButton(app, area, plane, std::move(text))
{
}

CheckBox::CheckBox(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string text)
    : CaptionedButton(area, plane, parent, std::move(text))
{
}

CheckBox::CheckBox(mox::GUI::Application& app, std::string text)
    : CheckBox(app, Implementation::Unplaced(), 0, std::move(text))
{
}

CheckBox::CheckBox(GraphicObject& parent, std::string text)
    : CheckBox(Implementation::Unplaced(), 0, parent, std::move(text))
{
}

bool CheckBox::IsChecked() const
{
    return Checked;
}

void CheckBox::SetChecked(bool checked)
{
    // Setting the present state again stops here, so a callback that calls SetChecked with the
    // value it has just read does not start another round of signals.
    if (checked == Checked) {
        return;
    }
    Checked = checked;
    RequestRedraw();
    TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Checked, checked));
    // The signal comes last because a callback may destroy the check box; Checked is already
    // stored, so callbacks read the new state.
    Emit(Toggled);
}

void CheckBox::Describe(AccessibleDescription& about) const
{
    DescribeCheckable(about, AccessibleRole::CheckBox, Checked);
}

std::string_view CheckBox::AccessibleActionName(std::size_t index) const
{
    return ToggleActionName(index);
}

bool CheckBox::EmitsSignal(std::string_view name) const
{
    return name == Toggled || Implementation::CaptionedButton::EmitsSignal(name);
}

SizeHint CheckBox::Hint() const
{
    const Theme& theme = Theme::Of(App());
    return Look::IndicatorHint(theme, Title.TextSize(theme));
}

void CheckBox::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, IsHovered(), IsDown());
    const Rectangle& area = Area();
    const Rectangle box = Look::IndicatorArea(theme, area);
    Painter::FillRectangle(box, Look::Field(theme, state));
    Painter::DrawFrame(box, theme.FrameWidth, Look::Edge(theme, state));
    if (Checked) {
        // The fill stays inside the frame just drawn, so the edge remains visible around a ticked
        // box.
        const Rectangle mark = Painter::Inset(box, theme.FrameWidth);
        Painter::FillRectangle(mark, state.Enabled ? theme.Highlight : theme.DisabledText);
        const float width = TickWidth * (mark.Right - mark.Left);
        Painter::DrawLine(InBox(mark, TickStart), InBox(mark, TickCorner), width, theme.HighlightedText);
        Painter::DrawLine(InBox(mark, TickCorner), InBox(mark, TickEnd), width, theme.HighlightedText);
    }
    Look::DrawFocus(theme, state, area);
    DrawCaption(Alignment::Left, Look::Ink(theme, state));
}

Rectangle CheckBox::CaptionBox() const
{
    return Look::IndicatorCaptionBox(Theme::Of(App()), Area());
}

void CheckBox::HandleClick()
{
    SetChecked(!Checked);
}

bool CheckBox::HandleKeyPress(const KeyEvent& event)
{
    // Enter is reported as unhandled before Button sees it; other keys get the Button's usual
    // handling.
    if (event.Key == Keys::Enter || event.Key == Keys::KeypadEnter) {
        return false;
    }
    return Button::HandleKeyPress(event);
}

}  // namespace mox::GUI
