/*
 * Drives a multi-line text edit as a user would, with keys, typed characters, clicks, drags, the
 * wheel and input-method compositions, and checks the text, caret, selection, scrolling, signals
 * and pixels that result. Events are given to the Application, which hands them to an edit by
 * focus or by the pointer's place, so a test sets the focus before it sends keys. Editing is
 * covered by tables of steps, pointer and timer behaviour by a fixture whose clock the test moves,
 * and drawing by a fixture that reads pixels back from an offscreen context. Many expected places
 * are measured with the theme's own font and sizes, so they follow a change of the theme.
 */
#include "support/KeySteps.h"
#include "support/OffscreenContext.h"
#include "support/Pixels.h"

#include <gui/Application.h>
#include <gui/Layout.h>
#include <gui/Painter.h>
#include <gui/TextEdit.h>
#include <gui/TextLayout.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// אבג, three Hebrew letters of 2 bytes each.
const std::string Hebrew = "\xD7\x90\xD7\x91\xD7\x92";
// e with a combining acute accent: one caret stop of 3 bytes.
const std::string AccentedE = "e\xCC\x81";

// A line and a column in caret stops, as the status line of an editor
// counts them (from 0 here).
struct LineColumn {
    std::size_t Line;
    // Counts caret stops, not bytes: after "a" and the accented e it is 2, though the byte offset
    // is 4.
    std::size_t Column;
};

bool operator==(const LineColumn& a, const LineColumn& b)
{
    return a.Line == b.Line && a.Column == b.Column;
}

// Lets a failed EXPECT_EQ print the place as (1, 3) rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const LineColumn& place)
{
    return out << "(" << place.Line << ", " << place.Column << ")";
}

// A focused edit on an application of its own, 300 by 200.
struct FocusedEdit {
    // Runs once both members exist. Without the focus, the keys of the steps would not reach the
    // edit.
    FocusedEdit() { App.SetFocus(&Edit); }

    // Runs one step of a table: "type:TEXT" enters TEXT a character at a
    // time, a line end as Enter and a tab as Tab; "clip:TEXT" puts TEXT on
    // the clipboard; "width:N" makes the edit N wide; "nowrap" turns
    // wrapping off, "logical" the logical cursor movement on; anything else
    // is a key.
    void Run(const std::string& step)
    {
        // rfind with position 0 looks at the very start of the string alone, so this asks whether
        // the step begins with the prefix. The number given to substr below is the prefix's
        // length: 5 for "type:" and "clip:", 6 for "width:".
        if (step.rfind("type:", 0) == 0) {
            const std::string text = step.substr(5);
            // The loop has no step of its own: DecodeOne moves at past the character it read,
            // which may be several bytes long.
            for (std::size_t at = 0; at < text.size();) {
                const char32_t c = DecodeOne(text, at);
                if (c == '\n') {
                    // Sent as a key, the way a keyboard sends it, so that typed line ends run the
                    // edit's handling of Enter rather than that of a character.
                    App.KeyPressed(Keys::Enter, 0);
                } else if (c == '\t') {
                    App.KeyPressed(Keys::Tab, 0);
                } else {
                    App.TextEntered(c);
                }
            }
        } else if (step.rfind("clip:", 0) == 0) {
            App.Clipboard().SetText(step.substr(5));
        } else if (step.rfind("width:", 0) == 0) {
            // Keeps the top left corner and the height of 200, so only the wrapping changes.
            Edit.SetArea(Rectangle::FromSize(10, 10, std::stof(step.substr(6)), 200));
        } else if (step == "nowrap") {
            Edit.SetWrapping(false);
        } else if (step == "logical") {
            Edit.SetCursorMoveStyle(CursorMoveStyle::Logical);
        } else {
            const KeyEvent key = ParseKey(step);
            App.KeyPressed(key.Key, key.Modifiers);
        }
    }

    // Turns a byte position into what the tables state, by laying the paragraph out afresh without
    // a wrapping width and counting the stops before the offset. In a paragraph of three 2-byte
    // Hebrew letters, byte 4 is column 2.
    LineColumn Place(TextPosition position) const
    {
        const TextLayout layout(Theme::Of(App).Font, Edit.Document().Paragraph(position.Paragraph));
        return {position.Paragraph, layout.CountCaretStops(0, position.Offset)};
    }

    // Declared before Edit, which is built on it; members are destroyed in reverse order, so the
    // edit goes before its application.
    Application App{Application::WithoutTrace};
    TextEdit Edit{App, Rectangle::FromSize(10, 10, 300, 200), 0};
};

// One row of the editing table: the steps run in order on a new edit, and the text, caret and
// anchor are compared once after the last of them. The caret and the anchor are equal in a row
// that ends without a selection.
struct EditingCase {
    const char* name;
    std::vector<std::string> steps;
    std::string text;
    LineColumn caret;
    LineColumn anchor;
};

// Builds a new edit and application for each row, so no undo step, goal column or selection of one
// row reaches the next, and rows may be added or moved freely.
void RunCases(const EditingCase* begin, const EditingCase* end)
{
    for (const EditingCase* c = begin; c != end; ++c) {
        FocusedEdit edit;
        for (const std::string& step : c->steps) {
            edit.Run(step);
        }
        EXPECT_EQ(edit.Edit.Text(), c->text) << c->name;
        EXPECT_EQ(edit.Place(edit.Edit.Caret()), c->caret) << c->name;
        EXPECT_EQ(edit.Place(edit.Edit.Anchor()), c->anchor) << c->name;
    }
}

