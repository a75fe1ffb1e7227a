/*
 * Drives a text field through its Application as a host program would, with keys, characters,
 * pointer events, clipboard and compositions, and checks the text, caret, anchor, scroll offset,
 * signals and drawn pixels that result. Offsets are byte offsets into UTF-8 text, and a caret
 * equal to the anchor means no selection. Expected positions come from a separate TextLayout in
 * the theme's font, so a change of font or padding moves both sides of a check. The Application is
 * declared before its field, which is built with it and destroyed before it. Pixel checks read the
 * copy taken by the drawing fixture's Draw, so a change needs a new Draw before it can be seen.
 */
#include "support/KeySteps.h"
#include "support/OffscreenContext.h"

#include <gui/Application.h>
#include <gui/GlyphAtlas.h>
#include <gui/Painter.h>
#include <gui/TextField.h>
#include <gui/TextLayout.h>
#include <gui/Theme.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// क्ष: ka, virama, ssa, shaped as one cluster: one caret stop of 9 bytes.
const std::string Conjunct = "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7";
// e with a combining acute accent: one caret stop of 3 bytes.
const std::string AccentedE = "e\xCC\x81";
// אבג, three Hebrew letters of 2 bytes each.
const std::string Hebrew = "\xD7\x90\xD7\x91\xD7\x92";

// Keeps the registration trace of the fields out of the test's output; the
// fixtures' own fields are built after it.
class QuietTest : public ::testing::Test {
protected:
    // The base is built before a derived fixture's members and destroyed after them, so the trace
    // is off both while those fields are made and while they are taken down.
    QuietTest() { SetTraceOutput(nullptr); }
    // Output goes back to std::cout, not to whatever was set before the test, so a test program
    // that sends the trace elsewhere has to set it again after these tests.
    ~QuietTest() override { SetTraceOutput(&std::cout); }
};

// A focused field on an application of its own.
struct FocusedField {
    // The member initializers have run by now, so Field exists. Keys and characters go through App
    // to the focused field, and without this the steps of a table would not reach it.
    FocusedField() { App.SetFocus(&Field); }

    // Runs one step of a table: "type:TEXT" enters TEXT a character at a
    // time, "char:HEX" enters the one code point HEX (which may be none
    // of UTF-8's), "clip:TEXT" puts TEXT on the clipboard, "max:N" sets the maximum
    // length, "password" turns the password mode on, "logical" the logical
    // cursor movement, and anything else is a key.
    void Run(const std::string& step)
    {
        // rfind with position 0 can match at the start of the step and nowhere else, which makes
        // it a starts-with test. The prefixes come before the key names, so text after the colon
        // is not read as a key.
        if (step.rfind("type:", 0) == 0) {
            const std::string text = step.substr(5);
            // DecodeOne moves at past the character it read, which is why the loop has no
            // increment of its own. An accent is therefore entered separately, after its letter,
            // as from a keyboard.
            for (std::size_t at = 0; at < text.size();) {
                App.TextEntered(DecodeOne(text, at));
            }
        } else if (step.rfind("char:", 0) == 0) {
            // Passes the number on unchecked, so a row can send a surrogate such as D800 or a
            // value past the Unicode range such as 110000, which decoding a string is no way to
            // get.
            App.TextEntered(static_cast<char32_t>(std::stoul(step.substr(5), nullptr, 16)));
        } else if (step.rfind("clip:", 0) == 0) {
            App.Clipboard().SetText(step.substr(5));
        } else if (step.rfind("max:", 0) == 0) {
            // The limit counts caret stops, not bytes: with max:3 the table expects a, b and the
            // 9-byte conjunct to fit, 11 bytes in all.
            Field.SetMaximumLength(std::stoul(step.substr(4)));
        } else if (step == "password") {
            Field.SetPassword(true);
        } else if (step == "logical") {
            Field.SetCursorMoveStyle(CursorMoveStyle::Logical);
        } else {
            // A step that matched nothing above ends up here, so a misspelt command is handed to
            // ParseKey as if it were a key.
            const KeyEvent key = ParseKey(step);
            App.KeyPressed(key.Key, key.Modifiers);
        }
    }

    // The order matters: Field's initializer takes App, and members are destroyed in reverse, so
    // the field goes while its application still exists.
    Application App;
    TextField Field{App, Rectangle(10, 10, 210, 40), 0};
};

// One row of the editing table: the steps run in order on a new field, and the rest is the state
// expected after the last of them. A clipboard left as nullopt is not compared, which is not the
// same as expecting it to be empty.
struct EditingCase {
    const char* Name;
    std::vector<std::string> Steps;
    std::string Text;
    // Caret is the end that moves and Anchor the end that stays: hello with Shift+Left pressed
    // twice gives caret 3 and anchor 5.
    std::size_t Caret;
    std::size_t Anchor;
    // What the clipboard holds at the end, when the case says.
    std::optional<std::string> Clipboard = std::nullopt;
};

// Gives an empty string when times is zero or negative, as the loop then does not run.
std::string Repeat(const std::string& text, int times)
{
    std::string repeated;
    for (int time = 0; time < times; ++time) {
        repeated += text;
    }
    return repeated;
}

using TextFieldEditingTest = QuietTest;

