/*
 * Checks a text model on its own, without an application or a widget: how text is cut into
 * paragraphs, edited, undone, marked as saved and selected. Edits go through Replace, and the
 * tests then compare the paragraphs, the caret and the anchor with what the edit should leave. A
 * position is a paragraph's index and a byte offset into it, both from 0, so expected offsets
 * count bytes and not letters. Steps within a test build on those before them, since the undo
 * history and the saved state carry over from one call to the next.
 */
#include <gui/TextDocument.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// An empty document gives a list of one empty string, not an empty list, as the "empty" row below
// expects. Copying the paragraphs lets one EXPECT_EQ compare the whole document and print both
// sides.
std::vector<std::string> ParagraphsOf(const TextDocument& document)
{
    std::vector<std::string> paragraphs;
    for (std::size_t index = 0; index < document.ParagraphCount(); ++index) {
        paragraphs.push_back(document.Paragraph(index));
    }
    return paragraphs;
}

TEST(TextDocumentTest, ATextIsCutIntoParagraphsAtEveryLineEndAndWrittenBackWithItsEnding)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> paragraphs;
        LineEnding ending;
    };
    // A text with n line ends gives n + 1 paragraphs, so "\n\n" gives three empty ones. CR
    // followed by LF counts as one line end, while LF followed by CR counts as two and leaves an
    // empty paragraph between.
    const Case cases[] = {
        {"empty", "", {""}, LineEnding::Lf},
        {"one line", "abc", {"abc"}, LineEnding::Lf},
        {"LF", "a\nb", {"a", "b"}, LineEnding::Lf},
        {"a last line end makes an empty last paragraph", "a\nb\n", {"a", "b", ""}, LineEnding::Lf},
        {"CR LF", "a\r\nb\r\n", {"a", "b", ""}, LineEnding::CrLf},
        {"lone CR", "a\rb", {"a", "b"}, LineEnding::Cr},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}, LineEnding::Lf},
        {"mixed: the first line end is the document's", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, LineEnding::CrLf},
        {"only line ends", "\n\n", {"", "", ""}, LineEnding::Lf},
        {"a tab and other separators stay inside a paragraph",
         "a\tb\x0B"
         "c\xE2\x80\xA8"
         "d",
         {"a\tb\x0B"
          "c\xE2\x80\xA8"
          "d"},
         LineEnding::Lf},
        {"ill-formed sequences become U+FFFD", "a\xFF\nb\xE2\x82", {"a\xEF\xBF\xBD", "b\xEF\xBF\xBD"}, LineEnding::Lf},
    };
    for (const Case& c : cases) {
        const TextDocument document(c.text);
        EXPECT_EQ(ParagraphsOf(document), c.paragraphs) << c.name;
        EXPECT_EQ(document.Ending(), c.ending) << c.name;
        EXPECT_EQ(document.Caret(), TextDocument::Start()) << c.name;
        EXPECT_FALSE(document.IsModified()) << c.name;
        // Size() counts one byte for a line end whatever the text came with: "a\r\nb\r\n" is given
        // as 6 bytes, but Text() is "a\nb\n" and both sides are 4.
        EXPECT_EQ(document.Text().size(), document.Size()) << c.name;
    }
    const std::string crLf = "one\r\ntwo\r\n\r\nthree";
    // Text() joins with LF unless it is given an ending, so a caller that saves a file has to pass
    // Ending() to get its line ends back.
    EXPECT_EQ(TextDocument(crLf).Text(TextDocument(crLf).Ending()), crLf) << "written back byte for byte";
    EXPECT_EQ(TextDocument(crLf).Text(), "one\ntwo\n\nthree");
    EXPECT_EQ(TextDocument("a\rb").Text(LineEnding::CrLf), "a\r\nb");
    EXPECT_EQ(TextDocument::Normalised("a\r\nb\rc\xC0"), "a\nb\nc\xEF\xBF\xBD");
}

