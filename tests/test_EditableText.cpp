/*
 * Drives a one-line text edit through its public calls and checks the text, the caret and anchor,
 * and the undo history after them. Carets, anchors and selections are byte offsets into the UTF-8
 * text, while lengths and the maximum count caret stops, so the expected numbers differ once a
 * character takes several bytes. Fixed cases pin down cleaning, grouping of undo steps and word
 * bounds. A seeded random run at the end mixes the same calls and checks the rules after each
 * step.
 */
#include "support/Fonts.h"

#include <gui/EditableText.h>
#include <gui/Font.h>
#include <gui/TextLayout.h>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <string>

namespace mox::GUI::Testing {
namespace {

// क्ष: ka, virama, ssa; one cluster, so one caret stop.
const std::string Conjunct = "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7";
// e and a combining acute accent.
const std::string AccentedE = "e\xCC\x81";

class EditableTextTest : public ::testing::Test {
protected:
    Font Sans = Font::Load(Fonts::DejaVuSans, 16);
};

TEST_F(EditableTextTest, TextIsKeptAsValidUtf8OnOneLine)
{
    // A CR LF pair gives one space, not two, and control characters other than line ends and tabs
    // vanish. F0 may not be followed by 80, so no byte of the last input continues another and
    // each gets its own U+FFFD. The third literal is split because "\x01be" would otherwise read
    // as one longer hex escape.
    const struct {
        const char* Given;
        const char* Kept;
    } cases[] = {
        {"plain", "plain"},
        {"two\nlines", "two lines"},
        {"crlf\r\nend", "crlf end"},
        {"tab\tand\x01"
         "bell\x07",
         "tab andbell"},
        {"bad \xC3 byte", "bad \xEF\xBF\xBD byte"},
        // A truncated three-byte sequence is one maximal subpart: one U+FFFD.
        {"\xE2\x82 cut", "\xEF\xBF\xBD cut"},
        {"\xF0\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    // The same input goes in once through the constructor and once through Type, since both must
    // clean it alike.
    for (const auto& c : cases) {
        EditableText text(Sans, c.Given);
        EXPECT_EQ(text.Text(), c.Kept) << c.Given;
        EditableText typed(Sans);
        typed.Type(c.Given);
        EXPECT_EQ(typed.Text(), c.Kept) << c.Given;
    }
}

TEST_F(EditableTextTest, LengthCountsCaretStops)
{
    // The accented e and the x are four bytes but two stops, and the nine bytes of the conjunct
    // are one.
    EXPECT_EQ(EditableText(Sans, "").Length(), 0u);
    EXPECT_EQ(EditableText(Sans, "abc").Length(), 3u);
    EXPECT_EQ(EditableText(Sans, AccentedE + "x").Length(), 2u);
    EXPECT_EQ(EditableText(Sans, Conjunct).Length(), 1u);
}

TEST_F(EditableTextTest, TheMaximumLengthCutsAtACaretStop)
{
    // The limit of 4 leaves room for two stops after "ab", so "c" and the whole conjunct go in and
    // "de" is dropped. Selecting the conjunct backwards then frees one stop, which the three-byte
    // accented e fills, and "q" is dropped. Undo brings back the replaced conjunct.
    EditableText text(Sans, "ab");
    text.SetMaximumLength(4);
    EXPECT_TRUE(text.Insert("c" + Conjunct + "de"));
    EXPECT_EQ(text.Text(), "abc" + Conjunct);
    EXPECT_FALSE(text.Type("z")) << "full";
    text.MoveByCharacter(false, true);
    EXPECT_TRUE(text.Type(AccentedE + "q")) << "a selection makes room";
    EXPECT_EQ(text.Text(), "abc" + AccentedE);
    EXPECT_TRUE(text.Undo());
    EXPECT_EQ(text.Text(), "abc" + Conjunct);
}

TEST_F(EditableTextTest, ALowerMaximumCutsTheTextAndItsHistory)
{
    // Typing over the selected "a" gives "xbcdef" and one undo step. Lowering the limit to 3 cuts
    // that to "xbc" and drops the step too, while the caret at 1 stays, as it still lies within
    // the text.
    EditableText text(Sans, "abcdef");
    text.MoveToStart(false);
    text.MoveByCharacter(true, true);
    text.Type("x");
    text.SetMaximumLength(3);
    EXPECT_EQ(text.Text(), "xbc");
    EXPECT_EQ(text.Caret(), 1u);
    EXPECT_FALSE(text.CanUndo());
    text.SetMaximumLength(EditableText::Unlimited);
    EXPECT_TRUE(text.Type("yyyy"));
}

TEST_F(EditableTextTest, TypingGroupsIntoOneUndoStepPerWord)
{
    // The space closes the word before it: "h", "i" and " " form one step, and "y" starts the
    // next. So the first undo leaves "hi " with its space.
    EditableText text(Sans);
    for (const char* typed : {"h", "i", " ", "y", "o", "u"}) {
        text.Type(typed);
    }
    EXPECT_TRUE(text.Undo());
    EXPECT_EQ(text.Text(), "hi ");
    EXPECT_TRUE(text.Undo());
    EXPECT_EQ(text.Text(), "");
    EXPECT_FALSE(text.Undo());
    EXPECT_TRUE(text.Redo());
    EXPECT_TRUE(text.Redo());
    EXPECT_EQ(text.Text(), "hi you");
    EXPECT_FALSE(text.Redo());
}

TEST_F(EditableTextTest, AMoveEndsTheGroup)
{
    // The two moves bring the caret back to 2, where it was, yet "c" still starts a step of its
    // own: the move itself ends the group, not a changed position.
    EditableText text(Sans);
    text.Type("a");
    text.Type("b");
    text.MoveByCharacter(false, false);
    text.MoveByCharacter(true, false);
    text.Type("c");
    text.Undo();
    EXPECT_EQ(text.Text(), "ab");
}

TEST_F(EditableTextTest, DeletingOnInOneDirectionIsOneStep)
{
    // Two backspaces from 3 remove "c" and "b", then two deletes at 1 remove "d" and "e". The
    // change of direction splits them into two steps, though the caret did not move in between.
    EditableText text(Sans, "abcdef");
    text.MoveTo(3, false);
    text.DeleteBackward();
    text.DeleteBackward();
    text.DeleteForward();
    text.DeleteForward();
    EXPECT_EQ(text.Text(), "af");
    text.Undo();
    EXPECT_EQ(text.Text(), "adef");
    text.Undo();
    EXPECT_EQ(text.Text(), "abcdef");
    EXPECT_EQ(text.Caret(), 3u);
}

TEST_F(EditableTextTest, UndoRestoresTheSelectionThatAnEditReplaced)
{
    // The selection from 1 to 4 covers "ell". Undo must restore both ends of it, with the caret
    // still at the far end, whereas redo leaves a plain caret after "EY", at 1 + 2 = 3.
    EditableText text(Sans, "hello");
    text.MoveTo(1, false);
    text.MoveTo(4, true);
    text.Insert("EY");
    EXPECT_EQ(text.Text(), "hEYo");
    text.Undo();
    EXPECT_EQ(text.Text(), "hello");
    EXPECT_EQ(text.Anchor(), 1u);
    EXPECT_EQ(text.Caret(), 4u);
    text.Redo();
    EXPECT_EQ(text.Caret(), 3u);
    EXPECT_FALSE(text.HasSelection());
}

TEST_F(EditableTextTest, ANewEditDropsTheRedoSteps)
{
    // The undone "a" is waiting for redo when "b" goes in. Replaying it afterwards would apply to
    // a text it was not made on, so the new edit discards it.
    EditableText text(Sans);
    text.Insert("a");
    text.Undo();
    text.Insert("b");
    EXPECT_FALSE(text.CanRedo());
    EXPECT_FALSE(text.Redo());
    EXPECT_EQ(text.Text(), "b");
}

TEST_F(EditableTextTest, SetTextClearsTheHistoryAndPutsTheCaretAtTheEnd)
{
    // SetText returns whether the text changed, hence false for the same text given twice. Its
    // change cannot be undone, and the earlier typing is forgotten with it.
    EditableText text(Sans);
    text.Type("abc");
    EXPECT_TRUE(text.SetText("new"));
    EXPECT_FALSE(text.SetText("new"));
    EXPECT_EQ(text.Caret(), 3u);
    EXPECT_FALSE(text.CanUndo());
}

TEST_F(EditableTextTest, AnOffsetBetweenCaretStopsGoesToTheStopBefore)
{
    // The conjunct fills bytes 1 to 9, so each offset from 2 to 9 falls back to 1. An offset past
    // the end is clamped to the end.
    EditableText text(Sans, "a" + Conjunct + "b");
    for (std::size_t offset = 2; offset < 1 + Conjunct.size(); ++offset) {
        text.MoveTo(offset, false);
        EXPECT_EQ(text.Caret(), 1u) << offset;
    }
    text.MoveTo(100, false);
    EXPECT_EQ(text.Caret(), text.Text().size());
}

// Typing or deleting may join what was two graphemes into one: the caret
// goes to the end of the one they make.
TEST_F(EditableTextTest, AnEditThatJoinsGraphemesLeavesTheCaretOnAStop)
{
    const std::string acute = "\xCC\x81";
    // Hangul jamo: a leading consonant and a vowel, one syllable together.
    const std::string kiyeok = "\xE1\x84\x80";
    const std::string a = "\xE1\x85\xA1";
    struct Case {
        const char* What;
        std::string Text;
        std::size_t Caret;
        std::function<void(EditableText&)> Edit;
        std::string Expected;
        std::size_t ExpectedCaret;
    };
    // The expected carets are ends of joined graphemes in bytes: 1 + 2 for the accented letter, 4
    // + 4 for the flag, 3 + 3 for the syllable. The edit alone would leave the caret at 1, 4 or 3,
    // inside the new grapheme.
    const Case cases[] = {
        {"a letter typed before a lone accent", acute, 0, [](EditableText& t) { t.Type("a"); }, "a" + acute, 3},
        {"a regional indicator typed before another: a flag", "\U0001F1F7", 0,
         [](EditableText& t) { t.Type("\U0001F1EB"); }, "\U0001F1EB\U0001F1F7", 8},
        {"backspace between two jamo", kiyeok + "x" + a, 4, [](EditableText& t) { t.DeleteBackward(); }, kiyeok + a, 6},
        {"delete between two jamo", kiyeok + "x" + a, 3, [](EditableText& t) { t.DeleteForward(); }, kiyeok + a, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EditableText text(Sans, c.Text);
        text.MoveTo(c.Caret, false);
        // MoveTo shifts an offset that is no stop, so this makes sure that the case starts where
        // its table row says.
        ASSERT_EQ(text.Caret(), c.Caret);
        c.Edit(text);
        EXPECT_EQ(text.Text(), c.Expected);
        EXPECT_EQ(text.Caret(), c.ExpectedCaret);
        EXPECT_EQ(text.Anchor(), c.ExpectedCaret);
        EXPECT_TRUE(text.Undo());
        EXPECT_EQ(text.Caret(), c.Caret);
        EXPECT_TRUE(text.Redo());
        EXPECT_EQ(text.Caret(), c.ExpectedCaret);
    }
}

// Lohit Devanagari has no ligature for "fi"; DejaVu Sans makes it one glyph.
TEST_F(EditableTextTest, ANewFontKeepsTheCaretAndTheAnchorOnStops)
{
    // Offsets 1 and 4 each lie between an "f" and its "i", valid stops in this font. Changing the
    // font alters the stops without any edit, so the new layout is asked whether the caret and
    // anchor still stand on one.
    EditableText text(Font::Load(Fonts::LohitDevanagari, 16), "fi fi");
    text.MoveTo(1, false);
    text.MoveTo(4, true);
    ASSERT_EQ(text.Anchor(), 1u);
    ASSERT_EQ(text.Caret(), 4u);
    text.SetFont(Sans);
    EXPECT_TRUE(text.Layout().IsCaretStop(text.Caret())) << text.Caret();
    EXPECT_TRUE(text.Layout().IsCaretStop(text.Anchor())) << text.Anchor();
}

TEST_F(EditableTextTest, WordsAreWhatIcuCallsWords)
{
    // An apostrophe inside "it's" does not split the word, but "=" and "+" do bound the "y". An
    // offset on a boundary takes the word that follows it, except at the end of the text.
    const struct {
        const char* Text;
        std::size_t At;
        std::size_t Start;
        std::size_t End;
    } cases[] = {
        {"one two", 1, 0, 3},    {"one two", 3, 3, 4},  // the space between
        {"one two", 7, 4, 7},  // at the end: the last word
        {"it's done.", 2, 0, 4}, {"x=y+1", 2, 2, 3},
    };
    for (const auto& c : cases) {
        EditableText text(Sans, c.Text);
        text.SelectWordAt(c.At);
        EXPECT_EQ(text.SelectionStart(), c.Start) << c.Text << " at " << c.At;
        EXPECT_EQ(text.SelectionEnd(), c.End) << c.Text << " at " << c.At;
    }
}

TEST_F(EditableTextTest, TheParagraphDirectionIsThatOfTheFirstStrongCharacter)
{
    // Digits and spaces are not strong characters, so "12 " decides nothing and the next letter
    // does. An empty text counts as left to right.
    EXPECT_FALSE(EditableText(Sans, "").IsRightToLeft());
    EXPECT_FALSE(EditableText(Sans, "12 abc \xD7\x90").IsRightToLeft());
    EXPECT_TRUE(EditableText(Sans, "12 \xD7\x90 abc").IsRightToLeft());
}

// Random edits over mixed scripts, from a fixed seed: the caret and the
// anchor stay on caret stops, the text within the maximum, and undoing every
// step gives back the text as it was before the first.
TEST_F(EditableTextTest, RandomEditsKeepTheCaretOnStopsAndUndoAllTheWayBack)
{
    const std::string pieces[] = {
        "a", " ", "word ", AccentedE, Conjunct, "\xD7\x90\xD7\x91", "\xE4\xB8\xAD", "x\xCC\x81\xCC\xA3", "\xC3", ", "};
    std::mt19937 random(24);
    for (int round = 0; round < 20; ++round) {
        // This text has 6 + 1 + 4 = 11 stops, so the limit of 12 in odd rounds cuts nothing but is
        // soon reached.
        EditableText text(Sans, "start " + Conjunct + " end");
        if (round % 2 == 1) {
            text.SetMaximumLength(12);
        }
        const std::string before = text.Text();
        for (int step = 0; step < 60; ++step) {
            const bool extend = random() % 2 == 0;
            switch (random() % 9) {
            case 0:
                text.Type(pieces[random() % std::size(pieces)]);
                break;
            case 1:
                text.Insert(pieces[random() % std::size(pieces)] + pieces[random() % std::size(pieces)]);
                break;
            case 2:
                text.DeleteBackward(extend);
                break;
            case 3:
                text.DeleteForward(extend);
                break;
            case 4:
                text.MoveByCharacter(random() % 2 == 0, extend);
                break;
            case 5:
                text.MoveByWord(random() % 2 == 0, extend);
                break;
            case 6:
                // The offset may be one past the end, and may fall inside a character, so clamping
                // and snapping are exercised too.
                text.MoveTo(random() % (text.Text().size() + 2), extend);
                break;
            case 7:
                text.SelectWordAt(random() % (text.Text().size() + 1));
                break;
            default:
                random() % 2 == 0 ? text.Undo() : text.Redo();
                break;
            }
            // A layout built afresh from the text judges the stops, so a stale layout inside the
            // edit cannot hide a wrong caret.
            const TextLayout layout(Sans, text.Text());
            ASSERT_TRUE(layout.IsCaretStop(text.Caret())) << round << "/" << step << ": " << text.Text();
            ASSERT_TRUE(layout.IsCaretStop(text.Anchor())) << round << "/" << step << ": " << text.Text();
            ASSERT_LE(text.Length(), round % 2 == 1 ? 12u : EditableText::Unlimited);
        }
        // Each of the 60 steps made one undo step at most.
        for (int undo = 0; undo < 60 && text.Undo(); ++undo) {}
        // The count of 60 also bounds the loop above, so a history that never ran out would fail
        // here instead of hanging the test.
        EXPECT_FALSE(text.Undo()) << round;
        EXPECT_EQ(text.Text(), before) << round;
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
