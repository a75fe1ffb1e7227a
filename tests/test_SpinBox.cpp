// The spin box against what Qt's QSpinBox does with the same keys: typing
// checked as it goes, steps, wrapping, the prefix and the suffix, the
// buttons and the wheel; its looks in both themes, and its lifetime through
// its own signal.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/WidgetTest.h"

#include <gui/Painter.h>
#include <gui/PushButton.h>
#include <gui/SpinBox.h>
#include <gui/TextLayout.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// One stroke of a sequence, and what the field shows and the value is after it.
struct Stroke {
    // Names the stroke in the failure message.
    const char* what;
    std::function<void()> act;
    std::string text;
    int value;
};

// Keeps the spin box between two buttons, so that Tab has somewhere to come from and to go to, and
// records the value at each change signal. Time stands still unless a test moves it.
class SpinBoxTest : public WidgetTest {
protected:
    SpinBoxTest()
    {
        // The range and the value are set before the callback is connected, so Seen starts empty.
        Count.SetRange(0, 100);
        Count.SetValue(50);
        Count.Connect(SpinBox::ValueChanged, [this](void*) { Seen.push_back(Count.Value()); });
        App.SetTimeSource([this] { return Now; });
    }

    void Type(const std::string& text)
    {
        // Sends one byte a call, which suits the ASCII text used here. The cast keeps a byte above
        // 127 from turning negative where char is signed.
        for (const char character : text) {
            App.TextEntered(static_cast<unsigned char>(character));
        }
    }
    // A click in the field, which focuses it.
    void FocusField(const SpinBox& box)
    {
        // Four pixels in from the field's left edge, well away from the buttons, where a press
        // would step the value.
        const Rectangle field = box.Field().Area();
        Click(field.Left + 4, Middle(field));
    }
    // Tab from the button before it into the field, as a user comes to it.
    void TabIn()
    {
        // Arriving by Tab selects the whole value, so the first character typed afterwards
        // replaces it.
        App.SetFocus(&Before);
        Press(Keys::Tab);
    }
    // Makes each stroke and checks what follows it; with selected, that the
    // whole text is selected too.
    void Play(const std::vector<Stroke>& strokes, bool selected = false)
    {
        // The strokes build on one another: each starts from the text and value the one before it
        // left, so their order matters.
        for (const Stroke& stroke : strokes) {
            stroke.act();
            EXPECT_EQ(Count.Text(), stroke.text) << stroke.what;
            EXPECT_EQ(Count.Value(), stroke.value) << stroke.what;
            // Text includes the prefix and suffix but the selection does not, so this check suits
            // only a box without them.
            if (selected) {
                EXPECT_EQ(Count.Field().SelectedText(), stroke.text) << "the value is selected after " << stroke.what;
            }
        }
    }
    // The swap empties Seen, so a call returns just the values signalled since the last one.
    std::vector<int> TakeSeen()
    {
        std::vector<int> taken;
        taken.swap(Seen);
        return taken;
    }
    static float Middle(const Rectangle& area) { return (area.Top + area.Bottom) / 2; }
    static float Centre(const Rectangle& area) { return (area.Left + area.Right) / 2; }

    // Tab goes from Before to the field of Count and on to After, the order in which they are
    // declared.
    PushButton Before{App, {0, 0, 100, 30}, 0, "Before"};
    SpinBox Count{App, {10, 40, 170, 70}, 0};
    PushButton After{App, {0, 80, 100, 110}, 0, "After"};
    std::vector<int> Seen;
    // The clock that App reads, counted in milliseconds by the tests that advance it.
    clock_t Now = 0;
};

TEST_F(SpinBoxTest, TypingIsCheckedAsItGoesAndTheLastValidValueComesBackOnLeaving)
{
    const std::vector<Stroke> strokes = {
        {"Tab in", [&] { TabIn(); }, "50", 50},
        {"7 replaces the selected value", [&] { Type("7"); }, "7", 7},
        {"5", [&] { Type("5"); }, "75", 75},
        {"a third digit past the maximum is refused", [&] { Type("5"); }, "75", 75},
        {"a letter is refused", [&] { Type("x"); }, "75", 75},
        {"Backspace", [&] { Press(Keys::Backspace); }, "7", 7},
        {"Backspace to nothing keeps the value", [&] { Press(Keys::Backspace); }, "", 7},
        {"a minus below a minimum of 0 is refused", [&] { Type("-"); }, "", 7},
        {"a plus may start a number", [&] { Type("+"); }, "+", 7},
        {"+9", [&] { Type("9"); }, "+9", 9},
        {"Ctrl+A and a space",
         [&] {
             Press(Keys::A, Modifiers::Control);
             Type(" ");
         },
         " ", 9},
        {"Tab away shows the value", [&] { Press(Keys::Tab); }, "9", 9},
    };
    Play(strokes);
    EXPECT_EQ(App.Focus(), &After);
    // Refused characters, the emptied field, the lone plus and the space signal nothing, and
    // neither does leaving the field, since the value is already 9.
    EXPECT_EQ(TakeSeen(), (std::vector<int>{7, 75, 7, 9}));
}