TEST(TextDocumentTest, AReplacementSaysWhichParagraphsItReplacedAndWhereTheCaretGoes)
{
    struct Case {
        const char* name;
        TextPosition from;
        TextPosition to;
        std::string text;
        std::vector<std::string> paragraphs;
        // The index of the first paragraph touched, how many old paragraphs went, and how many
        // stand in their place. Splitting paragraph 1 gives {1, 1, 2}; joining paragraphs 0 and 1
        // gives {0, 2, 1}.
        TextDocument::Change change;
        // The end of the inserted text: three lines pasted at {1, 3} end with "c" in paragraph 3,
        // so the caret is at {3, 1}. For the row past the end, {9, 9} becomes {2, 5} and the "!"
        // takes the caret to {2, 6}.
        TextPosition caret;
    };
    // "one", "two", "three"
    const Case cases[] = {
        {"typing inside a paragraph", {1, 1}, {1, 1}, "X", {"one", "tXwo", "three"}, {1, 1, 1}, {1, 2}},
        {"a line end splits it", {1, 1}, {1, 1}, "\n", {"one", "t", "wo", "three"}, {1, 1, 2}, {2, 0}},
        {"deleting a line end joins two", {0, 3}, {1, 0}, "", {"onetwo", "three"}, {0, 2, 1}, {0, 3}},
        {"across three paragraphs", {0, 1}, {2, 2}, "-", {"o-ree"}, {0, 3, 1}, {0, 2}},
        {"in either order", {2, 2}, {0, 1}, "-", {"o-ree"}, {0, 3, 1}, {0, 2}},
        {"many lines pasted, CR LF as line ends",
         {1, 3},
         {1, 3},
         "a\r\nb\r\nc",
         {"one", "twoa", "b", "c", "three"},
         {1, 1, 3},
         {3, 1}},
        {"past the end is the end", {9, 9}, {9, 9}, "!", {"one", "two", "three!"}, {2, 1, 1}, {2, 6}},
    };
    for (const Case& c : cases) {
        TextDocument document("one\ntwo\nthree");
        ASSERT_TRUE(document.Replace(c.from, c.to, c.text)) << c.name;
        EXPECT_EQ(ParagraphsOf(document), c.paragraphs) << c.name;
        const TextDocument::Change& change = document.LastChange();
        EXPECT_EQ(change.First, c.change.First) << c.name;
        EXPECT_EQ(change.Removed, c.change.Removed) << c.name;
        EXPECT_EQ(change.Inserted, c.change.Inserted) << c.name;
        EXPECT_EQ(document.Caret(), c.caret) << c.name;
        EXPECT_EQ(document.Anchor(), c.caret) << c.name;
        EXPECT_TRUE(document.IsModified()) << c.name;

        // An undo is reported as a change too, with the two counts swapped: taking back the paste
        // of {1, 1, 3} removes three paragraphs and puts one back.
        ASSERT_TRUE(document.Undo()) << c.name;
        EXPECT_EQ(document.Text(), "one\ntwo\nthree") << c.name;
        EXPECT_EQ(document.LastChange().Removed, c.change.Inserted) << c.name;
        EXPECT_EQ(document.LastChange().Inserted, c.change.Removed) << c.name;
        EXPECT_FALSE(document.IsModified()) << c.name << ": undone back to the text as it was";
        ASSERT_TRUE(document.Redo()) << c.name;
        EXPECT_EQ(ParagraphsOf(document), c.paragraphs) << c.name;
        EXPECT_EQ(document.Caret(), c.caret) << c.name;
    }
    TextDocument document("abc");
    // Replacing nothing with nothing returns false and must not enter the history, or an undo
    // would appear to do nothing.
    EXPECT_FALSE(document.Replace({0, 1}, {0, 1}, "")) << "nothing to replace";
    EXPECT_FALSE(document.CanUndo());
}

TEST(TextDocumentTest, AnOffsetInsideACharacterGoesToItsStart)
{
    TextDocument document("a\xC3\xA9"
                          "b");  // aéb
    // The bytes are a at 0, the accented letter at 1 and 2, and b at 3, so 2 is the one offset
    // inside a character and goes back to 1. An offset past the end, such as 40, becomes the size,
    // 4.
    EXPECT_EQ(document.Clamped({0, 2}), (TextPosition{0, 1}));
    EXPECT_EQ(document.Clamped({0, 3}), (TextPosition{0, 3}));
    EXPECT_EQ(document.Clamped({0, 40}), (TextPosition{0, 4}));
    ASSERT_TRUE(document.Replace({0, 2}, {0, 2}, "x"));
    EXPECT_EQ(document.Text(),
              "ax\xC3\xA9"
              "b")
        << "never inside the two bytes of e acute";
}