// Up and Down aim at a goal column that outlives a shorter line: from (2, 6) over "ab" the caret
// stops at (1, 2), and the next Up still reaches (0, 6). Left drops that goal, so Up, Left, Up
// ends at (0, 1).
TEST(TextEditEditingTest, KeySequencesGiveTheirTextCaretAndSelection)
{
    // At width 80, "aaaa bbbb cccc dddd" wraps after each word's space.
    const std::string words = "aaaa bbbb cccc dddd";
    // The wrapped lines of words start at columns 0, 5, 10 and 15. End on the second line stops at
    // 9, before the space, because 10 is already the start of the third line. Up from (1, 3) in
    // "xyz" lands three stops into the last line, at 15 + 3 = 18.
    const EditingCase cases[] = {
        {"typing lines", {"type:one\ntwo"}, "one\ntwo", {1, 3}, {1, 3}},
        {"Enter splits the paragraph", {"type:onetwo", "Left", "Left", "Left", "Enter"}, "one\ntwo", {1, 0}, {1, 0}},
        {"Backspace at a paragraph's start joins it to the one before",
         {"type:one\ntwo", "Home", "Backspace"},
         "onetwo",
         {0, 3},
         {0, 3}},
        {"Delete at a paragraph's end joins the next to it",
         {"type:one\ntwo", "Ctrl+Home", "End", "Delete"},
         "onetwo",
         {0, 3},
         {0, 3}},
        {"Right at a paragraph's end goes to the next one's start",
         {"type:ab\ncd", "Ctrl+Home", "End", "Right"},
         "ab\ncd",
         {1, 0},
         {1, 0}},
        {"Left at a paragraph's start goes to the end of the one before",
         {"type:ab\ncd", "Home", "Left"},
         "ab\ncd",
         {0, 2},
         {0, 2}},
        {"Up and Down keep the goal column over a shorter line",
         {"type:abcdef\nab\nabcdef", "Up"},
         "abcdef\nab\nabcdef",
         {1, 2},
         {1, 2}},
        {"... and find it again past the shorter line",
         {"type:abcdef\nab\nabcdef", "Up", "Up"},
         "abcdef\nab\nabcdef",
         {0, 6},
         {0, 6}},
        {"... in both directions",
         {"type:abcdef\nab\nabcdef", "Up", "Up", "Down", "Down"},
         "abcdef\nab\nabcdef",
         {2, 6},
         {2, 6}},
        {"a move across the line forgets the goal",
         {"type:abcdef\nab\nabcdef", "Up", "Left", "Up"},
         "abcdef\nab\nabcdef",
         {0, 1},
         {0, 1}},
        {"Up on the first line goes to the start", {"type:abc", "Up"}, "abc", {0, 0}, {0, 0}},
        {"Down on the last line goes to the end", {"type:abc", "Home", "Down"}, "abc", {0, 3}, {0, 3}},
        {"Shift+Down selects to the same column below",
         {"type:abc\ndef", "Ctrl+Home", "Right", "Shift+Down"},
         "abc\ndef",
         {1, 1},
         {0, 1}},
        {"Shift+Up selects back over paragraphs",
         {"type:abc\ndef\nghi", "Shift+Up", "Shift+Up"},
         "abc\ndef\nghi",
         {0, 3},
         {2, 3}},
        {"Ctrl+Shift+Home selects to the start", {"type:ab\ncd", "Ctrl+Shift+Home"}, "ab\ncd", {0, 0}, {1, 2}},
        {"Ctrl+Shift+End selects to the end", {"type:ab\ncd", "Ctrl+Home", "Ctrl+Shift+End"}, "ab\ncd", {1, 2}, {0, 0}},
        {"Ctrl+A selects everything", {"type:ab\ncd", "Ctrl+A"}, "ab\ncd", {1, 2}, {0, 0}},
        {"typing replaces a selection across paragraphs",
         {"type:one\ntwo\nthree", "Shift+Up", "Shift+Left", "type:X"},
         "one\ntwX",
         {1, 3},
         {1, 3}},
        {"Backspace deletes a selection across paragraphs",
         {"type:one\ntwo\nthree", "Ctrl+Home", "Right", "Shift+Down", "Shift+Down", "Backspace"},
         "ohree",
         {0, 1},
         {0, 1}},
        {"Left ends a selection at its start", {"type:one\ntwo", "Shift+Up", "Left"}, "one\ntwo", {0, 3}, {0, 3}},
        {"Right ends a selection at its end",
         {"type:one\ntwo", "Ctrl+Home", "Shift+Down", "Right"},
         "one\ntwo",
         {1, 0},
         {1, 0}},
        {"Ctrl+Left at a paragraph's start goes over the line end only",
         {"type:one two\nthree", "Home", "Ctrl+Left"},
         "one two\nthree",
         {0, 7},
         {0, 7}},
        {"Ctrl+Backspace deletes a word",
         {"type:one two\nthree four", "Ctrl+Backspace"},
         "one two\nthree ",
         {1, 6},
         {1, 6}},
        {"an accent moves with its letter across lines",
         {"type:a" + AccentedE + "\nb", "Up", "Right"},
         "a" + AccentedE + "\nb",
         {0, 2},
         {0, 2}},
        {"wrapped: Down moves to the next line of the paragraph",
         {"width:80", "type:" + words, "Ctrl+Home", "Down"},
         words,
         {0, 5},
         {0, 5}},
        {"wrapped: End goes to the end of the line, before its space",
         {"width:80", "type:" + words, "Ctrl+Home", "Down", "End"},
         words,
         {0, 9},
         {0, 9}},
        {"wrapped: Home goes to the start of the line", {"width:80", "type:" + words, "Home"}, words, {0, 15}, {0, 15}},
        {"wrapped: Down from the paragraph's last line to the next paragraph",
         {"width:80", "type:" + words + "\nxyz", "Ctrl+Home", "Right", "Down", "Down", "Down", "Down"},
         words + "\nxyz",
         {1, 1},
         {1, 1}},
        {"wrapped: Up from a paragraph into the last line of the one above",
         {"width:80", "type:" + words + "\nxyz", "Up"},
         words + "\nxyz",
         {0, 18},
         {0, 18}},
        {"right-to-left paragraph: End is at its logical end, and Right goes back",
         {"type:ab\n" + Hebrew, "Home", "End", "Right"},
         "ab\n" + Hebrew,
         {1, 2},
         {1, 2}},
        {"right-to-left paragraph: Left at its end goes on into the next paragraph",
         {"type:" + Hebrew + "\nab", "Ctrl+Home", "End", "Left"},
         Hebrew + "\nab",
         {1, 0},
         {1, 0}},
        {"right-to-left paragraph below a left-to-right one: Up keeps the place on the screen",
         {"type:" + Hebrew + "\n" + Hebrew, "Home", "Up"},
         Hebrew + "\n" + Hebrew,
         {0, 0},
         {0, 0}},
        {"undo takes typing back a word at a time across paragraphs",
         {"type:one\ntwo", "Ctrl+Z"},
         "one\n",
         {1, 0},
         {1, 0}},
        {"undo twice", {"type:one\ntwo", "Ctrl+Z", "Ctrl+Z"}, "", {0, 0}, {0, 0}},
        {"undo of a deletion across paragraphs brings the selection back",
         {"type:one\ntwo", "Ctrl+A", "Delete", "Ctrl+Z"},
         "one\ntwo",
         {1, 3},
         {0, 0}},
        {"redo after undo",
         {"type:one\ntwo", "Ctrl+Z", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y"},
         "one\ntwo",
         {1, 3},
         {1, 3}},
        {"a paste of CR LF text", {"clip:a\r\nb\r\nc", "Ctrl+V"}, "a\nb\nc", {2, 1}, {2, 1}},
        {"a pasted lone CR ends a paragraph too", {"type:xy", "Left", "clip:1\r2", "Ctrl+V"}, "x1\n2y", {1, 1}, {1, 1}},
        {"a paste is one undo step", {"type:xy", "clip:a\nb", "Ctrl+V", "Ctrl+Z"}, "xy", {0, 2}, {0, 2}},
        {"cut and paste lines", {"type:one\ntwo", "Ctrl+A", "Ctrl+X", "type:<", "Ctrl+V"}, "<one\ntwo", {1, 3}, {1, 3}},
        {"Tab types a tab", {"type:a\tb"}, "a\tb", {0, 3}, {0, 3}},
        // The tab stops every eight spaces (35.6 pixels); "abcd" ends at 33.7.
        {"the goal column over a tab: down from after it",
         {"type:\tx\nabcdefgh", "Ctrl+Home", "Right", "Down"},
         "\tx\nabcdefgh",
         {1, 4},
         {1, 4}},
        {"the goal column over a tab: back up to after it",
         {"type:\tx\nabcdefgh", "Ctrl+Home", "Right", "Down", "Up"},
         "\tx\nabcdefgh",
         {0, 1},
         {0, 1}},
        {"the goal column over a tab: up from further right, past the tab, onto the x",
         {"type:\tx\nabcdef", "Up"},
         "\tx\nabcdef",
         {0, 2},
         {0, 2}},
        {"the goal column over a tab: up from inside the tab's width, to the nearer side of it",
         {"type:\tx\nabcdef", "Left", "Left", "Left", "Left", "Up"},
         "\tx\nabcdef",
         {0, 0},
         {0, 0}},
    };
    RunCases(std::begin(cases), std::end(cases));
}

// "Line 0" to "Line N-1", one a paragraph.
std::string Lines(int count)
{
    std::string text;
    for (int line = 0; line < count; ++line) {
        text += (line > 0 ? "\n" : "") + std::string("Line ") + std::to_string(line);
    }
    return text;
}

// An edit on an application whose clock the test sets, and a second
// widget to move the focus to.
class TextEditInputTest : public ::testing::Test {
protected:
    TextEditInputTest()
    {
        // The application reads Ticks at each call, so time stands still until a test adds to it.
        // That decides which presses count as a double click and which timers are due.
        App.SetTimeSource([this] { return Ticks; });
        App.SetFocus(&Edit);
    }

    // The middle of the caret's place when it stands at position.
    std::pair<float, float> PointOf(TextPosition position)
    {
        // Moves the caret to have the edit say where it would stand, then selects the old range
        // again, anchor first, so that a selection or a drag under way is as it was.
        const TextPosition caret = Edit.Caret();
        const TextPosition anchor = Edit.Anchor();
        Edit.SetCaret(position);
        const Rectangle area = Edit.CaretArea();
        Edit.Select(anchor, caret);
        return {area.Left, (area.Top + area.Bottom) / 2};
    }
    void Press(TextPosition position, unsigned modifiers = 0)
    {
        const auto [x, y] = PointOf(position);
        App.PointerPressed(x, y, PointerButtons::Left, modifiers);
        App.PointerReleased(x, y, PointerButtons::Left);
        // Short enough for the next Press to count as part of a double or triple click. A test
        // that wants a fresh single click adds 1000 first.
        Ticks += 10;
    }
    float LineHeight() const { return Theme::Of(App).Font.LineHeight(); }
    // Where lines may show: the area less the frame and padding, and at the right up to the scroll
    // bar less one more padding. The bar's place is used whether or not the bar is visible.
    Rectangle TextArea() const
    {
        const Theme& theme = Theme::Of(App);
        Rectangle inner = Painter::Inset(Edit.Area(), theme.FrameWidth + theme.Padding);
        inner.Right = Edit.VerticalBar().Area().Left - theme.Padding;
        return inner;
    }

    // Declared before App, whose time source reads it, so that it is set before the application
    // exists and outlives it.
    clock_t Ticks = 1000;
    Application App{Application::WithoutTrace};
    TextEdit Edit{App, Rectangle::FromSize(10, 10, 300, 200), 0};
    TextEdit Next{App, Rectangle::FromSize(10, 220, 300, 50), 0};
};

TEST_F(TextEditInputTest, ClicksPlaceTheCaretAndSelectWordsAndParagraphs)
{
    Edit.SetText("one two\nthree four\nfive");
    Press({1, 6});
    EXPECT_EQ(Edit.Caret(), (TextPosition{1, 6}));
    EXPECT_EQ(Edit.Anchor(), (TextPosition{1, 6}));
    Ticks += 1000;
    // Shift moves the caret alone: the anchor stays at {1, 6} from the first click, and the
    // selection runs over the line end to {2, 2}.
    Press({2, 2}, Modifiers::Shift);
    EXPECT_EQ(Edit.Caret(), (TextPosition{2, 2})) << "Shift+click extends";
    EXPECT_EQ(Edit.Anchor(), (TextPosition{1, 6}));

    Ticks += 1000;
    Press({1, 7});
    // Offset 7 lies inside "four", which begins at byte 6. The two presses are 10 ticks apart and
    // at one point, which makes them a double click.
    Press({1, 7});
    EXPECT_EQ(Edit.SelectedText(), "four") << "a double click selects the word";
    Press({1, 7});
    EXPECT_EQ(Edit.SelectedText(), "three four\n") << "a triple click the paragraph with its line end";
    Press({2, 1});
    EXPECT_EQ(Edit.Caret(), (TextPosition{2, 1})) << "a fourth press is a click again";

    // A drag after a double click selects whole words, back over a paragraph.
    Ticks += 1000;
    const auto [x, y] = PointOf({1, 8});
    App.PointerPressed(x, y, PointerButtons::Left);
    App.PointerReleased(x, y, PointerButtons::Left);
    App.PointerPressed(x, y, PointerButtons::Left);
    // Asked while the button is down. Since PointOf restores the selection, the drag still starts
    // from the word "four".
    const auto [toX, toY] = PointOf({0, 1});
    App.PointerMoved(toX, toY);
    App.PointerReleased(toX, toY, PointerButtons::Left);
    // The pointer is inside "one" and the press was inside "four", and both words are taken whole:
    // the caret goes to the start of the first, and the anchor to the end of the second.
    EXPECT_EQ(Edit.SelectedText(), "one two\nthree four");
    EXPECT_EQ(Edit.Caret(), (TextPosition{0, 0}));
}

// A program may give the edit another text during a drag by words: the
// selection the drag grows from what was pressed still ends on caret stops
// of the text it has then.
TEST_F(TextEditInputTest, ANewTextDuringADragByWordsLeavesTheSelectionOnCaretStops)
{
    Edit.SetText("x \xC2\xA4");
    const auto [x, y] = PointOf({0, 2});
    // The second press of the double click is held down, so the drag by words is still going when
    // the text changes. The sign it selects takes bytes 2 to 4.
    App.PointerPressed(x, y, PointerButtons::Left);
    App.PointerReleased(x, y, PointerButtons::Left);
    App.PointerPressed(x, y, PointerButtons::Left);
    ASSERT_EQ(Edit.SelectedText(), "\xC2\xA4");
    // A mark joins the sign: one caret stop from byte 2 to byte 7.
    Edit.SetText("x \xC2\xA4\xE0\xB0\x80");
    // Byte 4, where the pressed word ended, is now in the middle of a caret stop. A drag back to
    // the start that kept it as the anchor would leave the selection's end there.
    const auto [toX, toY] = PointOf({0, 0});
    App.PointerMoved(toX, toY);
    App.PointerReleased(toX, toY, PointerButtons::Left);
    const TextLayout layout(Theme::Of(App).Font, Edit.Document().Paragraph(0));
    for (const TextPosition place : {Edit.Caret(), Edit.Anchor()}) {
        // Checks the property and not exact offsets, since either edge of the joined stop would be
        // a valid end.
        EXPECT_TRUE(layout.IsCaretStop(place.Offset)) << place.Offset;
    }
}

// Typing while a double click's button is still down replaces the word
// it pressed on; the drag ends there, since the word it grew from is gone,
// and no later move puts the caret or the anchor where that word was.
TEST_F(TextEditInputTest, AChangeOfTheTextEndsADragByWords)
{
    Edit.SetText("aaaa bbbb");
    const auto [x, y] = PointOf({0, 7});
    App.PointerPressed(x, y, PointerButtons::Left);
    App.PointerReleased(x, y, PointerButtons::Left);
    App.PointerPressed(x, y, PointerButtons::Left);
    // The word takes bytes 5 to 9, and the button stays down through everything that follows.
    ASSERT_EQ(Edit.SelectedText(), "bbbb");
    // With everything selected, the next character replaces the whole text, including the word the
    // drag began on.
    App.KeyPressed(Keys::A, Modifiers::Control);
    // A character outside the first plane and an accent on it: one caret
    // stop of six bytes, with a character boundary inside.
    App.TextEntered(U'\U00010000');
    App.TextEntered(U'\u0300');
    // One small move and one far to the left, past the edit's own edge at 10: the old word's
    // offsets, 5 and 9, fit neither the new text of 6 bytes nor its caret stops.
    App.PointerMoved(x + 1, y);
    App.PointerMoved(0, y);
    EXPECT_EQ(Edit.Text(), "\U00010000\u0300");
    EXPECT_EQ(Edit.Caret(), (TextPosition{0, 6}));
    EXPECT_EQ(Edit.Anchor(), (TextPosition{0, 6})) << "the drag selects nothing after the change";
    App.PointerReleased(0, y, PointerButtons::Left);
}

TEST_F(TextEditInputTest, ADragPastTheBottomScrollsAndSelectsOnUntilTheRelease)
{
    Edit.SetText(Lines(100));
    const auto [x, y] = PointOf({0, 2});
    App.PointerPressed(x, y, PointerButtons::Left);
    const float below = Edit.Area().Bottom + 30;
    // The pointer does not move again after this, so all further scrolling has to come from the
    // timer.
    App.PointerMoved(x, below);
    // Read after the move, so that what the move itself may scroll does not count towards the
    // steps.
    const double first = Edit.ScrollY();
    for (int tick = 0; tick < 10; ++tick) {
        Ticks += 50;
        // FireTimers runs what is due at the clock's present value, so the clock has to be moved
        // first in each round.
        App.FireTimers();
    }
    // Ten steps of about 30 pixels come to about 300, and the check asks for more than five lines'
    // height, which leaves room for the size of the font.
    EXPECT_GT(Edit.ScrollY(), first + 5 * LineHeight()) << "a step of about 30 pixels every 50 ms";
    EXPECT_EQ(Edit.Anchor(), (TextPosition{0, 2}));
    EXPECT_GT(Edit.Caret().Paragraph, 20u);
    const Rectangle caret = Edit.CaretArea();
    EXPECT_GE(caret.Top, TextArea().Top);
    EXPECT_LE(caret.Bottom, TextArea().Bottom + 1) << "the caret follows into view";
    App.PointerReleased(x, below, PointerButtons::Left);
    const double released = Edit.ScrollY();
    // As long as the ten steps above together, so a timer still running would show in the
    // comparison.
    Ticks += 500;
    App.FireTimers();
    EXPECT_EQ(Edit.ScrollY(), released) << "the release stops it";
}

TEST_F(TextEditInputTest, TheWheelScrollsThreeLinesANotchAndSaysWhetherItScrolled)
{
    Edit.SetText(Lines(100));
    App.DrawGUI();
    App.PointerMoved(Edit.Area().Left + 50, Edit.Area().Top + 50);
    EXPECT_TRUE(App.PointerScrolled(0, -1));
    // A negative notch moves the view down the text, by three lines each.
    EXPECT_DOUBLE_EQ(Edit.ScrollY(), 3 * LineHeight());
    EXPECT_EQ(Edit.Caret(), TextDocument::Start()) << "the caret stays";
    // Two notches would go up six lines, but there are three to go: the view stops at 0, and the
    // answer is true because it did move.
    EXPECT_TRUE(App.PointerScrolled(0, 2));
    EXPECT_EQ(Edit.ScrollY(), 0);
    EXPECT_FALSE(App.PointerScrolled(0, 1)) << "nothing more above";
    App.PointerScrolled(0, -1000);
    EXPECT_DOUBLE_EQ(Edit.ScrollY(), Edit.MaximumScrollY());
    // The height of all the lines less the height that shows, which puts the last line at the
    // bottom edge.
    EXPECT_NEAR(Edit.MaximumScrollY(), 100 * LineHeight() - (TextArea().Bottom - TextArea().Top), 0.01);
    EXPECT_FALSE(App.PointerScrolled(std::nanf(""), -1));
    Next.SetText("short");
    App.PointerMoved(Next.Area().Left + 5, Next.Area().Top + 5);
    EXPECT_FALSE(App.PointerScrolled(0, -1)) << "a text that fits lets the wheel go on to the parents";
}

TEST_F(TextEditInputTest, TheCaretStaysInViewAndPagesMoveItAndTheViewTogether)
{
    Edit.SetText(Lines(100));
    const double page = TextArea().Bottom - TextArea().Top;
    App.KeyPressed(Keys::End, Modifiers::Control);
    EXPECT_EQ(Edit.Caret(), (TextPosition{99, 7}));
    EXPECT_DOUBLE_EQ(Edit.ScrollY(), Edit.MaximumScrollY());
    EXPECT_LE(Edit.CaretArea().Bottom, TextArea().Bottom + 0.01);
    App.KeyPressed(Keys::Home, Modifiers::Control);
    EXPECT_EQ(Edit.ScrollY(), 0);

    // One step to the right gives the goal column 1, so that the paging below can show that it is
    // kept.
    App.KeyPressed(Keys::Right, 0);
    App.KeyPressed(Keys::PageDown, 0);
    // The whole lines in a page. The page need not be a whole number of lines, so the caret may
    // land one line to either side, while the view moves by exactly the page.
    const auto lines = static_cast<std::size_t>(page / LineHeight());
    EXPECT_NEAR(static_cast<double>(Edit.Caret().Paragraph), static_cast<double>(lines), 1);
    EXPECT_EQ(Edit.Caret().Offset, 1u) << "the goal column";
    EXPECT_DOUBLE_EQ(Edit.ScrollY(), page);
    const TextPosition paged = Edit.Caret();
    App.KeyPressed(Keys::PageDown, Modifiers::Shift);
    EXPECT_EQ(Edit.Anchor(), paged) << "Shift selects a page";
    EXPECT_NEAR(static_cast<double>(Edit.Caret().Paragraph - paged.Paragraph), static_cast<double>(lines), 1);
    App.KeyPressed(Keys::PageUp, 0);
    App.KeyPressed(Keys::PageUp, 0);
    // Two pages down take two pages up to return near the first line; the third has no page left
    // above and goes to the very start, where the goal column no longer holds the caret at 1.
    App.KeyPressed(Keys::PageUp, 0);
    EXPECT_EQ(Edit.Caret(), TextDocument::Start()) << "the first page up to the start";
    EXPECT_EQ(Edit.ScrollY(), 0);
}

// At a width of no room, every grapheme is a line of its own, far fewer
// lines than a paragraph's size foretells: the frame that lays the
// paragraphs in view out finds the text shorter than estimated, and the
// view stays inside it however many paragraphs it has to lay out for that.
TEST_F(TextEditInputTest, AFrameThatFindsTheTextShorterKeepsTheViewInsideIt)
{
    // A few paragraphs, and then more, so that the frame has to lay out different numbers of them
    // before the height is known.
    for (const std::size_t paragraphs : {3, 9, 40}) {
        std::string text;
        for (std::size_t paragraph = 0; paragraph < paragraphs; ++paragraph) {
            text += paragraph == 0 ? "rr" : "\nrr";
        }
        Edit.SetText(text);
        Edit.SetArea(Rectangle::FromSize(10, 10, 0, 192));
        // Going to the end puts the view at the bottom of the estimated height, just where a text
        // that proves shorter would leave it past the end.
        App.KeyPressed(Keys::End, Modifiers::Control);
        App.KeyPressed(Keys::Left, 0);
        App.DrawGUI();
        EXPECT_GE(Edit.ScrollY(), 0) << paragraphs << " paragraphs";
        EXPECT_LE(Edit.ScrollY(), Edit.MaximumScrollY()) << paragraphs << " paragraphs";
        const double scrolled = Edit.ScrollY();
        // Nothing changed between the two frames, so a move here would mean that the first had not
        // settled the view.
        App.DrawGUI();
        EXPECT_EQ(Edit.ScrollY(), scrolled) << "a second frame moves nothing, " << paragraphs << " paragraphs";
    }
}

TEST_F(TextEditInputTest, TheScrollBarShowsTheViewAndScrollsIt)
{
    Edit.SetText("short");
    App.DrawGUI();
    EXPECT_FALSE(Edit.VerticalBar().Visible) << "no bar while everything shows";
    Edit.SetText(Lines(100));
    App.DrawGUI();
    // A reference, so the checks below read the bar as it is after each scroll.
    const ScrollBar& bar = Edit.VerticalBar();
    ASSERT_TRUE(bar.Visible);
    EXPECT_NEAR(bar.VisibleLength(), TextArea().Bottom - TextArea().Top, 0.01);
    EXPECT_NEAR(bar.Maximum(), Edit.MaximumScrollY(), 0.01);
    // A press on the track below the thumb scrolls a page.
    const Rectangle thumb = bar.ThumbArea();
    // The press lands on the track at the middle of the bar's width, 20 pixels under the thumb as
    // it stood before the press.
    App.PointerPressed((bar.Area().Left + bar.Area().Right) / 2, thumb.Bottom + 20, PointerButtons::Left);
    App.PointerReleased((bar.Area().Left + bar.Area().Right) / 2, thumb.Bottom + 20, PointerButtons::Left);
    EXPECT_NEAR(Edit.ScrollY(), bar.VisibleLength(), 0.01);
    // The bar holds a float and the edit a double, so the edit's value is narrowed first; the two
    // are then compared exactly.
    EXPECT_EQ(bar.Value(), static_cast<float>(Edit.ScrollY()));
    App.PointerScrolled(0, -1);
    EXPECT_EQ(bar.Value(), static_cast<float>(Edit.ScrollY())) << "the bar follows the wheel";
}

TEST_F(TextEditInputTest, WithoutWrappingALongLineScrollsSidewaysToTheCaret)
{
    Edit.SetWrapping(false);
    const std::string line(200, 'x');
    // The second, shorter line keeps the width to scroll depending on the widest line and not on
    // the last one.
    Edit.SetText(line + "\nshort");
    App.DrawGUI();
    EXPECT_TRUE(Edit.HorizontalBar().Visible);
    EXPECT_EQ(Edit.Document().ParagraphCount(), 2u);
    App.KeyPressed(Keys::End, 0);
    EXPECT_GT(Edit.ScrollX(), 0);
    const Rectangle caret = Edit.CaretArea();
    EXPECT_LE(caret.Right, TextArea().Right + 0.01);
    EXPECT_GE(caret.Left, TextArea().Left);
    App.KeyPressed(Keys::Home, 0);
    EXPECT_EQ(Edit.ScrollX(), 0);

    // A composition that makes its line the widest scrolls to its own caret.
    Edit.SetCaret({1, 5});
    // After "short" the composition makes a line of 205 letters against the first line's 200, so
    // the width to scroll has to grow with it before its caret can come into view. The second
    // argument puts that caret at the composition's end.
    App.TextComposing(line, line.size());
    const Rectangle composing = Edit.CaretArea();
    EXPECT_LE(composing.Right, TextArea().Right + 0.01) << "the composition's caret in view";
    EXPECT_GE(composing.Left, TextArea().Left);
    App.TextComposing("", 0);
    App.KeyPressed(Keys::Home, 0);
    EXPECT_EQ(Edit.ScrollX(), 0);

    // Wrapped lines fit the width, so the sideways scroll has to go back to 0 along with the bar.
    Edit.SetWrapping(true);
    App.DrawGUI();
    EXPECT_FALSE(Edit.HorizontalBar().Visible);
    EXPECT_EQ(Edit.ScrollX(), 0);
}

TEST_F(TextEditInputTest, AReadOnlyEditMovesSelectsAndCopiesAndChangesNothing)
{
    Edit.SetText("one\ntwo");
    Edit.SetReadOnly(true);
    App.Clipboard().SetText("pasted");
    // Covers typing, keys, clipboard, undo and the edit's own Insert and Replace, so read-only has
    // to hold for calls by the program as well as for the user. The clipboard was filled above so
    // that a paste would have something to insert.
    const std::vector<std::function<void()>> edits = {
        [&] { App.TextEntered(U'x'); },
        [&] { App.KeyPressed(Keys::Enter, 0); },
        [&] { App.KeyPressed(Keys::Backspace, 0); },
        [&] { App.KeyPressed(Keys::Delete, 0); },
        [&] { App.KeyPressed(Keys::V, Modifiers::Control); },
        [&] { App.KeyPressed(Keys::X, Modifiers::Control); },
        [&] { App.KeyPressed(Keys::Z, Modifiers::Control); },
        [&] { Edit.Insert("x"); },
        [&] {
            Edit.Replace({0, 0}, {1, 0}, "x");
        },
    };
    // With everything selected, typing, Backspace, Delete and cut would each have something to
    // remove. The copy after the loop shows that the selection came through all the attempts.
    App.KeyPressed(Keys::A, Modifiers::Control);
    for (const std::function<void()>& edit : edits) {
        edit();
        EXPECT_EQ(Edit.Text(), "one\ntwo");
    }
    App.KeyPressed(Keys::C, Modifiers::Control);
    EXPECT_EQ(App.Clipboard().Text(), "one\ntwo");
    App.KeyPressed(Keys::Home, Modifiers::Control);
    App.KeyPressed(Keys::Down, Modifiers::Shift);
    EXPECT_EQ(Edit.Caret(), (TextPosition{1, 0}));
    App.KeyPressed(Keys::Tab, 0);
    EXPECT_EQ(App.Focus(), &Next) << "Tab moves the focus on";
}

TEST_F(TextEditInputTest, TabTypesAndCtrlTabOrShiftTabMovesTheFocus)
{
    App.KeyPressed(Keys::Tab, 0);
    EXPECT_EQ(Edit.Text(), "\t");
    EXPECT_EQ(App.Focus(), &Edit);
    App.KeyPressed(Keys::Tab, Modifiers::Control);
    EXPECT_EQ(App.Focus(), &Next);
    App.KeyPressed(Keys::Tab, Modifiers::Control | Modifiers::Shift);
    EXPECT_EQ(App.Focus(), &Edit);
    // Going back from the first edit comes round to the last one, Next.
    App.KeyPressed(Keys::Tab, Modifiers::Shift);
    EXPECT_EQ(App.Focus(), &Next);
    EXPECT_EQ(Edit.Text(), "\t");
}

TEST_F(TextEditInputTest, SignalsTellOfEachChangeOfTheTextAndEachMoveOfTheCaret)
{
    int changes = 0;
    std::vector<std::pair<std::size_t, std::size_t>> moves;
    Edit.Connect(TextEdit::TextChanged, [&] { ++changes; });
    // Reads the caret from inside the callback, so the values are right only if the edit has moved
    // it before it emits.
    Edit.Connect(TextEdit::CursorPositionChanged, [&] { moves.emplace_back(Edit.CaretLine(), Edit.CaretColumn()); });
    App.TextEntered(U'a');
    App.KeyPressed(Keys::Enter, 0);
    App.TextEntered(U'e');
    // Takes the caret's byte offset from 1 to 3 while its column stays 1, so the signal follows
    // the position and not the column: {1, 1} is recorded twice.
    App.TextEntered(0x301);
    EXPECT_EQ(changes, 4);
    const std::vector<std::pair<std::size_t, std::size_t>> typed = {{0, 1}, {1, 0}, {1, 1}, {1, 1}};
    EXPECT_EQ(moves, typed) << "the accent joins the e: the caret moves past it, after one stop still";
    moves.clear();
    App.KeyPressed(Keys::Delete, 0);
    EXPECT_EQ(changes, 4) << "nothing to delete";
    App.KeyPressed(Keys::Up, 0);
    App.KeyPressed(Keys::Up, 0);
    // The first Up goes from after the accented letter to after the "a"; the second is on the
    // first line and goes to its start. The Delete before them left no entry.
    EXPECT_EQ(moves, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {0, 0}}));
    Edit.SetText("a\nb");
    EXPECT_EQ(changes, 5);
    Edit.SetText("a\nb");
    EXPECT_EQ(changes, 5) << "the same text again";
    EXPECT_TRUE(Edit.IsModified() == false);
    App.KeyPressed(Keys::End, Modifiers::Control);
    App.TextEntered(U'c');
    EXPECT_TRUE(Edit.IsModified());
    App.KeyPressed(Keys::Z, Modifiers::Control);
    EXPECT_FALSE(Edit.IsModified()) << "undone back to the text it was given";
}

