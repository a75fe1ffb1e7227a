/*
 * Joins a text field and two arrow buttons into one control for stepping and typing a value. Keys,
 * wheel and buttons all step through StepBy, which changes the value and then selects its text.
 * Typing comes back through the field's TextChanged signal to Interpret, which takes it once it is
 * acceptable, while ShowValue writes the value out between prefix and suffix. The Showing flag
 * keeps these two directions apart. Callbacks may destroy the spin box during a step, so code that
 * goes on afterwards must first check that it still exists.
 */
#include <gui/AbstractSpinBox.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/TextLayout.h>
#include <gui/Theme.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

namespace mox::GUI::Implementation {

namespace {

// As Qt's spin boxes: a held button steps again after a pause, then often.
constexpr std::chrono::milliseconds FirstRepeat{400};
constexpr std::chrono::milliseconds RepeatPeriod{80};
constexpr int PageSteps = 10;

// Sets a flag for its lifetime.
class Raised {
public:
    // The destructor lowers the flag on every way out of the scope. It sets false rather than the
    // earlier value, so two of these on one flag must not be nested.
    explicit Raised(bool& flag) : Flag(flag) { Flag = true; }
    ~Raised() { Flag = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& Flag;
};

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

AbstractSpinBox::AbstractSpinBox(mox::GUI::Application& app, const mox::GUI::Rectangle& area, unsigned plane)
    : GraphicObject(app, area, plane),
      Editor(*this),
      Repeating(app)
{
    Start();
}

AbstractSpinBox::AbstractSpinBox(const mox::GUI::Rectangle& area, unsigned plane, GraphicObject& parent)
    : GraphicObject(area, plane, parent),
      Editor(*this),
      Repeating(App())
{
    Start();
}

AbstractSpinBox::~AbstractSpinBox() = default;

const std::string& AbstractSpinBox::Text() const
{
    return Editor.Text();
}

const std::string& AbstractSpinBox::Prefix() const
{
    return PrefixText;
}

void AbstractSpinBox::SetPrefix(std::string prefix)
{
    // The new prefix must be stored before ShowValue, which builds the text from it. The layout is
    // asked for because Hint counts the prefix in the width.
    PrefixText = std::move(prefix);
    ShowValue();
    RequestLayout();
}

const std::string& AbstractSpinBox::Suffix() const
{
    return SuffixText;
}

void AbstractSpinBox::SetSuffix(std::string suffix)
{
    SuffixText = std::move(suffix);
    ShowValue();
    RequestLayout();
}

bool AbstractSpinBox::Wraps() const
{
    return Wrapping;
}

void AbstractSpinBox::SetWrapping(bool wraps)
{
    // Wrapping has no part in Hint, so a redraw is enough.
    Wrapping = wraps;
    RequestRedraw();
}

void AbstractSpinBox::StepUp()
{
    StepBy(1);
}

void AbstractSpinBox::StepDown()
{
    StepBy(-1);
}

const TextField& AbstractSpinBox::Field() const
{
    return Editor;
}

mox::GUI::Rectangle AbstractSpinBox::UpButtonArea() const
{
    const mox::GUI::Rectangle& area = Area();
    // Both buttons round the same middle, so they meet without a gap or an overlap: an area from 0
    // to 25 has its middle at 12.5, and the buttons meet at 13.
    const float middle = std::round((area.Top + area.Bottom) / 2);
    return {area.Right - ButtonWidth(Theme::Of(App())), area.Top, area.Right, middle};
}

mox::GUI::Rectangle AbstractSpinBox::DownButtonArea() const
{
    const mox::GUI::Rectangle& area = Area();
    const float middle = std::round((area.Top + area.Bottom) / 2);
    return {area.Right - ButtonWidth(Theme::Of(App())), middle, area.Right, area.Bottom};
}

void AbstractSpinBox::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::SpinButton;
    about.HidesChildren = true;
}

// The text is the field's, which the spin box stands for.
std::string AbstractSpinBox::AccessibleTextContent() const
{
    return Editor.AccessibleTextContent();
}

std::size_t AbstractSpinBox::AccessibleCaret() const
{
    return Editor.AccessibleCaret();
}

std::size_t AbstractSpinBox::AccessibleAnchor() const
{
    return Editor.AccessibleAnchor();
}

bool AbstractSpinBox::SelectAccessibleText(std::size_t anchor, std::size_t caret)
{
    return Editor.SelectAccessibleText(anchor, caret);
}

std::optional<std::size_t> AbstractSpinBox::AccessibleOffsetAt(float x, float y) const
{
    // The point comes in the spin box's coordinates and the field expects its own, so the origin
    // is subtracted here and added back in AccessibleCharacterArea.
    const Point origin = FieldOrigin();
    return Editor.AccessibleOffsetAt(x - origin.X, y - origin.Y);
}

mox::GUI::Rectangle AbstractSpinBox::AccessibleCharacterArea(std::size_t offset) const
{
    const Point origin = FieldOrigin();
    const mox::GUI::Rectangle character = Editor.AccessibleCharacterArea(offset);
    return {character.Left + origin.X, character.Top + origin.Y, character.Right + origin.X,
            character.Bottom + origin.Y};
}

Point AbstractSpinBox::FieldOrigin() const
{
    // Each object's window position less its area position is the offset of its coordinates, and
    // the difference of the two offsets is the field's origin. With the field at 110 in the window
    // and 10 in its area, and the spin box at 105 and 5, both offsets are 100 and the origin is 0.
    const mox::GUI::Rectangle field = Editor.WindowArea();
    const mox::GUI::Rectangle own = WindowArea();
    return {field.Left - Editor.Area().Left - (own.Left - Area().Left),
            field.Top - Editor.Area().Top - (own.Top - Area().Top)};
}

SizeHint AbstractSpinBox::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float height = Editor.Hint().Preferred.Height;
    // Measuring the widest value rather than the current one keeps the width steady while the
    // value changes.
    const float text = TextLayout(theme.Font, PrefixText + WidestValueText() + SuffixText).Width();
    // Room for the caret after the last character, as the field keeps it.
    const float caret = std::max(1.0f, std::round(theme.FrameWidth));
    // Text of 40.2, a caret of 1, padding 4 and frame 1 on both sides and a column of 18 make
    // 69.2, rounded up to 70 so that the text is not cut.
    const float width = std::ceil(text + caret + 2 * (theme.Padding + theme.FrameWidth) + ButtonColumn(theme));
    return {{width, height}, {width, height}, {std::numeric_limits<float>::infinity(), height}};
}

void AbstractSpinBox::ShowValue()
{
    {
        // Setting the text can signal TextChanged, and Interpret would then take the shown text as
        // if it had been typed. The inner block lowers the flag as soon as the text is set.
        const Raised showing(Showing);
        Editor.SetText(PrefixText + ValueText() + SuffixText);
    }
    RequestRedraw();
}

void AbstractSpinBox::Draw()
{
    const Theme& theme = Theme::Of(App());
    DrawButton(theme, Arrow::Up, UpButtonArea());
    DrawButton(theme, Arrow::Down, DownButtonArea());
}

bool AbstractSpinBox::HandlePointerPress(const PointerEvent& event)
{
    const Arrow pressed = ArrowAt(event.X, event.Y);
    if (event.Button != PointerButtons::Left || pressed == Arrow::None) {
        return false;
    }
    // The buttons take no focus of their own: the field takes it, as in Qt.
    const Tracker self(*this);
    // Moving the focus can run callbacks that destroy the spin box, so no member may be touched
    // before the check below.
    App().SetFocus(&Editor);
    if (self.Gone()) {
        return true;
    }
    Held = pressed;
    PointerOnHeld = true;
    RequestRedraw();
    // StepBy must come first: when it returns false the object is gone and Held cannot be read. A
    // callback may also have ended the hold, and then no repetition may start.
    if (StepBy(pressed == Arrow::Up ? 1 : -1) && Held == pressed) {
        Repeating.StartOnce(FirstRepeat, [this] { Repeat(); });
    }
    return true;
}

bool AbstractSpinBox::HandlePointerRelease(const PointerEvent& event)
{
    if (event.Button != PointerButtons::Left || Held == Arrow::None) {
        return false;
    }
    StopHold();
    return true;
}

bool AbstractSpinBox::HandlePointerMove(const PointerEvent& event)
{
    const Arrow under = ArrowAt(event.X, event.Y);
    // Sliding off the held button keeps Held but pauses its steps and its pressed look; coming
    // back resumes both.
    const bool onHeld = Held != Arrow::None && under == Held;
    if (under != HoveredArrow || onHeld != PointerOnHeld) {
        HoveredArrow = under;
        PointerOnHeld = onHeld;
        RequestRedraw();
    }
    return Held != Arrow::None;
}

void AbstractSpinBox::HandlePointerCancel()
{
    StopHold();
}

void AbstractSpinBox::HandlePointerLeave()
{
    HoveredArrow = Arrow::None;
    RequestRedraw();
}

bool AbstractSpinBox::HandlePointerScroll(const ScrollEvent& event)
{
    // An event that adds up to no whole notch makes no step, yet is still reported as handled.
    const int notches = Wheel.Add(NotchCounter::Notches(event));
    if (notches != 0) {
        StepBy(notches);
    }
    return true;
}

bool AbstractSpinBox::HandleKeyPress(const KeyEvent& event)
{
    switch (event.Key) {
    case Keys::Up:
        StepBy(1);
        return true;
    case Keys::Down:
        StepBy(-1);
        return true;
    case Keys::PageUp:
        StepBy(PageSteps);
        return true;
    case Keys::PageDown:
        StepBy(-PageSteps);
        return true;
    default:
        return false;
    }
}

void AbstractSpinBox::HandleTabFocusWithin(GraphicObject& focus)
{
    if (&focus == &Editor) {
        // With the value selected and the prefix and suffix left out, typing replaces the number
        // alone.
        SelectValue();
    }
}

void AbstractSpinBox::HandleAreaChange()
{
    Editor.SetArea(FieldArea());
}

AbstractSpinBox::Entry::Entry(AbstractSpinBox& owner)
    : TextField(mox::GUI::Rectangle{0, 0, 0, 0}, 0, owner),
      Owner(owner)
{
}

void AbstractSpinBox::Entry::HandleFocus(bool gained)
{
    // The field's own handling runs first. Losing the focus then puts the value's text back, so
    // typing that was never acceptable disappears.
    TextField::HandleFocus(gained);
    if (!gained) {
        Owner.Finish();
    }
}

void AbstractSpinBox::Start()
{
    Editor.SetArea(FieldArea());
    // Only Invalid text is refused. Text that is neither Invalid nor Acceptable may stand in the
    // field during typing, but Interpret does not take it.
    Editor.SetValidator([this](std::string_view text) { return Validate(Stripped(text)) != Validity::Invalid; });
    Editor.Connect(TextField::TextChanged, [this](void*) { Interpret(); });
    Editor.Connect(TextField::Activated, [this](void*) { Finish(); });
}

// As Qt strips a spin box's text: the prefix where it starts the text, the
// suffix where it ends it, then the spaces around what is left.
std::string_view AbstractSpinBox::Stripped(std::string_view text) const
{
    // The result is a view into the given text and lasts no longer than it. With prefix "$" and
    // suffix " kg", "$ 12 kg" becomes " 12 kg", then " 12", then "12".
    if (!PrefixText.empty() && StartsWith(text, PrefixText)) {
        text.remove_prefix(PrefixText.size());
    }
    if (!SuffixText.empty() && EndsWith(text, SuffixText)) {
        text.remove_suffix(SuffixText.size());
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Typing that makes a value takes it at once, as Qt's keyboard tracking.
void AbstractSpinBox::Interpret()
{
    if (Showing) {
        return;
    }
    const std::string_view number = Stripped(Editor.Text());
    if (Validate(number) == Validity::Acceptable) {
        Take(number);
    }
}

void AbstractSpinBox::Finish()
{
    ShowValue();
}

// The value was taken from acceptable typing already; what remains in the
// field is stepped from and replaced. False when a callback destroyed the
// spin box.
bool AbstractSpinBox::StepBy(int steps)
{
    // The tracker must exist before the step, since it is what tells afterwards whether a callback
    // destroyed this object.
    const Tracker self(*this);
    StepValueBy(steps);
    if (self.Gone()) {
        return false;
    }
    SelectValue();
    return true;
}

void AbstractSpinBox::SelectValue()
{
    const std::string& text = Editor.Text();
    // For "$12 kg" with prefix "$" and suffix " kg", start is 1 and end is 6 - 3 = 3, which
    // selects "12". If prefix and suffix overlap in a short text, end could fall before start; the
    // maximum below makes that an empty selection.
    const std::size_t start = StartsWith(text, PrefixText) ? PrefixText.size() : 0;
    const std::size_t end = EndsWith(text, SuffixText) ? text.size() - SuffixText.size() : text.size();
    Editor.Select(start, std::max(start, end));
}

// A held button steps while the pointer is on it; the first repetition
// starts the steady ones.
void AbstractSpinBox::Repeat()
{
    if (Held == Arrow::None) {
        return;
    }
    // With the pointer off the button the step is skipped but the timer goes on. A false result
    // means the object is gone, so nothing after it may run.
    if (PointerOnHeld && !StepBy(Held == Arrow::Up ? 1 : -1)) {
        return;
    }
    // The step may have ended the hold, so Held is read again. After the single first shot the
    // timer is idle and the steady one starts; later calls find it active. Steps thus come at
    // about 0, 400, 480 and 560 milliseconds.
    if (Held != Arrow::None && !Repeating.IsActive()) {
        Repeating.Start(RepeatPeriod, [this] { Repeat(); });
    }
}

void AbstractSpinBox::StopHold()
{
    Held = Arrow::None;
    PointerOnHeld = false;
    Repeating.Stop();
    RequestRedraw();
}

AbstractSpinBox::Arrow AbstractSpinBox::ArrowAt(float x, float y) const
{
    if (Contains(UpButtonArea(), x, y)) {
        return Arrow::Up;
    }
    return Contains(DownButtonArea(), x, y) ? Arrow::Down : Arrow::None;
}

float AbstractSpinBox::ButtonWidth(const Theme& theme) const
{
    // A spin box narrower than the column gives its whole width to the buttons: 12 wide with a
    // column of 18 makes them 12. An area with its edges reversed gives 0.
    return std::min(ButtonColumn(theme), std::max(0.0f, Area().Right - Area().Left));
}

// A column a line of text wide, as wide as it would be tall for two arrows.
float AbstractSpinBox::ButtonColumn(const Theme& theme)
{
    return std::round(theme.Font.LineHeight());
}

// The field reaches under the buttons' left edge, so that the two share it.
mox::GUI::Rectangle AbstractSpinBox::FieldArea() const
{
    const Theme& theme = Theme::Of(App());
    const mox::GUI::Rectangle& area = Area();
    // For an area from 0 to 100, buttons 18 wide and a frame of 1, the field ends at 83 while the
    // buttons begin at 82. The maximum keeps the right edge from falling before the left.
    return {area.Left, area.Top, std::max(area.Left, area.Right - ButtonWidth(theme) + theme.FrameWidth), area.Bottom};
}

void AbstractSpinBox::DrawButton(const Theme& theme, Arrow which, const mox::GUI::Rectangle& area)
{
    const bool up = which == Arrow::Up;
    // The pressed look needs the pointer on the held button, the same condition under which Repeat
    // steps.
    const Look::State state = Look::StateOf(*this, HoveredArrow == which, Held == which && PointerOnHeld);
    Look::DrawArrowButton(theme, state, area, up ? Look::Pointing::Up : Look::Pointing::Down, CanStep(up));
}

}  // namespace mox::GUI::Implementation