// Runs the table row by row. The undo rows pin down what counts as one step: typing goes back by
// the word, so hello world becomes hello with its space and the caret at 6, while a paste is a
// step of its own, and undoing it also restores the selection it replaced, caret 3 and anchor 5. A
// cut paste keeps whole caret stops, so a conjunct or an accented letter is either kept entirely
// or dropped.
TEST_F(TextFieldEditingTest, KeySequencesGiveTheirTextCaretAndSelection)
{
    // The stops lie at 0 to 4, then 6, 8 and 10 in the Hebrew, then 11 to 14. On screen the Hebrew
    // runs from right to left, so six visual Rights from Home visit 1, 2, 3, 4, 8, 6, while six
    // logical ones visit 1, 2, 3, 4, 6, 8.
    const std::string hebrewInLatin = "abc " + Hebrew + " def";  // Hebrew from 4 to 10
    // Conjuncts and accented letters move and delete as one stop, but a ligature keeps a stop for
    // each of its letters: after ffi two Lefts reach 1, and an x typed there gives fxfi with the
    // caret at 2. In password mode words do not count: Ctrl+Left goes to the start and
    // Ctrl+Backspace takes one character. Copying and cutting then leave both the text and the
    // clipboard as they were.
    const EditingCase cases[] = {
        {"typing", {"type:abc"}, "abc", 3, 3},
        {"characters at the first code point of each longer UTF-8 form (U+0080 is a control)",
         {"char:A0", "char:800", "char:10000"},
         "\xC2\xA0\xE0\xA0\x80\xF0\x90\x80\x80",
         9,
         9},
        {"characters at the last code point of each UTF-8 length",
         {"char:7E", "char:7FF", "char:FFFF", "char:10FFFF"},
         "~\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
         10,
         10},
        {"surrogates and values past U+10FFFF are no characters",
         {"char:D800", "char:DFFF", "char:110000", "char:1F"},
         "",
         0,
         0},
        {"the accent moves with its letter", {"type:a" + AccentedE + "b", "Left", "Left"}, "a" + AccentedE + "b", 1, 1},
        {"backspace deletes the letter and its accent", {"type:a" + AccentedE, "Backspace"}, "a", 1, 1},
        {"the conjunct is one stop", {"type:a" + Conjunct, "Left"}, "a" + Conjunct, 1, 1},
        {"backspace deletes the whole conjunct", {"type:a" + Conjunct, "Backspace"}, "a", 1, 1},
        {"backspace deletes one letter of a ligature", {"type:offi", "Backspace"}, "off", 3, 3},
        {"two backspaces delete two letters of a ligature", {"type:fit", "Backspace", "Backspace"}, "f", 1, 1},
        {"the arrows stop inside a ligature", {"type:ffi", "Left", "Left", "type:x"}, "fxfi", 2, 2},
        {"delete deletes the whole conjunct", {"type:" + Conjunct + "a", "Home", "Delete"}, "a", 0, 0},
        {"Hebrew inside Latin: across the screen, right to left through the Hebrew word's letters",
         {"type:" + hebrewInLatin, "Home", "Right", "Right", "Right", "Right", "Right", "Right"},
         hebrewInLatin,
         6,
         6},
        {"Hebrew inside Latin: across the screen and back",
         {"type:" + hebrewInLatin, "Home", "Right", "Right", "Right", "Right", "Right", "Right", "Left", "Left"},
         hebrewInLatin,
         4,
         4},
        {"Hebrew inside Latin: across the screen past the Hebrew word",
         {"type:" + hebrewInLatin, "Home", "Ctrl+Right", "Right", "Right", "Right", "Right", "Right"},
         hebrewInLatin,
         11,
         11},
        {"Hebrew inside Latin: logical order",
         {"logical", "type:" + hebrewInLatin, "Home", "Right", "Right", "Right", "Right", "Right", "Right"},
         hebrewInLatin,
         8,
         8},
        {"Hebrew inside Latin: a selection collapses to its edge on the arrow's side",
         {"type:" + hebrewInLatin, "Home", "Ctrl+Right", "Right", "Ctrl+Shift+Right", "Left"},
         hebrewInLatin,
         4,
         4},
        {"Hebrew inside Latin: selecting the Hebrew word",
         {"type:" + hebrewInLatin, "Home", "Ctrl+Right", "Right", "Ctrl+Shift+Right"},
         hebrewInLatin,
         10,
         4},
        {"Hebrew inside Latin: typing in it",
         {"logical", "type:" + hebrewInLatin, "Home", "Ctrl+Right", "Right", "Right", "type:x"},
         "abc \xD7\x90x\xD7\x91\xD7\x92 def",
         7,
         7},
        {"right-to-left paragraph: Right goes back", {"type:" + Hebrew, "Right"}, Hebrew, 4, 4},
        {"right-to-left paragraph: Left goes on", {"type:" + Hebrew, "Home", "Left"}, Hebrew, 2, 2},
        {"right-to-left paragraph, logical: Right goes back", {"logical", "type:" + Hebrew, "Right"}, Hebrew, 4, 4},
        {"a password's bullets read left to right", {"password", "type:" + Hebrew, "Home", "Right"}, Hebrew, 2, 2},
        {"shift and arrows select", {"type:hello", "Shift+Left", "Shift+Left"}, "hello", 3, 5},
        {"typing replaces the selection", {"type:hello", "Shift+Left", "Shift+Left", "type:p"}, "help", 4, 4},
        {"left ends a selection at its start", {"type:hello", "Left", "Shift+Home", "Left"}, "hello", 0, 0},
        {"right ends a selection at its end",
         {"type:hello", "Home", "Shift+Right", "Shift+Right", "Right"},
         "hello",
         2,
         2},
        {"select all and type", {"type:hello", "Ctrl+A", "type:x"}, "x", 1, 1},
        {"shift and end", {"type:hello", "Home", "Right", "Shift+End"}, "hello", 5, 1},
        {"ctrl+left by word", {"type:one two three", "Ctrl+Left"}, "one two three", 8, 8},
        {"ctrl+left twice", {"type:one two three", "Ctrl+Left", "Ctrl+Left"}, "one two three", 4, 4},
        {"ctrl+right to the end of the word", {"type:one two three", "Home", "Ctrl+Right"}, "one two three", 3, 3},
        {"ctrl+right past punctuation", {"type:one, two", "Home", "Ctrl+Right", "Ctrl+Right"}, "one, two", 8, 8},
        {"ctrl+shift+left selects a word", {"type:one two", "Ctrl+Shift+Left"}, "one two", 4, 7},
        {"ctrl+backspace deletes a word", {"type:one two", "Ctrl+Backspace"}, "one ", 4, 4},
        {"ctrl+delete deletes a word", {"type:one two", "Home", "Ctrl+Delete"}, " two", 0, 0},
        {"backspace at the start", {"type:a", "Home", "Backspace"}, "a", 0, 0},
        {"delete at the end", {"type:a", "Delete"}, "a", 1, 1},
        {"copy and paste", {"type:ab", "Ctrl+A", "Ctrl+C", "End", "Ctrl+V"}, "abab", 4, 4, "ab"},
        {"cut and paste twice",
         {"type:hello", "Shift+Home", "Ctrl+X", "Ctrl+V", "Ctrl+V"},
         "hellohello",
         10,
         10,
         "hello"},
        {"cutting nothing keeps the clipboard", {"clip:kept", "type:a", "Ctrl+X"}, "a", 1, 1, "kept"},
        {"paste replaces the selection", {"clip:XY", "type:abc", "Shift+Left", "Ctrl+V"}, "abXY", 4, 4},
        {"a pasted line break becomes a space", {"clip:a\r\nb\nc", "Ctrl+V"}, "a b c", 5, 5},
        {"undo after paste", {"type:ab", "clip:XY", "Ctrl+V", "Ctrl+Z"}, "ab", 2, 2},
        {"redo with ctrl+shift+z", {"type:ab", "clip:XY", "Ctrl+V", "Ctrl+Z", "Ctrl+Shift+Z"}, "abXY", 4, 4},
        {"redo with ctrl+y", {"type:ab", "clip:XY", "Ctrl+V", "Ctrl+Z", "Ctrl+Y"}, "abXY", 4, 4},
        {"undo twice after paste", {"type:ab", "clip:XY", "Ctrl+V", "Ctrl+Z", "Ctrl+Z"}, "", 0, 0},
        {"undo brings back the selection a paste replaced",
         {"type:hello", "Shift+Left", "Shift+Left", "clip:p", "Ctrl+V", "Ctrl+Z"},
         "hello",
         3,
         5},
        {"undo a word at a time", {"type:hello world", "Ctrl+Z"}, "hello ", 6, 6},
        {"undo typing in the middle", {"type:ac", "Left", "type:b", "Ctrl+Z"}, "ac", 1, 1},
        {"undo with nothing to undo", {"Ctrl+Z", "Ctrl+Y"}, "", 0, 0},
        {"a paste longer than the maximum is cut", {"max:5", "type:ab", "clip:cdefgh", "Ctrl+V"}, "abcde", 5, 5},
        {"the cut keeps the conjunct whole",
         {"max:3", "type:a", "clip:b" + Conjunct + "c", "Ctrl+V"},
         "ab" + Conjunct,
         11,
         11},
        {"the cut keeps the accent with its letter",
         {"max:2", "clip:a" + AccentedE + "b", "Ctrl+V"},
         "a" + AccentedE,
         4,
         4},
        {"typing stops at the maximum", {"max:2", "type:abc"}, "ab", 2, 2},
        {"undo after a cut paste", {"max:3", "type:a", "clip:bcdef", "Ctrl+V", "Ctrl+Z"}, "a", 1, 1},
        {"enter does not edit", {"type:a", "Enter"}, "a", 1, 1},
        {"a password copies nothing",
         {"password", "clip:kept", "type:secret", "Ctrl+A", "Ctrl+C"},
         "secret",
         6,
         0,
         "kept"},
        {"a password cuts nothing",
         {"password", "clip:kept", "type:secret", "Ctrl+A", "Ctrl+X"},
         "secret",
         6,
         0,
         "kept"},
        {"a password still pastes", {"password", "clip:pw", "Ctrl+V"}, "pw", 2, 2},
        {"ctrl+left in a password goes to the start", {"password", "type:ab cd", "Ctrl+Left"}, "ab cd", 0, 0},
        {"ctrl+backspace in a password deletes a character",
         {"password", "type:ab cd", "Ctrl+Backspace"},
         "ab c",
         4,
         4},
        {"a thousand characters and home",
         {"type:" + Repeat("x", 1000), "Home", "Shift+Right"},
         Repeat("x", 1000),
         1,
         0},
    };
    for (const EditingCase& c : cases) {
        // A new field for each row, so that text, undo history, maximum length, password mode and
        // cursor style do not carry over into the next one.
        FocusedField editor;
        for (const std::string& step : c.Steps) {
            editor.Run(step);
        }
        // EXPECT rather than ASSERT: a failing row is reported under its name and the rows after
        // it still run.
        EXPECT_EQ(editor.Field.Text(), c.Text) << c.Name;
        EXPECT_EQ(editor.Field.Caret(), c.Caret) << c.Name;
        EXPECT_EQ(editor.Field.Anchor(), c.Anchor) << c.Name;
        if (c.Clipboard) {
            EXPECT_EQ(editor.App.Clipboard().Text(), *c.Clipboard) << c.Name;
        }
    }
}