TEST_F(SpinBoxTest, ANumberThatMoreDigitsCouldBringIntoTheRangeIsKeptButNotTaken)
{
    Count.SetRange(10, 100);
    // Drops anything the new range may have signalled, so the list at the end holds the strokes'
    // changes alone.
    TakeSeen();
    const std::vector<Stroke> strokes = {
        {"Tab in", [&] { TabIn(); }, "50", 50},
        {"5, below the minimum", [&] { Type("5"); }, "5", 50},
        {"55", [&] { Type("5"); }, "55", 55},
        {"Backspace to 5", [&] { Press(Keys::Backspace); }, "5", 55},
        {"Enter shows the last valid value", [&] { Press(Keys::Enter); }, "55", 55},
    };
    Play(strokes);
    // Neither 5 is taken, as it lies below 10, and Enter puts the text back to 55 without a second
    // signal.
    EXPECT_EQ(TakeSeen(), std::vector<int>{55});
}

TEST_F(SpinBoxTest, NegativeRangesTakeAMinusAndRefuseWhatNoDigitsCanMend)
{
    struct Case {
        int minimum, maximum;
        const char* typed;
        const char* shown;
        int value;
    };
    // With -10..10, typing -50 stops at -5, since the 0 would pass the minimum. With -100..-10, -5
    // stays as text because -50 may follow, but the value remains -10; a plain 5 is refused, as no
    // digit makes it negative. With 5..5 even the Backspace before the typing is refused, so 5
    // stays.
    const Case cases[] = {
        {-10, 10, "-", "-", 0},    {-10, 10, "-5", "-5", -5},    {-10, 10, "-50", "-5", -5},
        {-10, 10, "--", "-", 0},   {-100, -10, "-5", "-5", -10}, {-100, -10, "-50", "-50", -50},
        {-100, -10, "5", "", -10}, {5, 5, "", "5", 5},           {0, 100, "007", "007", 7},
        {0, 100, "1 0", "1 ", 1},  {0, 100, "+-1", "+1", 1},     {0, 100, "99999999999999999999", "99", 99},
    };
    for (const Case& c : cases) {
        Count.SetRange(c.minimum, c.maximum);
        // Starts from 0 where the range holds it, otherwise from the maximum: -10 for -100..-10
        // and 5 for 5..5. That start is the value expected when the typed text is not taken.
        Count.SetValue(c.minimum <= 0 && c.maximum >= 0 ? 0 : c.maximum);
        App.SetFocus(nullptr);
        TabIn();
        // Deletes the value that Tab selected, so the typing starts from an empty field.
        Press(Keys::Backspace);
        Type(c.typed);
        EXPECT_EQ(Count.Text(), c.shown) << c.minimum << ".." << c.maximum << " typed " << c.typed;
        EXPECT_EQ(Count.Value(), c.value) << c.minimum << ".." << c.maximum << " typed " << c.typed;
    }
}