// An input method's composition shows at the caret, inside its paragraph,
// and is not in the text until it commits as typed text; losing the focus
// ends it, and a read-only edit takes none.
TEST_F(TextEditInputTest, ACompositionShowsAtTheCaretUntilItCommitsThroughText)
{
    const std::string ka = "\xE3\x81\x8B";
    const std::string na = "\xE3\x81\xAA";
    Edit.SetText("ab\ncd");
    Edit.SetCaret({1, 1});
    int changes = 0;
    Edit.Connect(TextEdit::TextChanged, [&] { ++changes; });
    const Rectangle before = Edit.CaretArea();
    // The second number is the input method's caret as a byte offset into the composition: 3 here,
    // after the first of two 3-byte characters.
    EXPECT_TRUE(App.TextComposing(ka + na, ka.size()));
    EXPECT_EQ(Edit.Composition(), ka + na);
    EXPECT_EQ(Edit.Text(), "ab\ncd") << "not in the text until committed";
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Edit.Caret(), (TextPosition{1, 1}));
    const Font& font = Theme::Of(App).Font;
    const Rectangle composing = Edit.CaretArea();
    // Takes the width of the character as the difference of two whole layouts, so that any spacing
    // between it and the "c" before it is counted too.
    EXPECT_NEAR(composing.Left - before.Left, TextLayout(font, "c" + ka).Width() - TextLayout(font, "c").Width(), 0.5)
        << "the caret stands where the input method's caret is, after the first of the two";
    EXPECT_EQ(composing.Top, before.Top);
    App.DrawGUI();

    EXPECT_TRUE(App.TextComposing("", 0));
    EXPECT_EQ(Edit.CaretArea().Left, before.Left) << "back where it was once the composition ends";
    // A commit arrives as an empty composition and then ordinary characters, each of which is a
    // change of its own, hence two signals.
    App.TextEntered(U'\u304B');
    App.TextEntered(U'\u306A');
    EXPECT_EQ(Edit.Text(), "ab\nc" + ka + na + "d");
    EXPECT_EQ(changes, 2);

    // The line end turns into a space and the control character is dropped, so 4 bytes show as 3.
    // The caret offset of 5 lies past the end of the string.
    EXPECT_TRUE(App.TextComposing("x\ny\x1b", 5));
    EXPECT_EQ(Edit.Composition(), "x y") << "on one line, without controls, as the text field shows it";
    App.SetFocus(&Next);
    EXPECT_EQ(Edit.Composition(), "") << "losing the focus ends it";
    App.SetFocus(&Edit);
    Edit.SetReadOnly(true);
    EXPECT_FALSE(App.TextComposing("ka", 1)) << "a read-only edit takes none";
    EXPECT_EQ(Edit.Composition(), "");
}