// A field with a settable clock, and where the pointer must go to reach an
// offset of its text.
class TextFieldPointerTest : public QuietTest {
protected:
    // The lambda reads Ticks when the time is asked for, not when it is installed, so a test moves
    // the clock by changing the member.
    TextFieldPointerTest()
    {
        App.SetTimeSource([this] { return Ticks; });
        // The words are hello at 0 to 5, big at 6 to 9 and world at 10 to 15. SetText leaves the
        // caret at the end, 15, and the tests below count on both.
        Field.SetText("hello big world");
    }

    // Adds the frame, the padding and the caret's place in the layout to the field's left edge,
    // then takes off the scroll offset. The result holds for the scroll offset of the moment, and
    // for text that starts at the left edge of the field.
    float XOf(std::size_t offset) const
    {
        const Theme& theme = Theme::Of(App);
        const TextLayout layout(theme.Font, Field.Text());
        return Area.Left + theme.FrameWidth + theme.Padding + layout.CaretPosition(offset).X - Field.ScrollOffset();
    }

    // Does not move the clock. Two calls in a row have the same time, so at the same offset they
    // make a double click unless the test changes Ticks in between.
    void Click(std::size_t offset, unsigned modifiers = 0)
    {
        App.PointerPressed(XOf(offset), Middle, PointerButtons::Left, modifiers);
        App.PointerReleased(XOf(offset), Middle, PointerButtons::Left);
    }

    // Takes the anchor first and the caret second, so 1, 0 is a selection made leftwards.
    void ExpectSelection(std::size_t anchor, std::size_t caret) const
    {
        EXPECT_EQ(Field.Anchor(), anchor);
        EXPECT_EQ(Field.Caret(), caret);
    }

    // Set by hand in the tests: clicks 100 apart count as one series, clicks 401 apart do not.
    clock_t Ticks = 1000;
    Application App;
    // Stands before Field because Field's initializer reads it. Its numbers are left, top, right
    // and bottom, which makes the field 200 wide and 30 high, with Middle halfway between top 10
    // and bottom 40.
    const Rectangle Area{10, 10, 210, 40};
    const float Middle = 25;
    TextField Field{App, Area, 0};
};

// The first click sets caret and anchor together. The second, with Shift, leaves the anchor at 3
// and moves the caret alone to 9.
TEST_F(TextFieldPointerTest, AClickPlacesTheCaretAndTakesTheFocus)
{
    Click(3);
    EXPECT_EQ(App.Focus(), &Field);
    ExpectSelection(3, 3);
    // Puts the clicks far enough apart in time for the second to be a single click of its own.
    Ticks += 1000;
    Click(9, Modifiers::Shift);
    ExpectSelection(3, 9);
}

// The first press is 2 inside the right edge, beyond the end of the text, and goes to 15. The
// second is 1 inside the left edge, before the text starts, and goes to 0.
TEST_F(TextFieldPointerTest, AClickBesideTheTextGoesToItsNearestEnd)
{
    App.PointerPressed(Area.Right - 2, Middle, PointerButtons::Left);
    ExpectSelection(15, 15);
    App.PointerReleased(Area.Right - 2, Middle, PointerButtons::Left);
    Ticks += 1000;
    App.PointerPressed(Area.Left + 1, Middle, PointerButtons::Left);
    ExpectSelection(0, 0);
}

TEST_F(TextFieldPointerTest, ADragSelectsUntilTheRelease)
{
    App.PointerPressed(XOf(1), Middle, PointerButtons::Left);
    App.PointerMoved(XOf(4), Middle);
    ExpectSelection(1, 4);
    // Left of the text and 40 below the middle, outside the field altogether. The field holding
    // the press still follows the pointer, and the height makes no difference to the offset.
    App.PointerMoved(XOf(0) - 30, Middle + 40);
    ExpectSelection(1, 0);
    App.PointerReleased(XOf(0), Middle, PointerButtons::Left);
    // The button is up, so this move must change nothing. A field that missed the release would go
    // on selecting up to 7.
    App.PointerMoved(XOf(7), Middle);
    ExpectSelection(1, 0);
}

// Offset 7 lies inside big. Clicks go round in threes: the first places the caret, the second
// selects the word from 6 to 9, the third the whole text from 0 to 15, and the fourth starts over.
TEST_F(TextFieldPointerTest, DoubleAndTripleClicksSelectAWordAndEverything)
{
    Click(7);
    Ticks += 100;
    Click(7);
    ExpectSelection(6, 9);
    Ticks += 100;
    Click(7);
    ExpectSelection(0, 15);
    Ticks += 100;
    Click(7);
    ExpectSelection(7, 7);
    Ticks += 100;
    Click(7);
    SCOPED_TRACE("the fifth click is the second of a new round");
    ExpectSelection(6, 9);
}

// Jumps the clock between the ends of its range, where a plain difference of the two times does
// not fit a signed clock_t, and then sets it back a little. The click after each jump must count
// as a first click.
TEST_F(TextFieldPointerTest, AClockThatJumpsBackOrAcrossItsRangeMakesNoDoubleClick)
{
    Ticks = std::numeric_limits<clock_t>::max();
    Click(7);
    Ticks = std::numeric_limits<clock_t>::min();
    Click(7);
    ExpectSelection(7, 7);
    // At the same time and place as the click before, so it continues that one's series. The jump
    // to the other end of the range that follows must break it off.
    Click(7);
    Ticks = std::numeric_limits<clock_t>::max();
    Click(7);
    ExpectSelection(7, 7);
    // Only 100 away, close enough for a double click if the clock had gone forwards. The direction
    // has to count, not just the distance.
    Ticks -= 100;
    Click(7);
    ExpectSelection(7, 7);
}

// The word that was double-clicked, 6 to 9, stays selected whole while the pointer is elsewhere.
// Dragging to 12, inside world, gives 6 to 15. Dragging to 2, inside hello, turns the selection
// round: the anchor moves to the word's far end, 9, and the caret to 0. Back inside the word both
// return to 6 and 9.
TEST_F(TextFieldPointerTest, ADragAfterADoubleClickSelectsWholeWords)
{
    Click(7);
    Ticks += 100;
    App.PointerPressed(XOf(7), Middle, PointerButtons::Left);
    App.PointerMoved(XOf(12), Middle);
    ExpectSelection(6, 15);
    App.PointerMoved(XOf(2), Middle);
    ExpectSelection(9, 0);
    App.PointerMoved(XOf(8), Middle);
    ExpectSelection(6, 9);
    App.PointerReleased(XOf(8), Middle, PointerButtons::Left);
}

TEST_F(TextFieldPointerTest, ADragAsFarAsFloatGoesSelectsToAnEnd)
{
    App.PointerPressed(XOf(3), Middle, PointerButtons::Left);
    // Far beyond what an integer can hold, so a position that is converted must be limited first.
    // The expected caret is the end of the text, 15.
    App.PointerMoved(1e30f, 1e30f);
    ExpectSelection(3, 15);
    App.PointerMoved(-1e30f, -std::numeric_limits<float>::infinity());
    ExpectSelection(3, 0);
    // NaN is neither less nor greater than any number, so a comparison with the edges does not
    // place it. The selection is expected to stay at 3 and 0.
    App.PointerMoved(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN());
    ExpectSelection(3, 0);
    App.PointerReleased(XOf(3), Middle, PointerButtons::Left);
}

// One limit at a time: the second click is at the same place but 401 later, the third comes after
// 100 but at another offset. Each must place the caret as a first click does.
TEST_F(TextFieldPointerTest, ClicksTooSlowOrTooFarApartAreSingle)
{
    Click(7);
    Ticks += 401;
    Click(7);
    ExpectSelection(7, 7);
    Ticks += 100;
    Click(12);
    ExpectSelection(12, 12);
}

TEST_F(TextFieldPointerTest, OtherButtonsAreNotTheFieldsToHandle)
{
    // False tells the caller that nobody took the press, and the caret stays at 15, where the
    // fixture's SetText put it.
    EXPECT_FALSE(App.PointerPressed(XOf(3), Middle, PointerButtons::Right));
    ExpectSelection(15, 15);
}

