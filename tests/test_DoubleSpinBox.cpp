// The double spin box against what Qt's QDoubleSpinBox does with the same
// text: decimals, the point, rounding, stepping and a suffix of more than
// one byte; and its lifetime through its own signal.
#include "support/WidgetTest.h"

#include <gui/DoubleSpinBox.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

class DoubleSpinBoxTest : public WidgetTest {
protected:
    DoubleSpinBoxTest()
    {
        // Reads the value inside the callback, so Seen also shows that Value() is already the new
        // one when the signal is sent.
        Scale.Connect(DoubleSpinBox::ValueChanged, [this](void*) { Seen.push_back(Scale.Value()); });
    }

    void Type(const std::string& text)
    {
        for (const char character : text) {
            // Goes through unsigned char so that a byte above 127 cannot turn negative and become
            // a huge character code. Each byte is sent as one character, so this suits ASCII text.
            App.TextEntered(static_cast<unsigned char>(character));
        }
    }
    // Focuses the field and clears it, as a user who selects all and deletes.
    void Clear()
    {
        // The click gives the field the focus, without which Ctrl+A and Backspace would not reach
        // it.
        const Rectangle field = Scale.Field().Area();
        Click(field.Left + 4, (field.Top + field.Bottom) / 2);
        Press(Keys::A, Modifiers::Control);
        Press(Keys::Backspace);
    }

    DoubleSpinBox Scale{App, {10, 10, 170, 40}, 0};
    std::vector<double> Seen;
};

TEST_F(DoubleSpinBoxTest, StartsAsQtsFromZeroToNinetyNineNinetyNineWithTwoDecimals)
{
    EXPECT_EQ(Scale.Value(), 0);
    EXPECT_EQ(Scale.Minimum(), 0);
    EXPECT_EQ(Scale.Maximum(), 99.99);
    EXPECT_EQ(Scale.Step(), 1);
    EXPECT_EQ(Scale.Decimals(), 2);
    EXPECT_EQ(Scale.Text(), "0.00");
}

TEST_F(DoubleSpinBoxTest, TypingTakesNumbersWithAPointAndNoMoreDecimalsThanItShows)
{
    struct Case {
        int decimals;
        double minimum, maximum;
        const char* typed;
        const char* shown;
        double value;
    };
    // A character that cannot lead to a valid number is dropped and typing goes on: "1e5" leaves
    // "15", and the last 0 of "100" is refused since 100 is above 99.99. Unfinished text is kept
    // as typed: "." counts as 0, and "1" with a minimum of 2.5 stays on show while the value is
    // 2.5.
    const Case cases[] = {
        {2, 0, 99.99, "1.234", "1.23", 1.23},
        {2, 0, 99.99, ".", ".", 0},
        {2, 0, 99.99, ".5", ".5", 0.5},
        {2, 0, 99.99, "5.", "5.", 5},
        {2, 0, 99.99, "1.2.", "1.2", 1.2},
        {2, 0, 99.99, "100", "10", 10},
        {2, 0, 99.99, "99.999", "99.99", 99.99},
        {2, 0, 99.99, "1,5", "15", 15},
        {2, 0, 99.99, "1e5", "15", 15},
        {2, 0, 99.99, "-1", "1", 1},
        {0, 0, 100, "1.", "1", 1},
        {3, -5, 5, "-.", "-.", 0},
        {3, -5, 5, "-.125", "-.125", -0.125},
        {3, -5, 5, "-5.5", "-5.", -5},
        {1, 2.5, 10, "1", "1", 2.5},
        {1, 2.5, 10, "10.5", "10.", 10},
        {2, 0, 99.99, "inf", "", 0},
        {2, 0, 99.99, "nan", "", 0},
    };
    for (const Case& c : cases) {
        // Decimals go first because the range is rounded to them: with none, a minimum of 2.5
        // could not stay 2.5.
        Scale.SetDecimals(c.decimals);
        Scale.SetRange(c.minimum, c.maximum);
        // Starts from 0 or, where the range leaves 0 out, from the minimum, so no value is left
        // over from the case before.
        Scale.SetValue(c.minimum <= 0 && c.maximum >= 0 ? 0 : c.minimum);
        Clear();
        Type(c.typed);
        EXPECT_EQ(Scale.Text(), c.shown) << c.minimum << ".." << c.maximum << " typed " << c.typed;
        EXPECT_DOUBLE_EQ(Scale.Value(), c.value) << c.minimum << ".." << c.maximum << " typed " << c.typed;
    }
}