TEST_F(SpinBoxTest, KeysStepAndSelectTheValueStoppingAtTheEndsOrWrappingFromThem)
{
    Count.SetValue(95);
    TakeSeen();
    // A page is ten steps. From 96 it would reach 106 and stops at 100; with wrapping on, a step
    // goes round only from the end itself, so 95 first goes to 100 and then to 0.
    const std::vector<Stroke> strokes = {
        {"Up", [&] { Press(Keys::Up); }, "96", 96},
        {"Page Up stops at the maximum", [&] { Press(Keys::PageUp); }, "100", 100},
        {"Up at the maximum", [&] { Press(Keys::Up); }, "100", 100},
        {"wrapping on, Up goes round",
         [&] {
             Count.SetWrapping(true);
             Press(Keys::Up);
         },
         "0", 0},
        {"Down goes round back", [&] { Press(Keys::Down); }, "100", 100},
        {"Page Down", [&] { Press(Keys::PageDown); }, "90", 90},
        {"Page Up from 95 stops at the maximum first",
         [&] {
             Count.SetValue(95);
             Press(Keys::PageUp);
         },
         "100", 100},
        {"then goes round", [&] { Press(Keys::PageUp); }, "0", 0},
        {"Page Down from 5 stops at the minimum",
         [&] {
             Count.SetValue(5);
             Press(Keys::PageDown);
         },
         "0", 0},
    };
    FocusField(Count);
    Play(strokes, true);
    // The second Up at the maximum is missing because nothing changed, while 95 and 5 come from
    // the SetValue calls inside the strokes.
    EXPECT_EQ(TakeSeen(), (std::vector<int>{96, 100, 0, 100, 90, 95, 100, 0, 5, 0}));
    Count.SetStep(7);
    Count.SetValue(50);
    Press(Keys::Up);
    EXPECT_EQ(Count.Value(), 57) << "a step of 7";
    // Wrapping is still on: 57 - 70 = -13 stops at 0, as 57 was not at the minimum.
    Press(Keys::PageDown);
    EXPECT_EQ(Count.Value(), 0) << "ten of them, stopping at the minimum first";
}

TEST_F(SpinBoxTest, ThePrefixAndSuffixFrameTheValueAndStayOutOfTheSelection)
{
    Count.SetPrefix("$");
    Count.SetSuffix(" %");
    EXPECT_EQ(Count.Text(), "$50 %");
    const std::vector<Stroke> strokes = {
        {"Tab in", [&] { TabIn(); }, "$50 %", 50},
        {"typing replaces the digits", [&] { Type("3"); }, "$3 %", 3},
        {"Up", [&] { Press(Keys::Up); }, "$4 %", 4},
        {"a digit before the prefix is refused",
         [&] {
             // Home puts the caret before the dollar sign, where a 9 would make "9$4 %", which
             // does not begin with the prefix.
             Press(Keys::Home);
             Type("9");
         },
         "$4 %", 4},
        {"the suffix cut short still reads",
         [&] {
             Press(Keys::End);
             Press(Keys::Backspace);
         },
         "$4 ", 4},
        {"leaving mends it", [&] { Press(Keys::Tab); }, "$4 %", 4},
    };
    Play(strokes);
    Count.SetValue(7);
    FocusField(Count);
    Press(Keys::Up);
    // The text is now "$8 %", but stepping selects the digits alone, so typing next would leave
    // the frame in place.
    EXPECT_EQ(Count.Field().SelectedText(), "8");
}

TEST_F(SpinBoxTest, TheButtonsStepAndRepeatWhileHeldOnThem)
{
    const Rectangle up = Count.UpButtonArea();
    const Rectangle down = Count.DownButtonArea();
    Click(Centre(up), Middle(up));
    EXPECT_EQ(TakeSeen(), std::vector<int>{51});
    EXPECT_EQ(App.Focus(), &Count.Field()) << "a press on a button focuses the field";
    Click(Centre(down), Middle(down));
    EXPECT_EQ(TakeSeen(), std::vector<int>{50});

    App.PointerMoved(Centre(up), Middle(up));
    App.PointerPressed(Centre(up), Middle(up), PointerButtons::Left);
    // Moves the clock and then runs the timers that have come due; changing Now alone fires
    // nothing.
    const auto wait = [&](clock_t milliseconds) {
        Now += milliseconds;
        App.FireTimers();
    };
    // The press steps to 51 at once. At 399 ms the pause is one short; 1 ms more brings 52, and
    // two waits of 80 ms bring 53 and 54.
    wait(399);
    EXPECT_EQ(TakeSeen(), std::vector<int>{51}) << "the press, and no repeat before the pause";
    wait(1);
    wait(80);
    wait(80);
    EXPECT_EQ(TakeSeen(), (std::vector<int>{52, 53, 54}));
    // The left button stays down throughout: leaving the up button halts the steps, does not start
    // the down button's, and coming back resumes them.
    App.PointerMoved(Centre(down), Middle(down));
    wait(80);
    EXPECT_EQ(TakeSeen(), std::vector<int>{}) << "off the held button it waits";
    App.PointerMoved(Centre(up), Middle(up));
    wait(80);
    EXPECT_EQ(TakeSeen(), std::vector<int>{55});
    App.PointerReleased(Centre(up), Middle(up), PointerButtons::Left);
    wait(80);
    wait(400);
    EXPECT_EQ(TakeSeen(), std::vector<int>{}) << "the release ends it";
    // The timer itself has to be gone, not merely idle.
    EXPECT_FALSE(App.TimeToNextTimer().has_value());

    App.PointerPressed(Centre(up), Middle(up), PointerButtons::Left);
    Count.SetEnabled(false);
    // Long enough for the first repeat to come due, so 56 alone, from the press, shows that the
    // hold has ended.
    wait(400);
    EXPECT_EQ(TakeSeen(), std::vector<int>{56}) << "disabling ends the hold";
}