TEST_F(TextFieldPointerTest, AClickInAScrolledFieldFindsTheOffsetUnderThePointer)
{
    Field.SetText(Repeat("x", 1000));
    App.SetFocus(&Field);
    // End brings the caret at 1000 into view, which scrolls the field. The assertion that follows
    // stops the test if it did not, since an unscrolled field would prove nothing here.
    App.KeyPressed(Keys::End, 0);
    ASSERT_GT(Field.ScrollOffset(), 0);
    // Taken once, after the scrolling, because XOf subtracts the scroll offset of the moment.
    // Offset 990 is ten letters from the end and so among those in view.
    const float x = XOf(990);
    App.PointerPressed(x, Middle, PointerButtons::Left);
    ExpectSelection(990, 990);
}

using TextFieldScrollTest = QuietTest;

// Follows one field through typing, deleting, moving and emptying. The two things held to are that
// the caret lies within the inner width, and that no room stays blank after the text while some of
// it is scrolled out on the left.
TEST_F(TextFieldScrollTest, TheCaretStaysInView)
{
    Application app;
    TextField field(app, Rectangle(0, 0, 120, 30), 0);
    app.SetFocus(&field);
    const Theme& theme = Theme::Of(app);
    const float inner = 120 - 2 * (theme.FrameWidth + theme.Padding);
    // Lays the text out anew on each call instead of asking the field, so the field's scroll
    // offset is checked against an independent position of the caret.
    const auto caretShown = [&] {
        const float x = TextLayout(theme.Font, field.Text()).CaretPosition(field.Caret()).X - field.ScrollOffset();
        return x >= 0 && x <= inner;
    };
    for (int typed = 0; typed < 100; ++typed) {
        app.TextEntered(U'w');
        ASSERT_TRUE(caretShown()) << typed;
    }
    EXPECT_GT(field.ScrollOffset(), 0);
    // The room for text is the inner width less the caret, which is the frame width rounded but at
    // least 1. With an inner width of 110 and a frame of 1 that is 109, so a text 300 wide must be
    // scrolled by 191 to end exactly at the edge.
    const float room = inner - std::max(1.0f, std::round(theme.FrameWidth));
    for (int deleted = 0; deleted < 10; ++deleted) {
        app.KeyPressed(Keys::Backspace, 0);
        const float width = TextLayout(theme.Font, field.Text()).Width();
        ASSERT_FLOAT_EQ(field.ScrollOffset(), width - room) << "no room left blank after the text, " << deleted;
    }
    app.KeyPressed(Keys::Home, 0);
    EXPECT_EQ(field.ScrollOffset(), 0);
    // Ten of the hundred letters are gone, so the last ten presses find the caret at the end
    // already and must leave it in view.
    for (int moved = 0; moved < 100; ++moved) {
        app.KeyPressed(Keys::Right, 0);
        ASSERT_TRUE(caretShown()) << moved;
    }
    app.KeyPressed(Keys::A, Modifiers::Control);
    app.KeyPressed(Keys::Backspace, 0);
    EXPECT_EQ(field.ScrollOffset(), 0) << "an empty field is not scrolled";
}

// A field whose signals are logged, and which a callback may destroy.
class TextFieldSignalTest : public QuietTest {
protected:
    // The members are complete when this body runs, so the callbacks can use Log and DestroyOn
    // from the first signal on.
    TextFieldSignalTest()
    {
        Connect(*Field);
        App.SetFocus(Field.get());
    }

    // Must be given the field that Field owns, because the callbacks reset Field and not the
    // parameter. A field made later has no connections until this is called for it.
    void Connect(TextField& field)
    {
        field.Connect(TextField::TextChanged, [this, &field](void*) {
            // Logged before the reset: field refers to the object that the reset destroys, so its
            // text can't be read afterwards.
            Log.push_back("TextChanged " + field.Text());
            if (DestroyOn == TextField::TextChanged) {
                Field.reset();
            }
        });
        field.Connect(TextField::Activated, [this, &field](void*) {
            Log.push_back("Activated " + field.Text());
            if (DestroyOn == TextField::Activated) {
                Field.reset();
            }
        });
    }

    // Hands the log over and leaves an empty one, so a check sees what was emitted since the last
    // call and nothing older.
    std::vector<std::string> TakeLog() { return std::exchange(Log, {}); }

    Application App;
    std::unique_ptr<TextField> Field = std::make_unique<TextField>(App, Rectangle(0, 0, 200, 30), 0);
    std::vector<std::string> Log;
    // The name of the signal whose callback destroys the field. Until a test sets it, the
    // callbacks only log.
    std::string DestroyOn;
};

TEST_F(TextFieldSignalTest, TextChangedFollowsEveryChangeAndNothingElse)
{
    App.TextEntered(U'h');
    App.TextEntered(U'i');
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"TextChanged h", "TextChanged hi"}));

    // None of these changes the text, but the copy puts hi on the clipboard, and the paste further
    // down relies on it.
    App.KeyPressed(Keys::Left, 0);
    App.KeyPressed(Keys::A, Modifiers::Control);
    App.KeyPressed(Keys::C, Modifiers::Control);
    App.KeyPressed(Keys::Y, Modifiers::Control);
    App.KeyPressed(Keys::End, 0);
    App.KeyPressed(Keys::Delete, 0);
    Field->SetText("hi");
    EXPECT_TRUE(TakeLog().empty()) << "moves, copies, nothing to redo or delete, the same text";

    // The two letters were typed as one undo step, so the text becomes empty. The paste then adds
    // the copied hi to new, and the two limits cut newhi to newh and to ne. Lowering the maximum
    // below the text's length is a change and emits the signal as an edit does.
    App.KeyPressed(Keys::Z, Modifiers::Control);
    Field->SetText("new");
    App.KeyPressed(Keys::V, Modifiers::Control);
    Field->SetMaximumLength(4);
    Field->SetMaximumLength(2);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"TextChanged ", "TextChanged new", "TextChanged newhi", "TextChanged newh",
                                        "TextChanged ne"}));
}

// A validator refuses every edit of the user whose text it says no to, as
// Qt's validators do: text, caret, selection and history stay, nothing is
// emitted. The program's own SetText is not checked.
TEST_F(TextFieldSignalTest, AValidatorRefusesTheUsersEditsItSaysNoToAndLeavesEverythingAsItWas)
{
    // Accepts digits alone, and the empty text too, since nothing is found in it that is not a
    // digit.
    Field->SetValidator([](std::string_view text) { return text.find_first_not_of("0123456789") == text.npos; });
    // The x is refused between accepted digits, and the 3 after it must still go in behind the 2.
    for (const char32_t typed : {U'1', U'2', U'x', U'3'}) {
        App.TextEntered(typed);
    }
    EXPECT_EQ(Field->Text(), "123");
    // From the end at 3 to 2, then on to 1 with Shift, which selects the digit 2. Pasting a would
    // give 1a3 and is refused. Pasting 45 over the same selection gives 1453.
    App.KeyPressed(Keys::Left, 0);
    App.KeyPressed(Keys::Left, Modifiers::Shift);
    App.Clipboard().SetText("a");
    App.KeyPressed(Keys::V, Modifiers::Control);
    EXPECT_EQ(Field->Text(), "123") << "a refused paste";
    EXPECT_EQ(Field->Anchor(), 2U);
    EXPECT_EQ(Field->Caret(), 1U) << "the selection stays";
    App.Clipboard().SetText("45");
    App.KeyPressed(Keys::V, Modifiers::Control);
    EXPECT_EQ(Field->Text(), "1453");
    App.KeyPressed(Keys::Z, Modifiers::Control);
    EXPECT_EQ(Field->Text(), "123") << "the refused edits left the history as it was";
    App.KeyPressed(Keys::Z, Modifiers::Control);
    EXPECT_EQ(Field->Text(), "") << "the typing, undone as one step";
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"TextChanged 1", "TextChanged 12", "TextChanged 123", "TextChanged 1453",
                                        "TextChanged 123", "TextChanged "}));

    // The opposite rule, refusing just the empty text, so that removing the single character is
    // what gets refused, by Backspace and by cutting.
    Field->SetValidator([](std::string_view text) { return !text.empty(); });
    Field->SetText("7");
    App.KeyPressed(Keys::Backspace, 0);
    App.KeyPressed(Keys::A, Modifiers::Control);
    App.KeyPressed(Keys::X, Modifiers::Control);
    EXPECT_EQ(Field->Text(), "7") << "deleting and cutting are edits too";
    Field->SetText("");
    EXPECT_EQ(Field->Text(), "") << "SetText is not checked";
    // Assigning an empty function takes the validator away, so the letter typed next is accepted.
    Field->SetValidator({});
    App.TextEntered(U'x');
    EXPECT_EQ(Field->Text(), "x") << "an empty validator accepts everything";
}