// A composition that wraps its paragraph onto more lines pushes the
// paragraphs below down while it shows, and gives their places back when
// it ends; it follows the caret to another paragraph, also when an edit
// elsewhere moves the paragraphs.
TEST_F(TextEditInputTest, ACompositionThatWrapsMovesTheParagraphsBelowWhileItShows)
{
    Edit.SetText("one\ntwo\nthree\nfour");
    Edit.SetCaret({0, 3});
    const Rectangle first = Edit.CaretArea();
    const float x = first.Left;
    // The middle of the second line on the screen. The test asks again and again which paragraph
    // is there, as the first one grows and shrinks above it.
    const float secondLine = first.Bottom + LineHeight() / 2;
    EXPECT_EQ(Edit.PositionAt(x, secondLine).Paragraph, 1u);
    std::string wide;
    // Thirty words are far wider than the 300 pixels of the edit, so the composition is sure to
    // wrap.
    for (int word = 0; word < 30; ++word) {
        wide += " wide";
    }
    App.TextComposing(wide, wide.size());
    App.DrawGUI();
    const Rectangle last = Edit.CaretArea();
    EXPECT_GE(last.Top, first.Top + 2 * LineHeight()) << "the caret after the composition, lines below";
    EXPECT_EQ(Edit.PositionAt(x, secondLine).Paragraph, 0u) << "the composition's own lines";
    EXPECT_EQ(Edit.PositionAt(x, last.Bottom + LineHeight() / 2).Paragraph, 1u) << "the next paragraph below them";

    App.KeyPressed(Keys::Down, 0);
    EXPECT_EQ(Edit.Caret().Paragraph, 1u);
    // The same point as at the start: the second line belongs to "two" again, because the
    // composition left the first paragraph with the caret.
    EXPECT_EQ(Edit.PositionAt(x, secondLine).Paragraph, 1u) << "the first paragraph has its own height again";
    EXPECT_GE(Edit.CaretArea().Bottom, first.Top + 3 * LineHeight()) << "the composition moved with the caret";
    // Two and a half lines down is the middle of the third line. It shows the second paragraph
    // while the composition wraps there, and the third paragraph once it has ended.
    EXPECT_EQ(Edit.PositionAt(x, first.Top + 2.5f * LineHeight()).Paragraph, 1u);

    App.TextComposing("", 0);
    App.DrawGUI();
    EXPECT_EQ(Edit.PositionAt(x, first.Top + 2.5f * LineHeight()).Paragraph, 2u);

    App.KeyPressed(Keys::Down, 0);
    App.TextComposing(wide, wide.size());
    // The composition stands in "three" when "one" and its line end are removed. The replacement
    // puts the caret at {0, 0}, so the composition has to change paragraphs while the indices of
    // all of them shift.
    Edit.Replace({0, 0}, {1, 0}, "");
    App.DrawGUI();
    EXPECT_EQ(Edit.Text(), "two\nthree\nfour");
    EXPECT_EQ(Edit.Caret(), (TextPosition{0, 0}));
    EXPECT_EQ(Edit.PositionAt(x, Edit.CaretArea().Bottom + LineHeight() / 2).Paragraph, 1u)
        << "the composition in the first paragraph now, the next right below it";
    App.TextComposing("", 0);
    App.DrawGUI();
    EXPECT_EQ(Edit.PositionAt(x, first.Top + 2.5f * LineHeight()).Paragraph, 2u) << "each paragraph its own height";

    // Makes the first paragraph much taller than the view, with the composition's caret at its
    // front.
    App.TextComposing(wide + wide + wide + wide + wide, 0);
    ASSERT_GT(Edit.MaximumScrollY(), 0.0);
    Edit.ScrollTo(Edit.MaximumScrollY());
    // Ending the composition takes away the lines that the view was scrolled over, so the scroll
    // position has to be brought back inside the shorter text.
    App.SetFocus(&Next);
    EXPECT_EQ(Edit.Composition(), "");
    EXPECT_LE(Edit.ScrollY(), Edit.MaximumScrollY()) << "the view stays within the text it leaves";
}

