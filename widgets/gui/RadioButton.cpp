/*
 * Makes buttons exclude each other by looking up the group afresh whenever it matters:
 * GroupMembers gathers and sorts it, and the checking, arrow and Tab logic all work from that
 * list. Clicks and arrow keys both end in SetChecked, which marks this button, unchecks the others
 * through Uncheck and announces its own change last. The choice is stored only as the Checked flag
 * of each button, not in the group. Callbacks run in the middle of these paths, so a Tracker tells
 * whether a button outlived them.
 */
#include <gui/RadioButton.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/RadioGroup.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace mox::GUI {

namespace {

// The dot of a checked button, as a share of the indicator's side.
constexpr float DotShare = 0.5f;

// Tops must be equal for two buttons to count as one row: a button at top 11, left 0 comes after
// one at top 10, left 50.
bool ReadsBefore(const RadioButton* a, const RadioButton* b)
{
    const Rectangle& first = a->Area();
    const Rectangle& second = b->Area();
    return first.Top != second.Top ? first.Top < second.Top : first.Left < second.Left;
}

// Whether the object and every one of its ancestors is shown and enabled.
bool TakesInput(const GraphicObject& object)
{
    // Visibility is checked on each ancestor in turn, as a button marked visible may sit in a
    // hidden parent; the enabled state is asked of the object alone.
    for (const GraphicObject* step = &object; step != nullptr; step = step->ParentObject()) {
        if (!step->Visible) {
            return false;
        }
    }
    return object.IsEnabled();
}

Point Centre(const Rectangle& area)
{
    return {(area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2};
}

// Whether the two overlap across the direction: side by side for Left and
// Right, one above the other for Up and Down.
bool Level(const Rectangle& a, const Rectangle& b, Point direction)
{
    if (direction.X != 0) {
        // Strict comparisons, so boxes that only share an edge are not level: spans of 0 to 20 and
        // 20 to 40 do not overlap.
        return a.Top < b.Bottom && b.Top < a.Bottom;
    }
    return a.Left < b.Right && b.Left < a.Right;
}

}  // namespace

RadioButton::RadioButton(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string text)
    : CaptionedButton(app, area, plane, std::move(text))
{
}

RadioButton::RadioButton(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string text)
    : CaptionedButton(area, plane, parent, std::move(text))
{
}

RadioButton::RadioButton(mox::GUI::Application& app, std::string text)
    : RadioButton(app, Implementation::Unplaced(), 0, std::move(text))
{
}

RadioButton::RadioButton(GraphicObject& parent, std::string text)
    : RadioButton(Implementation::Unplaced(), 0, parent, std::move(text))
{
}

RadioButton::~RadioButton()
{
    // The group holds plain pointers, so the button must drop out of Members before it is gone.
    Leave();
}

bool RadioButton::IsChecked() const
{
    return Checked;
}

void RadioButton::SetChecked(bool checked)
{
    // An unchanged state ends here with no redraw and no signal, so clicking a checked button
    // emits no "Toggled".
    if (checked == Checked) {
        return;
    }
    if (!checked) {
        Uncheck();
        return;
    }
    // Set before the others are unchecked, so their callbacks already see this button as the
    // choice and can take it back.
    Checked = true;
    RequestRedraw();
    // Looked for afresh after each uncheck, whose callbacks may destroy
    // buttons; a callback that takes the choice back ends the walk.
    const Tracker self(*this);
    while (RadioButton* other = CheckedOther()) {
        other->Uncheck();
        if (self.Gone() || !Checked) {
            return;
        }
    }
    // Reached only while this button is alive and still checked. Emit comes last because a
    // callback may destroy the button, and nothing of it is touched afterwards.
    TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Checked, true));
    Emit(Toggled);
}

void RadioButton::Describe(AccessibleDescription& about) const
{
    DescribeCheckable(about, AccessibleRole::RadioButton, Checked);
}

std::string_view RadioButton::AccessibleActionName(std::size_t index) const
{
    return ToggleActionName(index);
}

void RadioButton::SetGroup(RadioGroup* group)
{
    // Without this, joining the same group again would move the button to the end of Members.
    if (group == Joined) {
        return;
    }
    Leave();
    if (group != nullptr) {
        group->Members.push_back(this);
        Joined = group;
    }
}

RadioGroup* RadioButton::Group() const
{
    return Joined;
}

bool RadioButton::EmitsSignal(std::string_view name) const
{
    return name == Toggled || Implementation::CaptionedButton::EmitsSignal(name);
}

SizeHint RadioButton::Hint() const
{
    const Theme& theme = Theme::Of(App());
    return Look::IndicatorHint(theme, Title.TextSize(theme));
}

void RadioButton::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Look::State state = Look::StateOf(*this, IsHovered(), IsDown());
    const Rectangle& area = Area();
    const Rectangle circle = Look::IndicatorArea(theme, area);
    // The ring is what stays uncovered of the edge-coloured ellipse once the field is painted over
    // it, inset by the frame width.
    Painter::FillEllipse(circle, Look::Edge(theme, state));
    Painter::FillEllipse(Painter::Inset(circle, theme.FrameWidth), Look::Field(theme, state));
    if (Checked) {
        // Half of what the dot leaves free goes on each side: a circle 16 wide gives 16 * 0.5 / 2
        // = 4, and so a dot 8 wide.
        const float inset = (circle.Right - circle.Left) * (1 - DotShare) / 2;
        Painter::FillEllipse(Painter::Inset(circle, inset), state.Enabled ? theme.Highlight : theme.DisabledText);
    }
    Look::DrawFocus(theme, state, area);
    DrawCaption(Alignment::Left, Look::Ink(theme, state));
}