TEST_F(TextFieldSignalTest, EnterActivatesOncePerPress)
{
    App.TextEntered(U'a');
    // Throws away the signal for the typed a, leaving the activations alone in the log.
    TakeLog();
    EXPECT_TRUE(App.KeyPressed(Keys::Enter, 0));
    // The third argument marks a repeat of a key held down. The field still takes the key, hence
    // true, but emits nothing, so three calls leave two entries. The keypad's Enter counts like
    // the other.
    EXPECT_TRUE(App.KeyPressed(Keys::Enter, 0, true));
    EXPECT_TRUE(App.KeyPressed(Keys::KeypadEnter, 0));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Activated a", "Activated a"}));
}

TEST_F(TextFieldSignalTest, KeysTheFieldDoesNotUseGoOn)
{
    // A second field on the same application, to give Tab somewhere to go. It is a local, so it is
    // destroyed before the fixture's App.
    TextField next(App, Rectangle(0, 40, 200, 70), 0);
    EXPECT_FALSE(App.KeyPressed(Keys::Up, 0));
    EXPECT_FALSE(App.KeyPressed(Keys::Escape, 0));
    EXPECT_TRUE(App.KeyPressed(Keys::Tab, 0));
    EXPECT_EQ(App.Focus(), &next) << "Tab moves the focus on";
}

// Goes through the ways an edit or Enter reaches a callback and destroys the field inside it. The
// code that emitted the signal then returns into an object that is gone and must not touch it, and
// the application must drop its focus.
TEST_F(TextFieldSignalTest, ACallbackMayDestroyTheField)
{
    const struct {
        const char* Signal;
        std::function<void(Application&)> Trigger;
    } cases[] = {
        {TextField::TextChanged, [](Application& app) { app.TextEntered(U'a'); }},
        {TextField::TextChanged, [](Application& app) { app.KeyPressed(Keys::V, Modifiers::Control); }},
        {TextField::TextChanged, [](Application& app) { app.KeyPressed(Keys::Z, Modifiers::Control); }},
        {TextField::TextChanged, [](Application& app) { app.KeyPressed(Keys::X, Modifiers::Control); }},
        {TextField::TextChanged, [](Application& app) { app.KeyPressed(Keys::Backspace, 0); }},
        {TextField::Activated, [](Application& app) { app.KeyPressed(Keys::Enter, 0); }},
    };
    for (const auto& c : cases) {
        // Replaces the field of the round before, which is null by then, or the fixture's own in
        // the first round. Connections and focus belonged to that one and have to be made again.
        Field = std::make_unique<TextField>(App, Rectangle(0, 0, 200, 30), 0);
        Connect(*Field);
        App.SetFocus(Field.get());
        App.Clipboard().SetText("pasted");
        App.TextEntered(U'x');
        // With the x selected, typing, pasting, cutting and Backspace each have something to
        // change. A trigger that changed nothing would emit no signal, and the field would
        // survive.
        App.KeyPressed(Keys::A, Modifiers::Control);
        // Set after the preparation, because typing the x emits TextChanged as well and would
        // destroy the field too early.
        DestroyOn = c.Signal;
        c.Trigger(App);
        EXPECT_EQ(Field, nullptr) << c.Signal;
        EXPECT_EQ(App.Focus(), nullptr);
        EXPECT_FALSE(App.KeyPressed(Keys::Left, 0)) << "nothing is left to take keys";
        // Has to be cleared before the next round, whose first typed x would otherwise destroy the
        // new field.
        DestroyOn.clear();
        TakeLog();
    }
}

// A host clipboard that runs an action when it is read or written, as a
// window system's event processing may.
class ActingClipboard : public Clipboard {
public:
    // The action must be callable, as it is run without a check and calling an empty std::function
    // throws.
    explicit ActingClipboard(std::function<void()> action) : Action(std::move(action)) {}
    std::string Text() override
    {
        // Runs before the text is returned, so the field that asked may be gone by the time it
        // would get the answer.
        Action();
        return "pasted";
    }
    // Drops the text it is given: the action is what matters here, and reading returns pasted
    // regardless.
    void SetText(const std::string&) override { Action(); }

private:
    std::function<void()> Action;
};

TEST_F(TextFieldSignalTest, AFieldDestroyedDuringAPasteOrACutDoesNothingMore)
{
    // The application owns this clipboard from here on. The action resets whatever Field holds at
    // that time, so it serves the second field below as well.
    App.SetClipboard(std::make_unique<ActingClipboard>([this] { Field.reset(); }));
    App.KeyPressed(Keys::V, Modifiers::Control);
    EXPECT_EQ(Field, nullptr);
    EXPECT_TRUE(TakeLog().empty());

    // Starts with a text, so that cutting has something to write to the clipboard. The field is
    // destroyed by that write, and an empty log shows that it did not go on to delete the
    // selection and emit TextChanged.
    Field = std::make_unique<TextField>(App, Rectangle(0, 0, 200, 30), 0, "text");
    Connect(*Field);
    App.SetFocus(Field.get());
    App.KeyPressed(Keys::A, Modifiers::Control);
    App.KeyPressed(Keys::X, Modifiers::Control);
    EXPECT_EQ(Field, nullptr);
    EXPECT_TRUE(TakeLog().empty());
}

// A composition is shown inside the line as the text would be: on one
// line, without controls, its caret where it was in what is kept.
TEST_F(TextFieldSignalTest, ACompositionIsKeptOnOneLineAsTheTextIs)
{
    // A Hebrew letter makes the paragraph right to left, so the composition that follows is laid
    // out among mixed directions.
    App.TextEntered(U'\u05d0');
    // The literal is split because the b would otherwise be read as another hex digit of the
    // escape. The control characters used here are paragraph separators to the Unicode
    // bidirectional algorithm and would break the line in two if kept. Caret 6 stands after the c:
    // two bytes of the Hebrew letter, one control, b, the line break, c. In the 5 bytes that are
    // kept the same place is 5.
    EXPECT_TRUE(App.TextComposing("\u05e9\x1c"
                                  "b\nc\x1e",
                                  6));
    EXPECT_EQ(Field->Composition(), "\u05e9b c");
    App.DrawGUI();
    // The caret given, 4, lies past the end of these 3 bytes. The composition must be taken all
    // the same.
    EXPECT_TRUE(App.TextComposing("\x1d\u05e9", 4));
    EXPECT_EQ(Field->Composition(), "\u05e9");
}

// Follows an input method's usual course: the composition is shown, ended with an empty one, and
// its result arrives as an ordinary character. One TextChanged comes out of it, for the commit.
TEST_F(TextFieldSignalTest, ACompositionShowsUntilItCommitsThroughText)
{
    App.TextEntered(U'a');
    TakeLog();
    EXPECT_TRUE(App.TextComposing("\xE3\x81\x8B", 3));
    EXPECT_EQ(Field->Composition(), "\xE3\x81\x8B");
    EXPECT_EQ(Field->Text(), "a") << "not in the text until committed";
    EXPECT_TRUE(App.TextComposing("", 0));
    EXPECT_TRUE(App.TextEntered(U'\u304B'));
    EXPECT_EQ(Field->Composition(), "");
    EXPECT_EQ(Field->Text(), "a\xE3\x81\x8B");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"TextChanged a\xE3\x81\x8B"}));

    // Not committed before the focus goes, so ka is dropped and does not become part of the text.
    App.TextComposing("ka", 1);
    App.SetFocus(nullptr);
    EXPECT_EQ(Field->Composition(), "") << "losing the focus ends it";
    Field->SetPassword(true);
    App.SetFocus(Field.get());
    EXPECT_FALSE(App.TextComposing("ka", 1)) << "a password field takes no composition";
}

