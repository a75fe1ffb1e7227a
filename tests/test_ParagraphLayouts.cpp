/*
 * Tests the layouts kept for a document's paragraphs: heights are estimates until a paragraph is
 * asked for, then exact. A layout's identity tells whether it was kept or made again, so the tests
 * note identities, edit the document, pass on its last change and compare them at the shifted
 * indices. The number kept is bounded across rounds, but not within a single round.
 */
#include "support/Fonts.h"

#include <gui/ParagraphLayouts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace mox::GUI::Testing {
namespace {

using Implementation::ParagraphLayouts;

// An infinite width, at which no line wraps.
constexpr float Unbounded = std::numeric_limits<float>::infinity();

// The newline goes before each number but the first, so the text has exactly count paragraphs: 3
// gives "0", "1" and "2".
std::string Numbered(int count)
{
    std::string text;
    for (int index = 0; index < count; ++index) {
        text += (index > 0 ? "\n" : "") + std::to_string(index);
    }
    return text;
}

class ParagraphLayoutsTest : public ::testing::Test {
protected:
    const Font Sans = Font::Load(Fonts::DejaVuSans, 14);
};

TEST_F(ParagraphLayoutsTest, HeightsAreEstimatedFromTheSizeUntilEachParagraphIsLaidOut)
{
    const std::string long_(60, 'x');
    TextDocument document("short\n" + long_ + "\n\nlast");
    const float width = 100;
    ParagraphLayouts layouts(document, Sans, width);
    const float line = Sans.LineHeight();
    const float x = TextLayout(Sans, "x").Width();
    EXPECT_EQ(layouts.Height(0), line);
    // This has to come before Layout(1), which replaces the estimate with the measured height.
    EXPECT_EQ(layouts.Height(1), std::ceil(60 * x / width) * line) << "as many lines as its bytes of x need";
    EXPECT_EQ(layouts.Height(2), line) << "an empty paragraph has a line";
    EXPECT_EQ(layouts.Top(3), layouts.Height(0) + layouts.Height(1) + layouts.Height(2));

    const TextLayout& laid = layouts.Layout(1);
    EXPECT_EQ(laid.MaxWidth(), width);
    EXPECT_EQ(layouts.Height(1), laid.Height()) << "exact once laid out";
    EXPECT_EQ(layouts.Total(), layouts.Top(3) + line);
    EXPECT_EQ(layouts.ParagraphAt(layouts.Top(1) + 1), 1u);
    // Heights above the first paragraph or below the last give the nearest one, not an error.
    EXPECT_EQ(layouts.ParagraphAt(-5), 0u);
    EXPECT_EQ(layouts.ParagraphAt(1e9), 3u);
    EXPECT_GT(layouts.WidestLine(), 0);

    // A reset drops what was measured: paragraph 1 is back to an estimate, and the widest line is
    // 0 until something is laid out.
    layouts.Reset(Sans, Unbounded);
    EXPECT_EQ(layouts.Height(1), line) << "without wrapping, a line each";
    EXPECT_EQ(layouts.WidestLine(), 0);
    EXPECT_EQ(layouts.Layout(1).LineCount(), 1u);
}

TEST_F(ParagraphLayoutsTest, AChangeMovesTheKeptLayoutsWithTheirParagraphsAndLaysOutOnlyWhatItReplaced)
{
    TextDocument document(Numbered(10));
    ParagraphLayouts layouts(document, Sans, 200);
    // Asking for each identity also lays out all ten paragraphs, so there is a layout to keep for
    // each.
    std::uint64_t identities[10];
    for (std::size_t index = 0; index < 10; ++index) {
        identities[index] = layouts.Layout(index).Identity();
    }
    // Two paragraphs come in before the sixth: "5" becomes "a", "b", "5".
    ASSERT_TRUE(document.Replace({5, 0}, {5, 0}, "a\nb\n"));
    // The layouts are told of each change before the next one is made, so that their indices match
    // the document's again.
    layouts.Replaced(document.LastChange());
    ASSERT_EQ(layouts.Count(), 12u);
    EXPECT_EQ(layouts.Layout(4).Identity(), identities[4]);
    // Behind the insertion, indices grow by two: the old 7 is now 9. Those before it, such as 4,
    // stay.
    EXPECT_EQ(layouts.Layout(9).Identity(), identities[7]) << "kept, two paragraphs on";
    EXPECT_EQ(layouts.Layout(11).Identity(), identities[9]);
    EXPECT_NE(layouts.Layout(7).Identity(), identities[5]) << "the replaced paragraph is laid out again";
    EXPECT_EQ(layouts.Layout(7).LineCount(), 1u);

    // Three paragraphs joined into one.
    ASSERT_TRUE(document.Replace({1, 1}, {3, 0}, ""));
    // The join keeps the "1" of paragraph 1 and all of "3", and drops "2": two paragraphs fewer,
    // so the old 4 moves to 2 and the old 9 is back at 9.
    layouts.Replaced(document.LastChange());
    ASSERT_EQ(layouts.Count(), 10u);
    EXPECT_EQ(layouts.Layout(0).Identity(), identities[0]);
    EXPECT_EQ(layouts.Layout(2).Identity(), identities[4]);
    EXPECT_EQ(layouts.Layout(9).Identity(), identities[9]);
    EXPECT_EQ(document.Paragraph(1), "13");
}

TEST_F(ParagraphLayoutsTest, FewLayoutsAreKeptButARoundKeepsAllItAskedFor)
{
    TextDocument document(Numbered(3000));
    ParagraphLayouts layouts(document, Sans, 200);
    for (std::size_t index = 0; index < 3000; ++index) {
        // Ten layouts a round over 300 rounds, so those of earlier rounds may be dropped to keep
        // within the bound.
        if (index % 10 == 0) {
            layouts.NextRound();
        }
        layouts.Layout(index);
    }
    EXPECT_LE(layouts.KeptCount(), ParagraphLayouts::KeptLayouts);
    // One round asks for all 400, and none may be dropped before the next round begins.
    layouts.NextRound();
    for (std::size_t index = 0; index < 400; ++index) {
        layouts.Layout(index);
    }
    EXPECT_EQ(layouts.KeptCount(), 400u) << "those in view all stay";
    // Asking twice in a round must give the same layout, not a new one.
    const std::uint64_t first = layouts.Layout(0).Identity();
    EXPECT_EQ(layouts.Layout(0).Identity(), first);
}

}  // namespace
}  // namespace mox::GUI::Testing