TEST_F(DoubleSpinBoxTest, ValuesAndTheRangeAreRoundedToTheDecimalsAndShownWithThem)
{
    struct Case {
        int decimals;
        double set;
        double value;
        const char* shown;
    };
    // Halves go away from zero, so 2.5 gives 3. -0.001 becomes 0 and shows no minus sign. 0.1 +
    // 0.2 is slightly above 0.3 in binary and is rounded back to it. 1e9 and minus infinity end at
    // the limits.
    const Case cases[] = {
        {2, 1.004, 1.0, "1.00"},
        {2, 1.006, 1.01, "1.01"},
        {2, -0.001, 0, "0.00"},
        {0, 2.5, 3, "3"},
        {3, 0.1 + 0.2, 0.3, "0.300"},
        {2, 1e9, 99.99, "99.99"},
        {2, -std::numeric_limits<double>::infinity(), -99.99, "-99.99"},
    };
    for (const Case& c : cases) {
        Scale.SetDecimals(c.decimals);
        Scale.SetRange(c.decimals == 0 ? 0 : -99.99, 99.99);
        Scale.SetValue(c.set);
        EXPECT_DOUBLE_EQ(Scale.Value(), c.value) << c.set;
        EXPECT_EQ(Scale.Text(), c.shown) << c.set;
    }
    Scale.SetValue(0);
    // Fewer decimals round the limits as well as the value: 99.99 becomes 100.0.
    Scale.SetDecimals(1);
    EXPECT_EQ(Scale.Maximum(), 100) << "99.99 rounded to one decimal";
    Scale.SetValue(std::nan(""));
    EXPECT_EQ(Scale.Text(), "0.0") << "a value that is no number is ignored";
    EXPECT_THROW(Scale.SetRange(0, std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_EQ(Scale.Maximum(), 100) << "a refused range leaves the spin box as it was";
    Scale.SetDecimals(99);
    EXPECT_EQ(Scale.Decimals(), DoubleSpinBox::MostDecimals);
}

TEST_F(DoubleSpinBoxTest, StepsMoveByTheStepRoundedAndWrapFromTheEnds)
{
    Scale.SetRange(0, 1);
    Scale.SetStep(0.1);
    Scale.SetValue(0.8);
    // Drops the signal of SetValue(0.8), so that Seen starts with the first step.
    Seen.clear();
    // One step more than there is room for: 0.8 goes to 0.9 and 1.0, and the third step stays
    // there and sends no signal.
    for (int step = 0; step < 3; ++step) {
        Scale.StepUp();
    }
    Scale.SetStep(0);
    Scale.SetStep(std::nan(""));
    EXPECT_EQ(Scale.Step(), 0.1) << "steps not above 0 are ignored";
    Scale.SetWrapping(true);
    Scale.StepUp();
    Scale.StepDown();
    // The last two entries come from wrapping: up from 1 gives 0, and down from 0 gives 1. Values
    // are compared exactly, which rounding after every step allows, as sums of 0.1 would drift.
    EXPECT_EQ(Seen, (std::vector<double>{0.9, 1.0, 0.0, 1.0}));
    EXPECT_EQ(Scale.Text(), "1.00");
}

// "×" is two bytes of UTF-8: the suffix still frames the selection.
TEST_F(DoubleSpinBoxTest, ASuffixOfMoreThanOneByteFramesTheSelectedValue)
{
    Scale.SetSuffix(" \u00d7");
    Scale.SetValue(1.5);
    EXPECT_EQ(Scale.Text(), "1.50 \u00d7");
    const Rectangle field = Scale.Field().Area();
    Click(field.Left + 4, (field.Top + field.Bottom) / 2);
    // A step selects the number without its suffix, so the "3" typed next replaces "2.50" and
    // leaves the suffix standing.
    Press(Keys::Up);
    EXPECT_EQ(Scale.Field().SelectedText(), "2.50");
    Type("3");
    EXPECT_EQ(Scale.Text(), "3 \u00d7");
    EXPECT_EQ(Scale.Value(), 3);
}

TEST_F(DoubleSpinBoxTest, ADoubleSpinBoxDestroyedFromItsOwnSignalEndsItsInput)
{
    auto box = std::make_unique<DoubleSpinBox>(App, Rectangle{200, 10, 360, 40}, 0);
    // Set before connecting, or this change would already destroy the box.
    box->SetValue(1);
    box->Connect(DoubleSpinBox::ValueChanged, [&box](void*) { box.reset(); });
    const Rectangle field = box->Field().Area();
    Click(field.Left + 4, (field.Top + field.Bottom) / 2);
    // Goes from 1 to 2 and sends the signal, so the box and its field are destroyed while the
    // field's own key press is still being handled.
    Press(Keys::Up);
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(App.Focus(), nullptr);
    // Nothing has the focus now, so this key must not reach the destroyed field.
    Press(Keys::Up);
}

}  // namespace
}  // namespace mox::GUI::Testing