using TextFieldHintTest = QuietTest;

TEST_F(TextFieldHintTest, OneLineHighAndWideEnoughForSeventeenCharacters)
{
    Application app;
    // Ten by ten, far smaller than the hint: the hint depends on the font and the theme, not on
    // the rectangle the field has now.
    TextField field(app, Rectangle(0, 0, 10, 10), 0);
    const Theme& theme = Theme::Of(app);
    const float edges = 2 * (theme.Padding + theme.FrameWidth);
    const SizeHint hint = field.Hint();
    EXPECT_FLOAT_EQ(hint.Preferred.Height, theme.Font.LineHeight() + edges);
    // Minimum, preferred and maximum height are the same, so a layout that keeps to the hint does
    // not stretch the line. The width is free to grow without limit.
    EXPECT_EQ(hint.Minimum.Height, hint.Preferred.Height);
    EXPECT_EQ(hint.Maximum.Height, hint.Preferred.Height);
    EXPECT_FLOAT_EQ(hint.Preferred.Width, 17 * TextLayout(theme.Font, "x").Width() + edges);
    EXPECT_LT(hint.Minimum.Width, hint.Preferred.Width);
    EXPECT_EQ(hint.Maximum.Width, std::numeric_limits<float>::infinity());
}

// A field drawn into the offscreen context, and its pixels read back.
class TextFieldDrawingTest : public QuietTest {
protected:
    TextFieldDrawingTest() { App.SetFocus(&Field); }

    // Renders a frame and copies its pixels. The helpers below read that copy, so they show the
    // state of the last call and not later changes to the field.
    void Draw()
    {
        App.DrawGUI();
        Pixels = Gl.ReadRows();
    }
    // Rows follow each other without gaps, four bytes to a pixel, of which the fourth is ignored:
    // in a context 240 wide, x 3 and y 2 start at (2 * 240 + 3) * 4 = 1932. There is no range
    // check, so x and y must lie within the last frame drawn.
    Colour At(int x, int y) const
    {
        const std::size_t offset =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(Gl.Width()) + static_cast<std::size_t>(x)) * 4;
        return {Pixels[offset], Pixels[offset + 1], Pixels[offset + 2]};
    }
    // The columns of row y, from x to the end of the row, that are colour.
    std::vector<int> ColumnsOf(Colour colour, int y, int from = 0, int to = -1) const
    {
        // The end is exclusive, and a negative one stands for the width of the context. Colours
        // must match exactly, so the blended pixels at the edges of letters are not counted.
        std::vector<int> columns;
        for (int x = from; x < (to < 0 ? Gl.Width() : to); ++x) {
            if (At(x, y) == colour) {
                columns.push_back(x);
            }
        }
        return columns;
    }
    // Where the field draws an offset of what it shows, rounded as the
    // caret is.
    int XOf(const std::string& shown, std::size_t offset) const
    {
        // Takes the text as shown, which differs from the field's text while a composition is in
        // it. The scroll offset is subtracted, so the result is a column of the frame.
        const TextLayout layout(Theme().Font, shown);
        return static_cast<int>(std::lround(Inner().Left + layout.CaretPosition(offset).X - Field.ScrollOffset()));
    }
    // The top of the text, and a row under its baseline, where text without
    // descenders has no ink.
    int TextTop(const std::string& shown) const
    {
        // The text is centred in the height of the field: between 10 and 40 a layout 20 high
        // starts at (10 + 40 - 20) / 2 = 15.
        const TextLayout layout(Theme().Font, shown);
        return static_cast<int>(std::lround((Area.Top + Area.Bottom - layout.Height()) / 2));
    }
    int UnderBaseline(const std::string& shown) const
    {
        // Caret and highlight reach down to this row while letters such as those of abc do not, so
        // text colour found here belongs to the caret.
        return TextTop(shown) + static_cast<int>(std::lround(Theme().Font.Ascent())) + 2;
    }
    Rectangle Inner() const { return Painter::Inset(Area, Theme().FrameWidth + Theme().Padding); }
    // Inside this class the plain name Theme finds this method, so the type is written with its
    // namespace. Before a double colon the lookup skips functions, which is why Theme::Of still
    // works.
    const mox::GUI::Theme& Theme() const { return Theme::Of(App); }

    // Declared first, so the context exists before the application and the field are built and
    // outlives both.
    OffscreenContext Gl{240, 50};
    Application App;
    const Rectangle Area{10, 10, 210, 40};
    TextField Field{App, Area, 0};
    std::vector<unsigned char> Pixels;
};

// The caret is at the start, so the composition is shown before the committed text, as xyzab. The
// underline is found as the first row in which the columns under xyz are in text colour without a
// gap.
TEST_F(TextFieldDrawingTest, TheCompositionIsUnderlinedAtTheCaret)
{
    Field.SetText("ab");
    App.KeyPressed(Keys::Home, 0);
    App.TextComposing("xyz", 3);
    Draw();
    const std::string shown = "xyzab";
    int underlineRow = -1;
    for (int y = static_cast<int>(Area.Top); y < static_cast<int>(Area.Bottom) && underlineRow < 0; ++y) {
        // One column is left out at either end. With the composition from 20 to 41 the search
        // covers 21 to 39, which is 41 - 20 - 2 = 19 columns, and the row counts if they are all
        // lit.
        const std::vector<int> lit = ColumnsOf(Theme().Text, y, XOf(shown, 0) + 1, XOf(shown, 3) - 1);
        if (!lit.empty() && static_cast<int>(lit.size()) == XOf(shown, 3) - XOf(shown, 0) - 2) {
            underlineRow = y;
        }
    }
    ASSERT_GE(underlineRow, 0) << "a row of text colour under the whole composition";
    // Starts 2 past the composition's end, because the caret stands there in the same colour.
    EXPECT_TRUE(ColumnsOf(Theme().Text, underlineRow, XOf(shown, 3) + 2, XOf(shown, 5)).empty())
        << "the committed text is not underlined";
}

// Left takes the caret from 3 to 2, before the c. Under the baseline it is the one thing in text
// colour and a single column wide, so the list of columns is its position or, without the focus,
// empty.
TEST_F(TextFieldDrawingTest, TheCaretShowsOnlyWithTheFocus)
{
    Field.SetText("abc");
    App.KeyPressed(Keys::Left, 0);
    Draw();
    const int row = UnderBaseline("abc");
    const int caret = XOf("abc", 2);
    EXPECT_EQ(ColumnsOf(Theme().Text, row), std::vector<int>{caret});
    App.SetFocus(nullptr);
    Draw();
    EXPECT_TRUE(ColumnsOf(Theme().Text, row).empty());
}

TEST_F(TextFieldDrawingTest, TheCaretGoesAcrossTheScreenOrInReadingOrderAndShowsWhereItIs)
{
    const std::string text = "abc " + Hebrew + " def";
    Field.SetText(text);
    const int row = UnderBaseline(text);
    for (const CursorMoveStyle style : {CursorMoveStyle::Visual, CursorMoveStyle::Logical}) {
        Field.SetCursorMoveStyle(style);
        // Both rounds use the same field, so the caret has to be brought back to 0 for the second.
        App.KeyPressed(Keys::Home, 0);
        std::vector<int> drawn;
        for (int step = 0; step < 6; ++step) {
            App.KeyPressed(Keys::Right, 0);
            Draw();
            const std::vector<int> caret = ColumnsOf(Theme().Text, row);
            // One column even where directions meet, since the weak caret is drawn in the upper
            // half and does not reach this row.
            ASSERT_EQ(caret.size(), 1u) << step;
            EXPECT_EQ(caret.front(), XOf(text, Field.Caret())) << step;
            drawn.push_back(caret.front());
        }
        // Element n of drawn is the place after n + 1 presses. Visually the places increase
        // throughout. Logically elements 4 and 5 are offsets 6 and 8, where reading on means going
        // left.
        if (style == CursorMoveStyle::Visual) {
            for (std::size_t step = 1; step < drawn.size(); ++step) {
                EXPECT_LT(drawn[step - 1], drawn[step]) << "each Right goes right, " << step;
            }
        } else {
            // Offsets 1 to 4 go right through "abc "; 6 and 8, inside the
            // Hebrew read from right to left, go left.
            EXPECT_LT(drawn[0], drawn[1]);
            EXPECT_LT(drawn[1], drawn[2]);
            EXPECT_GT(drawn[4], drawn[5]);
        }
    }
}

