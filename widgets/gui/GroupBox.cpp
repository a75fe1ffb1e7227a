/*
 * Frames a group of widgets under a title that sits on the frame's top edge and, when checkable,
 * doubles as a check box that enables or disables the group. Title text goes to both a plain
 * heading and a check box, and only one of them shows at a time. Every geometry method derives
 * from the object's area, the theme and the header height, and Place hands the results to the
 * check box, the content pane and the layout holder. Toggling runs from the check box through
 * Follow, which updates the contents before emitting.
 */
#include <gui/GroupBox.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace mox::GUI {

// Heading copies the title before Check moves from it, which relies on Heading being declared
// first in the class.
GroupBox::GroupBox(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string title)
    : GraphicObject(app, area, plane),
      Heading(title),
      Check(*this, std::move(title)),
      Content(Implementation::Unplaced(), 0, *this)
{
    Start();
}

GroupBox::GroupBox(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string title)
    : GraphicObject(area, plane, parent),
      Heading(title),
      Check(*this, std::move(title)),
      Content(Implementation::Unplaced(), 0, *this)
{
    Start();
}

GroupBox::GroupBox(mox::GUI::Application& app, std::string title)
    : GroupBox(app, Implementation::Unplaced(), 0, std::move(title))
{
}

GroupBox::GroupBox(GraphicObject& parent, std::string title)
    : GroupBox(Implementation::Unplaced(), 0, parent, std::move(title))
{
}

GroupBox::~GroupBox() = default;

const std::string& GroupBox::Title() const
{
    return Heading.Text();
}

void GroupBox::SetTitle(std::string title)
{
    // Check takes a copy first because the next statement moves the title away.
    Check.SetText(title);
    if (Heading.SetText(std::move(title))) {
        RequestLayout();
        RequestRedraw();
        TellAccessibility(AccessibleEvent::NameChanged());
    }
}

void GroupBox::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::Grouping;
    about.Name = Title();
}

GraphicObject& GroupBox::Contents()
{
    return Content;
}

void GroupBox::SetContentLayout(Layout& layout)
{
    Holder.Add(layout, 1);
    RequestLayout();
    Place();
}

Rectangle GroupBox::ContentArea() const
{
    const Theme& theme = Theme::Of(App());
    const Rectangle frame = FrameArea(theme);
    // With an area of 0, 0, 200, 100, a frame width of 1, padding of 8 and a header 20 high, the
    // frame starts at 10 and the contents are 9, 20, 191, 91. In a box too small for the insets,
    // the maxima give an empty rectangle instead of an inverted one.
    const float inset = theme.FrameWidth + theme.Padding;
    const float top = std::min(frame.Bottom, Area().Top + HeaderHeight(theme));
    return {frame.Left + inset, top, std::max(frame.Left + inset, frame.Right - inset),
            std::max(top, frame.Bottom - inset)};
}

bool GroupBox::IsCheckable() const
{
    return Checkable;
}

void GroupBox::SetCheckable(bool checkable)
{
    if (checkable == Checkable) {
        return;
    }
    Checkable = checkable;
    Check.SetVisible(checkable);
    // The check box keeps its state while hidden, so a box left unchecked has its contents enabled
    // when it stops being checkable and disabled again when it resumes. Toggled is not emitted
    // here.
    Content.SetEnabled(!checkable || Check.IsChecked());
    RequestLayout();
    Place();
}

bool GroupBox::IsChecked() const
{
    return Checkable && Check.IsChecked();
}

void GroupBox::SetChecked(bool checked)
{
    if (Checkable) {
        Check.SetChecked(checked);
    }
}

const CheckBox& GroupBox::TitleCheck() const
{
    return Check;
}

SizeHint GroupBox::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float title = Checkable ? Check.Hint().Preferred.Width : Heading.TextSize(theme).Width + 2 * theme.Padding;
    // The extra padding on both sides matches the corners HeaderArea leaves free: text 50 wide
    // with padding 8 gives a title of 66 and a header of 82.
    const float header = std::ceil(title + 2 * theme.Padding);
    const SizeHint contents = Holder.Hint();
    const float across = 2 * (theme.FrameWidth + theme.Padding);
    const float down = HeaderHeight(theme) + theme.FrameWidth + theme.Padding;
    const float infinity = std::numeric_limits<float>::infinity();
    return {{std::max(header, contents.Minimum.Width + across), contents.Minimum.Height + down},
            {std::max(header, contents.Preferred.Width + across), contents.Preferred.Height + down},
            {infinity, infinity}};
}

bool GroupBox::EmitsSignal(std::string_view name) const
{
    return name == Toggled || GraphicObject::EmitsSignal(name);
}

// The frame, broken by the title that sits on its top edge.
void GroupBox::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, false, false);
    Painter::DrawFrame(FrameArea(theme), theme.FrameWidth, theme.Frame);
    const Rectangle header = HeaderArea(theme);
    // Must follow the frame, since the fill erases the stretch of top edge behind the title.
    Painter::FillRectangle(header, theme.Window);
    if (!Checkable) {
        Heading.Draw(App(), theme, header, Alignment::Center, Look::Ink(theme, state));
    }
}

void GroupBox::HandleAreaChange()
{
    Place();
}

void GroupBox::Start()
{
    Check.SetVisible(false);
    // Set before connecting, so that the initial state does not run Follow and emit Toggled during
    // construction.
    Check.SetChecked(true);
    Check.Connect(CheckBox::Toggled, [this] { Follow(); });
    Place();
}

float GroupBox::HeaderHeight(const Theme& theme) const
{
    return Checkable ? Check.Hint().Preferred.Height : std::ceil(theme.Font.LineHeight());
}

Rectangle GroupBox::FrameArea(const Theme& theme) const
{
    const Rectangle& area = Area();
    // Puts the frame's top edge through the middle of the title, on a whole offset: a header 20
    // high lowers it by 10.
    const float top = std::min(area.Bottom, area.Top + std::round(HeaderHeight(theme) / 2));
    return {area.Left, top, area.Right, area.Bottom};
}

// The title's place on the frame's top edge, a padding in from its corner.
Rectangle GroupBox::HeaderArea(const Theme& theme) const
{
    const Rectangle& area = Area();
    const float width = Checkable ? Check.Hint().Preferred.Width : Heading.TextSize(theme).Width + 2 * theme.Padding;
    const float left = area.Left + theme.Padding;
    return {left, area.Top, std::min(area.Right - theme.Padding, left + std::ceil(width)),
            area.Top + HeaderHeight(theme)};
}

void GroupBox::Place()
{
    const Theme& theme = Theme::Of(App());
    // Done even while the check box is hidden, so its place is already right when it is shown.
    Check.SetArea(HeaderArea(theme));
    const Rectangle contents = ContentArea();
    Content.SetArea(contents);
    Holder.Apply(contents);
}

// The contents follow the check box before anyone hears of it.
void GroupBox::Follow()
{
    Content.SetEnabled(Check.IsChecked());
    RequestRedraw();
    // Stays last: a callback may destroy this group box, so no member may be touched afterwards.
    Emit(Toggled);
}

}  // namespace mox::GUI