// An edit that grows with its text asks a column for the height of all its
// lines at the width it gets, frame and padding included; by default it
// asks for its hint's and scrolls.
TEST(TextEditLayoutTest, AnEditThatGrowsWithItsTextGetsTheHeightOfItsLinesAtTheWidthItGets)
{
    Application app(Application::WithoutTrace);
    const std::string text = "Notes that wrap over a few lines\nand a second paragraph";
    const mox::GUI::Theme& theme = Theme::Of(app);
    const float edges = 2 * (theme.Padding + theme.FrameWidth);
    // The width that the text does not get: both edges, then the scroll bar and the padding beside
    // it, which are kept free even while no bar shows.
    const float across = edges + theme.Padding + ScrollBar::Thickness(theme);
    for (const float width : {120.0f, 200.0f, 400.0f}) {
        TextEdit edit(app, text);
        TextEdit below(app);
        Column column;
        column.Add(edit);
        column.Add(below);
        // Takes up the rest of the 2000 pixels, so that neither edit is made taller than it asked
        // for.
        column.AddStretch();
        EXPECT_FALSE(edit.HasHeightForWidth());
        column.Apply(Rectangle(0, 0, width, 2000));
        EXPECT_EQ(edit.Area().Bottom - edit.Area().Top, std::ceil(edit.Hint().Preferred.Height)) << width;

        edit.SetGrowsWithText(true);
        column.Apply(Rectangle(0, 0, width, 2000));
        // Wrapped a caret's width short of the text's width.
        const float wrap = width - across - 1;
        // The paragraphs wrap independently, so the heights of two separate layouts are added. The
        // column gives whole pixels, hence the rounding up of the sum with the edges.
        const float lines = TextLayout(theme.Font, "Notes that wrap over a few lines", wrap).Height() +
            TextLayout(theme.Font, "and a second paragraph", wrap).Height();
        EXPECT_EQ(edit.Area().Bottom - edit.Area().Top, std::ceil(lines + edges)) << width;
        EXPECT_EQ(below.Area().Top, edit.Area().Bottom) << width;
        app.DrawGUI();
        // A height too small by one line would bring the bar up here, even if the sums above
        // agreed.
        EXPECT_FALSE(edit.VerticalBar().Visible) << width << ": every line shows";
    }
}