TEST_F(SpinBoxTest, EachNotchOfTheWheelStepsOnceAndFractionsAddUp)
{
    // A point over the spin box, which takes the wheel without a click or the focus.
    App.PointerMoved(30, 55);
    struct Case {
        float dy;
        int value;
    };
    // The cases run on from one another, starting at 50. The first half notch changes nothing and
    // the second completes a step, 48 to 49. Then 1e30 notches, far more than an int can count,
    // must still end at the maximum.
    const Case cases[] = {{1, 51}, {-3, 48}, {0.5f, 48}, {0.5f, 49}, {1e30f, 100}, {-1e30f, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(App.PointerScrolled(0, c.dy));
        EXPECT_EQ(Count.Value(), c.value) << c.dy;
    }
}

// Each way of changing the value brings it to 0, where a callback destroys
// the spin box; what comes after finds nothing of it.
TEST_F(SpinBoxTest, ASpinBoxDestroyedFromItsOwnSignalEndsItsInput)
{
    struct Case {
        const char* what;
        std::function<void(SpinBox&)> act;
    };
    // Where a case first sets 1 or 2, that change signals too, but the callback acts on 0 alone.
    // The held button starts from 2 so that the press gives 1 and the repeat, run from the timer,
    // gives 0.
    const Case cases[] = {
        {"typing",
         [&](SpinBox&) {
             Press(Keys::A, Modifiers::Control);
             Type("0");
         }},
        {"a key",
         [&](SpinBox& box) {
             box.SetValue(1);
             Press(Keys::Down);
         }},
        {"the wheel",
         [&](SpinBox& box) {
             box.SetValue(1);
             App.PointerMoved(box.Area().Left + 5, Middle(box.Area()));
             App.PointerScrolled(0, -1);
         }},
        {"a button",
         [&](SpinBox& box) {
             box.SetValue(1);
             const Rectangle down = box.DownButtonArea();
             Click(Centre(down), Middle(down));
         }},
        {"a held button's repeat",
         [&](SpinBox& box) {
             box.SetValue(2);
             const Rectangle down = box.DownButtonArea();
             App.PointerMoved(Centre(down), Middle(down));
             App.PointerPressed(Centre(down), Middle(down), PointerButtons::Left);
             Now += 400;
             App.FireTimers();
         }},
        {"SetValue", [&](SpinBox& box) { box.SetValue(0); }},
    };
    for (const Case& c : cases) {
        // Held by pointer so that the callback can destroy it, and placed to the right of the
        // fixture's widgets so that the clicks reach this box.
        auto box = std::make_unique<SpinBox>(App, Rectangle{200, 40, 360, 70}, 0);
        box->SetValue(5);
        bool destroyed = false;
        box->Connect(SpinBox::ValueChanged, [&](void*) {
            if (box->Value() == 0) {
                // The last step: resetting destroys this very callback.
                destroyed = true;
                box.reset();
            }
        });
        FocusField(*box);
        c.act(*box);
        EXPECT_TRUE(destroyed) << c.what;
        EXPECT_EQ(App.Focus(), nullptr) << c.what;
        // Well past the 400 ms pause, so a repeat timer left behind would fire here. The release
        // and the key then try the held button and the focus in the same way.
        Now += 1000;
        App.FireTimers();
        App.PointerReleased(0, 0, PointerButtons::Left);
        Press(Keys::Up);
        EXPECT_FALSE(App.TimeToNextTimer().has_value()) << c.what;
    }
}

// The field with the base and the text, the buttons with faces and arrows,
// in each theme; disabled, everything in the disabled colours; at an end,
// that end's arrow in the disabled text colour.
TEST_F(SpinBoxTest, DrawsTheFieldAndTheButtonsFromTheThemeInEachState)
{
    const Rectangle up = Count.UpButtonArea();
    const Rectangle down = Count.DownButtonArea();
    // For a button 20 wide the arrow is 10 wide and 5 high, so the point lies 1.5 below the centre
    // for the up arrow and 1.5 above it for the down arrow.
    const auto arrowTip = [](const Rectangle& button, bool upward) {
        // Just inside the arrow, on its axis, near its base.
        const float width = std::round((button.Right - button.Left) / 2);
        const float height = std::round(width / 2);
        const float centre = (button.Top + button.Bottom) / 2;
        return Point{(button.Left + button.Right) / 2, upward ? centre + height / 2 - 1 : centre - height / 2 + 1};
    };
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        struct Case {
            const char* what;
            std::function<void()> set;
            Colour face, field, upArrow, downArrow;
        };
        const Case cases[] = {
            {"enabled", [&] { Count.SetValue(50); }, theme.Button, theme.Base, theme.Text, theme.Text},
            {"at the maximum", [&] { Count.SetValue(100); }, theme.Button, theme.Base, theme.DisabledText, theme.Text},
            {"at the minimum", [&] { Count.SetValue(0); }, theme.Button, theme.Base, theme.Text, theme.DisabledText},
            {"disabled",
             [&] {
                 Count.SetValue(50);
                 Count.SetEnabled(false);
             },
             theme.Window, theme.Window, theme.DisabledText, theme.DisabledText},
        };
        for (const Case& c : cases) {
            // The last case of the light theme leaves the box disabled, and without this the dark
            // theme's first cases would be drawn so too.
            Count.SetEnabled(true);
            c.set();
            OffscreenContext gl(200, 120);
            App.DrawGUI();
            const Pixels pixels(gl);
            const auto at = [&](Point point) { return pixels.At(point.X, point.Y); };
            // Two pixels in from the corner misses both the frame and the arrow, leaving the plain
            // face.
            EXPECT_EQ(at({up.Left + 2, up.Top + 2}), c.face) << c.what;
            EXPECT_EQ(at({down.Left + 2, down.Bottom - 3}), c.face) << c.what;
            // The frame keeps its colour in all four states, disabled included.
            EXPECT_EQ(at({up.Right - 1, up.Top + 5}), theme.Frame) << c.what;
            EXPECT_EQ(at(arrowTip(up, true)), c.upArrow) << c.what;
            EXPECT_EQ(at(arrowTip(down, false)), c.downArrow) << c.what;
            EXPECT_EQ(at({Count.Area().Left + 3, Count.Area().Top + 3}), c.field) << c.what;
            EXPECT_EQ(at({Count.Area().Left, Count.Area().Top + 5}), theme.Frame) << c.what;
        }
    }
}