Rectangle RadioButton::CaptionBox() const
{
    return Look::IndicatorCaptionBox(Theme::Of(App()), Area());
}

void RadioButton::HandleClick()
{
    SetChecked(true);
}

bool RadioButton::HandleKeyPress(const KeyEvent& event)
{
    switch (event.Key) {
    case Keys::Down:
        return MoveChoice({0, 1});
    case Keys::Up:
        return MoveChoice({0, -1});
    case Keys::Right:
        return MoveChoice({1, 0});
    case Keys::Left:
        return MoveChoice({-1, 0});
    // Caught here so that Button's handler does not turn Enter into a click; false leaves the key
    // unhandled.
    case Keys::Enter:
    case Keys::KeypadEnter:
        return false;
    default:
        return Button::HandleKeyPress(event);
    }
}

bool RadioButton::IsTabStop() const
{
    const std::vector<RadioButton*> members = GroupMembers();
    const GraphicObject* focus = App().Focus();
    // While another member has the focus, no other button of the group is a stop, so Tab moves out
    // of the group instead of to its checked button.
    if (focus != this && std::find(members.begin(), members.end(), focus) != members.end()) {
        return false;
    }
    return TabStopOf(members) == this;
}

const RadioButton* RadioButton::TabStopOf(const std::vector<RadioButton*>& members)
{
    const RadioButton* first = nullptr;
    for (const RadioButton* member : members) {
        if (!TakesInput(*member)) {
            continue;
        }
        // A checked member wins even if an unchecked one came earlier; first is only the fallback.
        if (member->Checked) {
            return member;
        }
        if (first == nullptr) {
            first = member;
        }
    }
    return first;
}

std::vector<RadioButton*> RadioButton::GroupMembers() const
{
    std::vector<RadioButton*> members;
    if (Joined != nullptr) {
        // A copy, so that sorting leaves the joining order in the group untouched.
        members = Joined->Members;
    } else {
        ForEachSibling([&members](GraphicObject* sibling) {
            auto* radio = dynamic_cast<RadioButton*>(sibling);
            if (radio != nullptr && radio->Joined == nullptr) {
                members.push_back(radio);
            }
        });
    }
    // Stable, so that buttons at the same position, such as those not placed yet, keep the order
    // they were gathered in.
    std::stable_sort(members.begin(), members.end(), ReadsBefore);
    return members;
}

RadioButton* RadioButton::CheckedOther() const
{
    for (RadioButton* member : GroupMembers()) {
        if (member != this && member->Checked) {
            return member;
        }
    }
    return nullptr;
}

bool RadioButton::MoveChoice(Point towards)
{
    RadioButton* target = NextToward(towards);
    if (target == nullptr) {
        return false;
    }
    // Moving the focus can run callbacks that destroy the target. The key still counts as handled
    // then, and no member of this button is read after SetFocus.
    const Tracker alive(*target);
    App().SetFocus(target);
    if (!alive.Gone()) {
        target->SetChecked(true);
    }
    return true;
}

// As Qt's buttons find the next one for an arrow: among those whose centre
// lies beyond this one's that way, the nearest of those level with it
// (overlapping it across the arrow), else the nearest.
RadioButton* RadioButton::NextToward(Point towards) const
{
    const Rectangle& here = Area();
    const Point centre = Centre(here);
    RadioButton* best = nullptr;
    std::tuple<bool, float, float> bestScore{};
    for (RadioButton* member : GroupMembers()) {
        if (member == this || !TakesInput(*member)) {
            continue;
        }
        const Point other = Centre(member->Area());
        // Distance along the arrow, and below it the distance to the side. For Down, {0, 1}, from
        // centre (10, 10) to (12, 40), along is 30 and across is 2. A member with the same centre
        // has an along of 0 and is passed over.
        const float along = (other.X - centre.X) * towards.X + (other.Y - centre.Y) * towards.Y;
        if (!(along > 0)) {
            continue;
        }
        const float across = std::abs((other.X - centre.X) * towards.Y - (other.Y - centre.Y) * towards.X);
        // Tuples compare from the left and false sorts before true, so a level button beats a
        // nearer one that is not level; then the smaller along decides, then the smaller across.
        // On a full tie the earlier in reading order stays.
        const std::tuple<bool, float, float> score{!Level(here, member->Area(), towards), along, across};
        if (best == nullptr || score < bestScore) {
            best = member;
            bestScore = score;
        }
    }
    return best;
}

void RadioButton::Leave()
{
    if (Joined == nullptr) {
        return;
    }
    // Members and Joined change together, here as in SetGroup, so that neither side keeps a
    // pointer the other has dropped.
    std::vector<RadioButton*>& members = Joined->Members;
    members.erase(std::remove(members.begin(), members.end(), this), members.end());
    Joined = nullptr;
}

void RadioButton::Uncheck()
{
    // The state changes first, so callbacks read the new one; Emit is last, as a callback may
    // destroy this button.
    Checked = false;
    RequestRedraw();
    TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Checked, false));
    Emit(Toggled);
}

}  // namespace mox::GUI