// An edit drawn into the offscreen context, and its pixels read back.
class TextEditDrawingTest : public ::testing::Test {
protected:
    // Takes a copy of the pixels after drawing. At and Count read that copy, so a change to the
    // edit shows in them only after another Draw, and the first Draw has to come before either is
    // used.
    void Draw()
    {
        App.DrawGUI();
        Frame.emplace(Gl);
    }
    Colour At(int x, int y) const { return Frame->At(static_cast<float>(x), static_cast<float>(y)); }
    // How many pixels of the rectangle are colour.
    int Count(Colour colour, const Rectangle& area) const
    {
        int count = 0;
        for (auto y = static_cast<int>(area.Top); y < static_cast<int>(area.Bottom); ++y) {
            for (auto x = static_cast<int>(area.Left); x < static_cast<int>(area.Right); ++x) {
                count += At(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }
    // The rows of a paragraph's first line, and its columns from x to x2.
    Rectangle LineBand(std::size_t paragraph, float from, float to)
    {
        // Finds the rows by placing the caret at the paragraph's start and then restores the
        // selection. The rows come from the edit as it is now but the pixels from the last Draw,
        // so the text and scroll position must be the same for both.
        const TextPosition caret = Edit.Caret();
        const TextPosition anchor = Edit.Anchor();
        Edit.SetCaret({paragraph, 0});
        const Rectangle place = Edit.CaretArea();
        Edit.Select(anchor, caret);
        // One row less at the top and the bottom keeps the neighbouring lines out of the count.
        return {from, place.Top + 1, to, place.Bottom - 1};
    }
    Rectangle TextArea() const
    {
        const mox::GUI::Theme& theme = Theme::Of(App);
        Rectangle inner = Painter::Inset(Area, theme.FrameWidth + theme.Padding);
        inner.Right = Edit.VerticalBar().Area().Left - theme.Padding;
        return inner;
    }
    // Inside the fixture this function hides the class of the same name, which is why the type is
    // written out in full. Theme::Of still works, because the lookup of a name before :: passes
    // over functions.
    const mox::GUI::Theme& Theme() const { return Theme::Of(App); }

    // Declared first, so that the context exists before the application and outlives it and the
    // edit.
    OffscreenContext Gl{320, 240};
    Application App{Application::WithoutTrace};
    const Rectangle Area = Rectangle::FromSize(10, 10, 300, 200);
    TextEdit Edit{App, Area, 0};
    std::optional<Pixels> Frame;
};

TEST_F(TextEditDrawingTest, TheTextTheSelectionAcrossLinesAndTheCaretAreDrawnWhereTheyStand)
{
    for (const bool dark : {false, true}) {
        App.SetTheme(dark ? Theme::Dark() : Theme::Light());
        Edit.SetText("first line\nsecond line\nthird");
        App.SetFocus(&Edit);
        Edit.Select({0, 6}, {1, 6});
        Draw();
        const Rectangle text = TextArea();
        const float afterFirst = Edit.CaretArea().Left;  // the caret at (1, 6)
        // The frame has already been read, so moving the caret to measure where "line" begins does
        // not alter the pixels that are counted.
        Edit.SetCaret({0, 6});
        const float beforeLine = Edit.CaretArea().Left;
        Edit.Select({0, 6}, {1, 6});
        // Line 0 lit from "line" to the text's edge; line 1 up to the caret.
        EXPECT_EQ(Count(Theme().Highlight, LineBand(0, text.Left, beforeLine - 1)), 0) << dark;
        // Asks for at least five full rows of the highlight colour, not for a full band, since the
        // glyphs and their blended edges cover part of it.
        EXPECT_GT(Count(Theme().Highlight, LineBand(0, beforeLine + 1, text.Right)), (text.Right - beforeLine - 2) * 5)
            << dark;
        EXPECT_GT(Count(Theme().Highlight, LineBand(1, text.Left, afterFirst - 1)), (afterFirst - text.Left - 2) * 5)
            << dark;
        // Starts two pixels to the right of the caret's place, so that the caret itself is not in
        // the way.
        EXPECT_EQ(Count(Theme().Highlight, LineBand(1, afterFirst + 2, text.Right)), 0) << dark;
        EXPECT_EQ(Count(Theme().Highlight, LineBand(2, text.Left, text.Right)), 0) << dark;
        EXPECT_GT(Count(Theme().HighlightedText, LineBand(0, beforeLine + 1, text.Right)), 0)
            << dark << ": the selected text in its own colour";
        EXPECT_GT(Count(Theme().Text, LineBand(2, text.Left, text.Right)), 0) << dark;
        // The caret: a column of the text's colour at its place on line 1.
        const auto caretX = static_cast<int>(std::lround(afterFirst));
        // Only its rows are used, so it is given no width.
        const Rectangle caretBand = LineBand(1, 0, 0);
        int caretRows = 0;
        for (auto y = static_cast<int>(caretBand.Top); y < static_cast<int>(caretBand.Bottom); ++y) {
            caretRows += At(caretX, y) == Theme().Text ? 1 : 0;
        }
        // A glyph could colour some rows of this column; a match in all of them takes an unbroken
        // line as tall as the band.
        EXPECT_EQ(caretRows, static_cast<int>(caretBand.Bottom) - static_cast<int>(caretBand.Top)) << dark;
    }
}

TEST_F(TextEditDrawingTest, LinesScrolledPartlyOutNeverShowOverThePaddingOrTheFrame)
{
    Edit.SetText(Lines(100));
    // Half a line up, so the first line is cut by the upper edge of the text area and its glyphs
    // would reach into the padding if they were not clipped.
    Edit.ScrollTo(Theme().Font.LineHeight() / 2);
    Draw();
    const Rectangle text = TextArea();
    const Rectangle above(text.Left, Area.Top + Theme().FrameWidth, text.Right, text.Top);
    const Rectangle below(text.Left, text.Bottom, text.Right, Area.Bottom - Theme().FrameWidth);
    // Cuts the difference of the edges to a whole number, where Count cuts each edge, so the two
    // agree as long as the edges lie on whole pixels.
    const auto size = [](const Rectangle& r) {
        return static_cast<int>(r.Right - r.Left) * static_cast<int>(r.Bottom - r.Top);
    };
    // Requires every pixel of the strip to be the background, so a single blended pixel of a glyph
    // fails it.
    EXPECT_EQ(Count(Theme().Base, above), size(above));
    EXPECT_EQ(Count(Theme().Base, below), size(below));
    EXPECT_GT(Count(Theme().Text, text), 0);
}

TEST_F(TextEditDrawingTest, EachParagraphStandsOnTheSideItIsReadFrom)
{
    Edit.SetText("ab\n" + Hebrew);
    Draw();
    const Rectangle text = TextArea();
    const float middle = (text.Left + text.Right) / 2;
    EXPECT_GT(Count(Theme().Text, LineBand(0, text.Left, middle)), 0);
    EXPECT_EQ(Count(Theme().Text, LineBand(0, middle, text.Right)), 0);
    EXPECT_EQ(Count(Theme().Text, LineBand(1, text.Left, middle)), 0);
    EXPECT_GT(Count(Theme().Text, LineBand(1, middle, text.Right)), 0) << "the Hebrew at the right";
}

TEST_F(TextEditDrawingTest, APlaceholderShowsWhileTheTextIsEmptyAndADisabledEditShowsTheWindow)
{
    Edit.SetPlaceholder("Notes");
    Draw();
    const Rectangle text = TextArea();
    EXPECT_GT(Count(Theme().DisabledText, LineBand(0, text.Left, text.Right)), 0);
    EXPECT_EQ(Count(Theme().Text, LineBand(0, text.Left, text.Right)), 0);
    Edit.SetText("Hx");
    Draw();
    EXPECT_GT(Count(Theme().Text, LineBand(0, text.Left, text.Right)), 0);
    EXPECT_EQ(Count(Theme().DisabledText, LineBand(0, text.Left, text.Right)), 0);
    Edit.SetEnabled(false);
    Draw();
    // Two pixels in from the lower right corner, far from the one short line of text, so what is
    // read is the background.
    EXPECT_EQ(At(static_cast<int>(text.Right) - 2, static_cast<int>(text.Bottom) - 2), Theme().Window);
    EXPECT_GT(Count(Theme().DisabledText, LineBand(0, text.Left, text.Right)), 0) << "the text greyed";
}

// The composition is drawn in the text at the caret, underlined, the rest
// of the paragraph after it; an empty edit shows it rather than its
// placeholder.
TEST_F(TextEditDrawingTest, TheCompositionIsDrawnUnderlinedAtTheCaret)
{
    Edit.SetText("ab\ncd");
    App.SetFocus(&Edit);
    Edit.SetCaret({0, 1});
    const float start = Edit.CaretArea().Left;
    App.TextComposing("xyz", 3);
    // The composition's caret is at its end, so the caret's place before and after gives the left
    // and right limits of the underline.
    const float end = Edit.CaretArea().Left;
    Draw();
    const Rectangle band = LineBand(0, 0, 0);
    const auto lit = [&](int y, float from, float to) {
        return Count(Theme().Text, Rectangle(from, static_cast<float>(y), to, static_cast<float>(y + 1)));
    };
    // The whole pixels between the limits, less one at each side where the edges may blend: from
    // 20.4 to 40.7 that is 40 - 21 - 2 = 17 columns.
    const auto inside = static_cast<int>(std::floor(end) - std::ceil(start)) - 2;
    int underline = -1;
    for (auto y = static_cast<int>(band.Top); y < static_cast<int>(Area.Bottom) && underline < 0; ++y) {
        // Goes down from the top of the line to the first row that is filled without a gap, which
        // glyphs with spaces between them don't give. Without the test of inside, a width of
        // nothing would match with 0 pixels.
        if (inside > 0 && lit(y, std::ceil(start) + 1, std::floor(end) - 1) == inside) {
            underline = y;
        }
    }
    ASSERT_GE(underline, 0) << "a row of the text's colour under the whole composition";
    const float b = TextLayout(Theme().Font, "b").Width();
    // Starts two pixels past the end to leave out the caret, which stands there.
    EXPECT_EQ(lit(underline, end + 2, end + b), 0) << "what follows is not underlined";
    EXPECT_GT(Count(Theme().Text, Rectangle(end + 1, band.Top, end + b, band.Bottom)), 0) << "the b after it";

    App.TextComposing("", 0);
    Edit.SetText("");
    Edit.SetPlaceholder("Notes");
    Draw();
    const Rectangle text = TextArea();
    // Counted with the placeholder alone on show, as the measure for the count taken with the
    // composition.
    const int placeholder = Count(Theme().DisabledText, LineBand(0, text.Left, text.Right));
    App.TextComposing("xyz", 3);
    Draw();
    EXPECT_GT(Count(Theme().Text, LineBand(0, text.Left, text.Right)), 0);
    // An edge pixel of the composition's glyphs may blend to that colour.
    EXPECT_LT(Count(Theme().DisabledText, LineBand(0, text.Left, text.Right)), placeholder / 4) << "no placeholder";
}

// Each route by which a callback may destroy the edit that emits.
TEST(TextEditLifetimeTest, ACallbackMayDestroyTheEdit)
{
    // The routes take the application and not the edit, because the edit may be gone before a
    // route has finished: in the cut and the drag, the second event can arrive after the first has
    // destroyed it.
    const std::vector<std::pair<const char*, std::function<void(Application&)>>> routes = {
        {"typing", [](Application& app) { app.TextEntered(U'x'); }},
        {"Enter", [](Application& app) { app.KeyPressed(Keys::Enter, 0); }},
        {"a paste", [](Application& app) { app.KeyPressed(Keys::V, Modifiers::Control); }},
        {"a cut",
         [](Application& app) {
             app.KeyPressed(Keys::A, Modifiers::Control);
             app.KeyPressed(Keys::X, Modifiers::Control);
         }},
        {"undo", [](Application& app) { app.KeyPressed(Keys::Z, Modifiers::Control); }},
        {"a move", [](Application& app) { app.KeyPressed(Keys::Home, Modifiers::Control); }},
        {"a click", [](Application& app) { app.PointerPressed(20, 20, PointerButtons::Left); }},
        {"a drag from where the caret is",
         [](Application& app) {
             app.PointerPressed(250, 40, PointerButtons::Left);
             app.PointerMoved(20, 20);
         }},
    };
    for (const char* signal : {TextEdit::TextChanged, TextEdit::CursorPositionChanged}) {
        for (const auto& [name, route] : routes) {
            Application app(Application::WithoutTrace);
            app.Clipboard().SetText("pasted");
            auto edit = std::make_unique<TextEdit>(app, Rectangle::FromSize(10, 10, 300, 200), 0, "one\ntwo");
            app.SetFocus(edit.get());
            app.KeyPressed(Keys::End, Modifiers::Control);
            // Gives the undo route something to take back. It comes before Connect, so its own
            // signals don't set called.
            app.TextEntered(U'!');
            bool called = false;
            edit->Connect(signal, [&] {
                // Set before the reset, so that the callback does nothing more after the edit that
                // is calling it has been destroyed.
                called = true;
                edit.reset();
            });
            route(app);
            // A frame after the event would run into any pointer to the destroyed edit that the
            // application had kept.
            app.DrawGUI();
            // Compares the two instead of demanding a call, because not each route emits both
            // signals: moving the caret changes no text, so there the edit must still exist.
            EXPECT_EQ(edit == nullptr, called) << signal << " " << name;
        }
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