// At its hint's width, the widest value shows whole, with the prefix and
// the suffix, without scrolling.
TEST_F(SpinBoxTest, TheHintFitsTheWidestValueWithItsPrefixAndSuffix)
{
    // -1000 is the longest text in this range, longer than the maximum, so a hint measured from
    // the maximum alone would be too narrow.
    Count.SetRange(-1000, 100);
    Count.SetPrefix("Total: ");
    Count.SetSuffix(" kg");
    Count.SetValue(-1000);
    // With no area of its own, the box cannot base the hint on its present size.
    Count.SetArea({0, 0, 0, 0});
    const SizeHint hint = Count.Hint();
    EXPECT_EQ(hint.Preferred.Height, Count.Field().Hint().Preferred.Height);
    Count.SetArea({0, 40, hint.Preferred.Width, 40 + hint.Preferred.Height});
    FocusField(Count);
    // The caret at the end of the text would make the field scroll if the text were wider than the
    // field, so an offset of 0 shows that it fits.
    Press(Keys::End);
    EXPECT_EQ(Count.Field().ScrollOffset(), 0) << "the text fits";
    const Theme& theme = Theme::Of(App);
    const float text = TextLayout(theme.Font, "Total: -1000 kg").Width();
    const float buttons = Count.UpButtonArea().Right - Count.UpButtonArea().Left;
    // The bound is the text rounded up, padding and frame on both sides, the buttons' width and 2
    // pixels to spare.
    EXPECT_LE(hint.Preferred.Width, std::ceil(text) + 2 * (theme.Padding + theme.FrameWidth) + buttons + 2)
        << "and no wider than that";
}

}  // namespace
}  // namespace mox::GUI::Testing