// Where directions meet, the strong caret is drawn full height where a
// letter of the paragraph's direction would go, the weak one in the upper
// half where Hebrew would.
TEST_F(TextFieldDrawingTest, WhereDirectionsMeetTheCaretIsSplit)
{
    const std::string text = "abc" + Hebrew;
    Field.SetText(text);
    App.KeyPressed(Keys::Home, 0);
    for (int step = 0; step < 3; ++step) {
        App.KeyPressed(Keys::Right, 0);
    }
    // The rest of the test is about offset 3, the end of abc and the start of the Hebrew at once,
    // so it stops here if the caret is elsewhere.
    ASSERT_EQ(Field.Caret(), 3u);
    Draw();
    const TextLayout layout(Theme().Font, text);
    const TextLayout::SplitCaret carets = layout.CaretsAt(3);
    // A Latin letter typed here would follow the c, at the width of abc. A Hebrew one would go
    // before the alef, whose right side is the right end of the whole line, hence the layout's
    // full width.
    EXPECT_FLOAT_EQ(carets.Strong.X, TextLayout(Theme().Font, "abc").Width()) << "after c";
    EXPECT_FLOAT_EQ(carets.Weak.X, layout.Width()) << "before alef, at its right";
    const auto column = [&](float x) { return static_cast<int>(std::lround(Inner().Left + x)); };
    const int low = UnderBaseline(text);
    const int high = TextTop(text) + 2;
    EXPECT_EQ(ColumnsOf(Theme().Text, low), (std::vector<int>{column(carets.Strong.X)}));
    // At this height the letters have ink as well, so the weak caret's column is looked for among
    // those found instead of being the one expected.
    const std::vector<int> upper = ColumnsOf(Theme().Text, high, column(carets.Strong.X) - 1);
    EXPECT_NE(std::find(upper.begin(), upper.end(), column(carets.Weak.X)), upper.end()) << "the weak caret above";
}

TEST_F(TextFieldDrawingTest, TheSelectionIsHighlightedBehindItsText)
{
    Field.SetText("hello world");
    App.KeyPressed(Keys::Home, 0);
    // Selects hello, from 0 to 5, with the caret at its right end.
    App.KeyPressed(Keys::Right, Modifiers::Shift | Modifiers::Control);
    Draw();
    const int top = TextTop("hello world");
    const int row = UnderBaseline("hello world");
    const std::vector<int> highlighted = ColumnsOf(Theme().Highlight, row);
    ASSERT_FALSE(highlighted.empty());
    EXPECT_EQ(highlighted.front(), XOf("hello world", 0));
    // The first and last columns and the count together show that the highlight has no gaps. The
    // caret occupies the next column, in text colour, and so is not part of it.
    EXPECT_EQ(highlighted.back(), XOf("hello world", 5) - 1) << "the caret stands at the end";
    EXPECT_EQ(static_cast<int>(highlighted.size()), XOf("hello world", 5) - XOf("hello world", 0));

    int dark = 0;
    int light = 0;
    // Counts the exact text colours over the letters of the selected word, from the top of the
    // text down to the row under the baseline. One stray pixel in the normal colour is enough to
    // fail.
    for (int y = top; y < row; ++y) {
        dark += static_cast<int>(ColumnsOf(Theme().Text, y, XOf("hello world", 0), XOf("hello world", 5)).size());
        light += static_cast<int>(
            ColumnsOf(Theme().HighlightedText, y, XOf("hello world", 0), XOf("hello world", 5)).size());
    }
    EXPECT_EQ(dark, 0) << "no text colour is left on the highlight";
    EXPECT_GT(light, 0) << "the selected text is drawn in the highlighted colour";

    // Trailing spaces and part of a ligature are highlighted as far as they reach.
    for (const auto& [text, extent] : {std::pair{std::string("hello  "), std::size_t(7)}, {"office", 2}}) {
        // Seven takes in both trailing spaces, which have no ink of their own. Two ends between
        // the f's of office, where the font may draw a single glyph for several letters, so the
        // highlight has to end inside it.
        Field.SetText(text);
        App.KeyPressed(Keys::Home, 0);
        Field.Select(0, extent);
        Draw();
        const std::vector<int> shown = ColumnsOf(Theme().Highlight, UnderBaseline(text));
        ASSERT_FALSE(shown.empty()) << text;
        EXPECT_EQ(shown.back(), XOf(text, extent) - 1) << text;
    }
}

// SetText leaves the caret at the end, so the long line is scrolled and runs past the field on the
// left. The strips between the focus frame and the inner area must hold nothing but the base
// colour, which shows that letters are cut at the inner edge.
TEST_F(TextFieldDrawingTest, ScrolledTextStaysInsideThePadding)
{
    Field.SetText(std::string(300, 'm'));
    Draw();
    ASSERT_GT(Field.ScrollOffset(), 0);
    // Inside the focus frame, twice the frame width.
    const Rectangle inner = Inner();
    const float frames = 2 * Theme().FrameWidth;
    for (int y = static_cast<int>(inner.Top); y < static_cast<int>(inner.Bottom); ++y) {
        for (int x = static_cast<int>(Area.Left + frames); x < static_cast<int>(inner.Left); ++x) {
            ASSERT_EQ(At(x, y), Theme().Base) << x << ", " << y;
        }
        for (int x = static_cast<int>(inner.Right); x < static_cast<int>(Area.Right - frames); ++x) {
            ASSERT_EQ(At(x, y), Theme().Base) << x << ", " << y;
        }
    }
}

TEST_F(TextFieldDrawingTest, ADisabledFieldShowsTheWindowAndGreyTextAndTakesNoInput)
{
    Field.SetText("abc");
    Field.SetEnabled(false);
    // Disabling takes the focus away, which is why the character after it finds no taker.
    EXPECT_EQ(App.Focus(), nullptr);
    EXPECT_FALSE(App.TextEntered(U'x'));
    // The press counts as handled although it does nothing, unlike the character, which is
    // reported as not taken.
    EXPECT_TRUE(App.PointerPressed(Area.Left + 2, Area.Top + 2, PointerButtons::Left)) << "swallowed";
    EXPECT_EQ(Field.Text(), "abc");
    Draw();
    int grey = 0;
    const Rectangle inner = Inner();
    for (auto y = static_cast<int>(inner.Top); y < static_cast<int>(inner.Bottom); ++y) {
        EXPECT_TRUE(ColumnsOf(Theme().Text, y).empty()) << y;
        EXPECT_TRUE(ColumnsOf(Theme().Base, y, static_cast<int>(inner.Left), static_cast<int>(inner.Right)).empty())
            << y;
        grey += static_cast<int>(ColumnsOf(Theme().DisabledText, y).size());
    }
    EXPECT_GT(grey, 0);
    // The top left corner of the inner area has no ink, so it shows the background, here the
    // window's colour in place of the base.
    EXPECT_EQ(At(static_cast<int>(inner.Left), static_cast<int>(inner.Top)), Theme().Window);
}

TEST_F(TextFieldDrawingTest, ANewThemeIsDrawnAndItsFontShapesTheText)
{
    Field.SetText("wide text");
    App.SetTheme(Theme::Dark());
    // Drawn in the first font, so that a layout kept from this frame would give the wrong offset
    // when the larger font is set below.
    Draw();
    EXPECT_EQ(At(static_cast<int>(Inner().Left), static_cast<int>(Inner().Top)), Theme::Dark().Base);

    mox::GUI::Theme large = Theme::Light();
    large.Font = Font::Find("DejaVu Sans", 28);
    // No Draw follows before the press. XOf already measures with the new font, so the field has
    // to lay its text out again to find offset 4, after wide.
    App.SetTheme(large);
    const auto x = static_cast<float>(XOf("wide text", 4));
    App.PointerPressed(x, (Area.Top + Area.Bottom) / 2, PointerButtons::Left);
    EXPECT_EQ(Field.Caret(), 4u) << "the pointer finds the offset in the new font's layout, drawn or not";
}