TEST(TextDocumentTest, TypingAndDeletingGroupIntoStepsAcrossParagraphs)
{
    using Step = TextDocument::Step;
    TextDocument document;
    // Sends one byte per Replace at wherever the last one left the caret, so it suits ASCII text.
    // Step::Typing is what lets a character join the undo step before it.
    const auto type = [&](const std::string& text) {
        for (const char c : text) {
            document.Replace(document.Caret(), document.Caret(), std::string(1, c), Step::Typing);
        }
    };
    type("one two\nthree");
    EXPECT_EQ(document.ParagraphCount(), 2U);
    // "three", then "two\n" (a line end typed is a space), then "one ".
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Text(), "one two\n");
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Text(), "one ");
    // Redo returns the steps in the order they were typed, "two\n" first and then "three".
    ASSERT_TRUE(document.Redo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(document.Text(), "one two\nthree");
    EXPECT_EQ(document.Caret(), (TextPosition{1, 5}));

    // Backspaces from the start of "three" back over the line end and "two".
    document.Place({1, 0}, false);
    // The place before {1, 0} is {0, 7}, so the first round removes the line end, and the next
    // three remove "two" from bytes 6, 5 and 4. Each round reads the caret that the replacement
    // before it set.
    for (int count = 0; count < 4; ++count) {
        const TextPosition caret = document.Caret();
        const TextPosition before = caret.Offset > 0
            ? TextPosition{caret.Paragraph, caret.Offset - 1}
            : TextPosition{caret.Paragraph - 1, document.Paragraph(caret.Paragraph - 1).size()};
        document.Replace(before, caret, "", Step::DeletingBackward);
    }
    EXPECT_EQ(document.Text(), "one three");
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Text(), "one two\nthree") << "one step for the four backspaces";
    EXPECT_EQ(document.Caret(), (TextPosition{1, 0}));

    // Deletes forward at the end of the first paragraph.
    document.Place({0, 7}, false);
    document.Replace({0, 7}, {1, 0}, "", Step::DeletingForward);
    // The first delete joined the paragraphs, so "three" now begins at byte 7 of paragraph 0 and
    // this takes its "t". One Undo then brings back both.
    document.Replace({0, 7}, {0, 8}, "", Step::DeletingForward);
    EXPECT_EQ(document.Text(), "one twohree");
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Text(), "one two\nthree");

    // A move ends the step; an insertion is a step of its own.
    type("!");
    document.Place({0, 0}, false);
    document.Place({0, 0}, false);
    document.Replace({0, 0}, {0, 0}, "a\nb");
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Text(), "one two!\nthree");
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Text(), "one two\nthree");
}

TEST(TextDocumentTest, TheCaretSettledAfterAnEditIsWhereRedoPutsIt)
{
    TextDocument document("ab");
    document.Place({0, 1}, false);
    ASSERT_TRUE(document.Replace({0, 1}, {0, 1}, "x", TextDocument::Step::Typing));
    // Typing alone would leave the caret at 2. The settled place has to go into the history as
    // well, or the redo below would return to 2 instead of 3.
    document.SettleCaret({0, 3});
    EXPECT_EQ(document.Caret(), (TextPosition{0, 3}));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Caret(), (TextPosition{0, 1}));
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(document.Text(), "axb");
    EXPECT_EQ(document.Caret(), (TextPosition{0, 3}));
}

TEST(TextDocumentTest, ModifiedFollowsTheHistoryFromTheLastSave)
{
    TextDocument document("text");
    EXPECT_FALSE(document.IsModified());
    document.Replace({0, 4}, {0, 4}, "1", TextDocument::Step::Typing);
    EXPECT_TRUE(document.IsModified());
    document.SetModified(false);  // saved
    EXPECT_FALSE(document.IsModified());
    // If this character joined the step of the "1", one undo would jump past the saved text
    // "text1" to "text".
    document.Replace({0, 5}, {0, 5}, "2", TextDocument::Step::Typing);
    EXPECT_TRUE(document.IsModified()) << "typing on after a save is a new step";
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.Text(), "text1");
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(document.IsModified()) << "before the save";
    ASSERT_TRUE(document.Redo());
    EXPECT_FALSE(document.IsModified());
    document.SetModified(true);
    EXPECT_TRUE(document.IsModified());

    // A new edit after an undo past the save loses the saved state.
    document.SetModified(false);
    ASSERT_TRUE(document.Undo());
    // The edit drops the redo of the "1", and with it the way back to the saved "text1". The undo
    // that follows reaches "text", which was never the text saved last.
    document.Replace({0, 0}, {0, 0}, "x");
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(document.IsModified());

    EXPECT_TRUE(document.SetText("other"));
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.SetText("other")) << "the same text again";
}

TEST(TextDocumentTest, SelectionsSpanParagraphsInEitherDirection)
{
    TextDocument document("one\ntwo\nthree");
    // The anchor comes first and the caret second, so this selects backwards. SelectionStart and
    // SelectionEnd put the two in text order.
    document.Select({2, 2}, {0, 1});
    EXPECT_TRUE(document.HasSelection());
    EXPECT_EQ(document.SelectionStart(), (TextPosition{0, 1}));
    EXPECT_EQ(document.SelectionEnd(), (TextPosition{2, 2}));
    EXPECT_EQ(document.SelectedText(), "ne\ntwo\nth");
    EXPECT_EQ(document.TextBetween({1, 3}, {2, 0}), "\n");
    // -1U is the largest unsigned value, so the clamping must hold for a huge paragraph index as
    // well as for one a little too large.
    document.Select({7, 0}, {-1U, 99});
    EXPECT_FALSE(document.HasSelection()) << "both clamped to the end";
    EXPECT_EQ(document.Caret(), (TextPosition{2, 5}));
}

}  // namespace
}  // namespace mox::GUI::Testing
