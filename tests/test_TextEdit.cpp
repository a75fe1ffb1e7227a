#include <gui/Application.h>
#include <gui/Layout.h>
#include <gui/TextEdit.h>
#include <gui/TextLayout.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// אבג, three Hebrew letters of 2 bytes each.
const std::string Hebrew = "\xD7\x90\xD7\x91\xD7\x92";
// e with a combining acute accent: one caret stop of 3 bytes.
const std::string AccentedE = "e\xCC\x81";

char32_t DecodeOne(const std::string& text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int index = 1; index < length; ++index) {
        codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[at + index]) & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return codepoint;
}

// A key as the table writes it: "Ctrl+Shift+Down".
KeyEvent ParseKey(std::string name)
{
    static const std::map<std::string, int> keys = {
        {"Left", Keys::Left},
        {"Right", Keys::Right},
        {"Up", Keys::Up},
        {"Down", Keys::Down},
        {"Home", Keys::Home},
        {"End", Keys::End},
        {"PageUp", Keys::PageUp},
        {"PageDown", Keys::PageDown},
        {"Backspace", Keys::Backspace},
        {"Delete", Keys::Delete},
        {"Enter", Keys::Enter},
        {"Tab", Keys::Tab},
        {"A", Keys::A},
        {"C", Keys::C},
        {"V", Keys::V},
        {"X", Keys::X},
        {"Y", Keys::Y},
        {"Z", Keys::Z},
    };
    unsigned modifiers = 0;
    for (const auto& [prefix, bit] : {std::pair{"Ctrl+", Modifiers::Control}, std::pair{"Shift+", Modifiers::Shift}}) {
        const std::string text = prefix;
        while (name.compare(0, text.size(), text) == 0) {
            modifiers |= bit;
            name.erase(0, text.size());
        }
    }
    return {keys.at(name), modifiers, false};
}

// A line and a column in caret stops, as the status line of an editor
// counts them (from 0 here).
struct LineColumn {
    std::size_t Line;
    std::size_t Column;
};

bool operator==(const LineColumn& a, const LineColumn& b)
{
    return a.Line == b.Line && a.Column == b.Column;
}

std::ostream& operator<<(std::ostream& out, const LineColumn& place)
{
    return out << "(" << place.Line << ", " << place.Column << ")";
}

// A focused edit on an application of its own, 300 by 200.
struct FocusedEdit {
    FocusedEdit() { App.SetFocus(&Edit); }

    // Runs one step of a table: "type:TEXT" enters TEXT a character at a
    // time, a line end as Enter and a tab as Tab; "clip:TEXT" puts TEXT on
    // the clipboard; "width:N" makes the edit N wide; "nowrap" turns
    // wrapping off, "logical" the logical cursor movement on; anything else
    // is a key.
    void Run(const std::string& step)
    {
        if (step.rfind("type:", 0) == 0) {
            const std::string text = step.substr(5);
            for (std::size_t at = 0; at < text.size();) {
                const char32_t c = DecodeOne(text, at);
                if (c == '\n') {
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

    LineColumn Place(TextPosition position) const
    {
        const TextLayout layout(Theme::Of(App).Font, Edit.Document().Paragraph(position.Paragraph));
        return {position.Paragraph, layout.CountCaretStops(0, position.Offset)};
    }

    Application App{Application::WithoutTrace};
    TextEdit Edit{App, Rectangle::FromSize(10, 10, 300, 200), 0};
};

struct EditingCase {
    const char* name;
    std::vector<std::string> steps;
    std::string text;
    LineColumn caret;
    LineColumn anchor;
};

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

TEST(TextEditEditingTest, KeySequencesGiveTheirTextCaretAndSelection)
{
    // At width 80, "aaaa bbbb cccc dddd" wraps after each word's space.
    const std::string words = "aaaa bbbb cccc dddd";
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

}  // namespace
}  // namespace mox::GUI::Testing