TEST_F(TextFieldDrawingTest, ThePlaceholderShowsWhileTheTextIsEmpty)
{
    // Without the focus there is no caret, whose pixels would be counted as drawn. The first count
    // of 0 relies on it.
    App.SetFocus(nullptr);
    const auto drawnInside = [&] {
        Draw();
        int drawn = 0;
        const Rectangle inner = Inner();
        for (auto y = static_cast<int>(inner.Top); y < static_cast<int>(inner.Bottom); ++y) {
            for (auto x = static_cast<int>(inner.Left); x < static_cast<int>(inner.Right); ++x) {
                drawn += At(x, y) != Theme().Base ? 1 : 0;
            }
        }
        return drawn;
    };
    EXPECT_EQ(drawnInside(), 0);
    Field.SetPlaceholder("Your name");
    const int placeholder = drawnInside();
    EXPECT_GT(placeholder, 0);
    Field.SetText("x");
    EXPECT_LT(drawnInside(), placeholder) << "the text instead";
    Field.SetText("");
    // The same number of pixels as before, so clearing the text brings the placeholder back as it
    // was.
    EXPECT_EQ(drawnInside(), placeholder);
}

TEST_F(TextFieldDrawingTest, APlaceholderStandsAtTheStartOfItsOwnParagraph)
{
    App.SetFocus(nullptr);
    const auto inkLeftAndRight = [&] {
        Draw();
        const Rectangle inner = Inner();
        // The inner area is inset equally on both sides, so its middle is the field's, (10 + 210)
        // / 2 = 110. Both placeholders are short enough to fit in one half.
        const auto middle = static_cast<int>((inner.Left + inner.Right) / 2);
        std::pair<int, int> ink{0, 0};
        for (auto y = static_cast<int>(inner.Top); y < static_cast<int>(inner.Bottom); ++y) {
            for (auto x = static_cast<int>(inner.Left); x < static_cast<int>(inner.Right); ++x) {
                (x < middle ? ink.first : ink.second) += At(x, y) != Theme().Base ? 1 : 0;
            }
        }
        return ink;
    };
    Field.SetPlaceholder("Name");
    const std::pair<int, int> latin = inkLeftAndRight();
    EXPECT_GT(latin.first, 0);
    EXPECT_EQ(latin.second, 0);
    Field.SetPlaceholder(Hebrew);
    const std::pair<int, int> hebrew = inkLeftAndRight();
    EXPECT_EQ(hebrew.first, 0);
    EXPECT_GT(hebrew.second, 0);
}

// A right-to-left paragraph that fits stands at the right of the field,
// all of it inside.
TEST_F(TextFieldDrawingTest, ARightToLeftTextStandsAtTheRightInsideTheField)
{
    App.SetFocus(nullptr);
    Field.SetText(Hebrew);
    Draw();
    const Rectangle inner = Inner();
    const auto middle = static_cast<int>((inner.Left + inner.Right) / 2);
    int left = 0;
    int rightmost = 0;
    for (auto y = static_cast<int>(inner.Top); y < static_cast<int>(inner.Bottom); ++y) {
        for (auto x = static_cast<int>(inner.Left); x < static_cast<int>(inner.Right); ++x) {
            if (At(x, y) != Theme().Base) {
                left += x < middle ? 1 : 0;
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_EQ(left, 0);
    // The columns end at inner.Right - 1, so the last ink must fall within the final three.
    // Together with no ink on the left, this tells a right-aligned text from one that is stretched
    // or cut off.
    EXPECT_GE(rightmost, static_cast<int>(inner.Right) - 3) << "the text ends at the field's right";
}

// Of a long line, a frame sends the glyphs of what the field shows, not
// the thousands scrolled out of it.
TEST_F(TextFieldDrawingTest, AFrameOfALongLineSendsOnlyWhatItShows)
{
    std::string text;
    // The phrase is 42 bytes long, so 120 rounds pass the limit and give 5040.
    while (text.size() < 5000) {
        text += "the quick brown fox jumps over a lazy dog ";
    }
    Field.SetText(text);
    App.KeyPressed(Keys::Home, 0);
    // Leaves the caret near the middle of the text, so there is text scrolled out on both sides
    // and skipping it on one side is not enough.
    for (int moved = 0; moved < 2500; ++moved) {
        App.KeyPressed(Keys::Right, 0);
    }
    Draw();
    // Read straight after the frame, while the buffer still holds its glyphs, at sixteen entries
    // to a glyph.
    const std::size_t sent = Implementation::GlyphAtlas::Of(App).QuadScratch().size() / 16;
    // An upper bound: the inner width with four line heights to spare, filled with the narrow i.
    // If that came to 260 and an i were 4 wide, 65 glyphs would be allowed, against 5040 in the
    // text.
    const float shown = Inner().Right - Inner().Left + 4 * Theme().Font.LineHeight();
    const float narrowest = TextLayout(Theme().Font, "i").Width();
    // Keeps a frame that drew no text at all from passing the limit below.
    EXPECT_GT(sent, 0u);
    EXPECT_LE(static_cast<float>(sent), shown / narrowest) << "of " << text.size();
}

// Random input and drawing, from a fixed seed, in plain and password modes
// and with compositions: the caret and the anchor stay on caret stops of
// the text, and every frame draws (the sanitizers watch the offsets).
TEST_F(TextFieldDrawingTest, RandomInputKeepsTheCaretOnStops)
{
    const std::string pieces[] = {"a", " ", AccentedE, Conjunct, Hebrew, "\xE4\xB8\xAD", "hello world "};
    const int keys[] = {Keys::Left, Keys::Right, Keys::Home, Keys::End, Keys::Backspace, Keys::Delete,
                        Keys::A,    Keys::C,     Keys::V,    Keys::X,   Keys::Z,         Keys::Y};
    const unsigned modifiers[] = {0, Modifiers::Shift, Modifiers::Control, Modifiers::Control | Modifiers::Shift};
    std::mt19937 random(24);
    for (int step = 0; step < 400; ++step) {
        // Of the eight values, two press a key and the others do one thing each, with 7 going to
        // the default.
        switch (random() % 8) {
        case 0:
        case 1:
            App.KeyPressed(keys[random() % std::size(keys)], modifiers[random() % std::size(modifiers)]);
            break;
        case 2: {
            const std::string& piece = pieces[random() % std::size(pieces)];
            for (std::size_t at = 0; at < piece.size();) {
                App.TextEntered(DecodeOne(piece, at));
            }
            break;
        }
        case 3:
            // The composition is 6 bytes, two characters of 3, and the caret runs from 0 to 6. It
            // can thus fall inside a character, or past the end when the composition is empty.
            App.TextComposing(random() % 3 == 0 ? "" : "\xE3\x81\x8B\xE3\x81\xAA", random() % 7);
            break;
        case 4: {
            // From 0 to 219, so presses also land beside the field, which reaches from 10 to 210.
            // The drag goes up to 30 to the left or 29 to the right.
            const float x = Area.Left + static_cast<float>(random() % 220) - 10;
            App.PointerPressed(x, 25, PointerButtons::Left, random() % 2 == 0 ? 0 : Modifiers::Shift);
            App.PointerMoved(x + static_cast<float>(random() % 60) - 30, 25);
            App.PointerReleased(x, 25, PointerButtons::Left);
            break;
        }
        case 5:
            Field.SetPassword(random() % 4 == 0);
            break;
        case 6:
            // Can cut the text shorter than where the caret and the anchor stand, and both must
            // then come back to a stop that still exists.
            Field.SetMaximumLength(random() % 3 == 0 ? 8 : EditableText::Unlimited);
            break;
        default:
            // Gives the focus back four times in five, so that most keys and characters reach the
            // field.
            App.SetFocus(random() % 5 == 0 ? nullptr : &Field);
            break;
        }
        App.DrawGUI();
        // Laid out from the real text in password mode too, where bullets are shown: the caret
        // must stand on a stop of the text behind them. A running composition is not part of it.
        const TextLayout layout(Theme().Font, Field.Text());
        ASSERT_TRUE(layout.IsCaretStop(Field.Caret())) << step << ": " << Field.Text();
        ASSERT_TRUE(layout.IsCaretStop(Field.Anchor())) << step << ": " << Field.Text();
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
