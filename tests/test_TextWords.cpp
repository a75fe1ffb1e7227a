// A text's words as ICU's word break rules find them, looked up by offset.
#include <gui/TextWords.h>

#include <gtest/gtest.h>

#include <string>

namespace mox::GUI::Testing {
namespace {

// Segments are half open, so an offset on a boundary belongs to the segment that starts there: 3
// gives the space, not "one". The two spaces at 8 form one segment, apart from the comma. Offsets
// at or past the end, 15 and 100, give the last segment.
TEST(TextWordsTest, SegmentsAreWordsAndWhatLiesBetweenThem)
{
    const std::string text = "one two,  three";
    const TextWords words(text);
    const struct {
        std::size_t Offset;
        std::size_t Start;
        std::size_t End;
        bool IsWord;
    } cases[] = {
        {0, 0, 3, true},   {2, 0, 3, true},    {3, 3, 4, false},   {4, 4, 7, true},     {7, 7, 8, false},
        {8, 8, 10, false}, {10, 10, 15, true}, {15, 10, 15, true}, {100, 10, 15, true},
    };
    for (const auto& c : cases) {
        const TextWords::Segment segment = words.SegmentAt(c.Offset);
        EXPECT_EQ(segment.Start, c.Start) << c.Offset;
        EXPECT_EQ(segment.End, c.End) << c.Offset;
        EXPECT_EQ(segment.IsWord, c.IsWord) << c.Offset;
    }
}

// A step always leaves the offset it starts from if a word lies that way: from 3, the end of
// "one", the next end is 7, and from 4, the start of "two", the previous start is 0. At the text's
// ends it stays put.
TEST(TextWordsTest, WordStepsGoToTheEndsOfWordsPastSpacesAndPunctuation)
{
    const std::string text = "one two,  three";
    const TextWords words(text);
    const struct {
        std::size_t Offset;
        std::size_t NextEnd;
        std::size_t PreviousStart;
    } cases[] = {
        {0, 3, 0}, {1, 3, 0}, {3, 7, 0}, {4, 7, 0}, {5, 7, 4}, {7, 15, 4}, {9, 15, 4}, {10, 15, 4}, {15, 15, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words.NextWordEnd(c.Offset), c.NextEnd) << c.Offset;
        EXPECT_EQ(words.PreviousWordStart(c.Offset), c.PreviousStart) << c.Offset;
    }
}

TEST(TextWordsTest, TextsWithoutWords)
{
    const TextWords empty("");
    EXPECT_EQ(empty.SegmentAt(0).End, 0u);
    EXPECT_EQ(empty.NextWordEnd(0), 0u);
    EXPECT_EQ(empty.PreviousWordStart(0), 0u);
    const TextWords spaces(" , ");
    EXPECT_FALSE(spaces.SegmentAt(1).IsWord);
    EXPECT_EQ(spaces.NextWordEnd(0), 3u) << "no word: the text's end";
    // Likewise backwards: without a word the step runs to the text's start.
    EXPECT_EQ(spaces.PreviousWordStart(3), 0u);
}

TEST(TextWordsTest, OffsetsAreBytesOfTheUtf8Text)
{
    // "naïve ωραία": two words of 6 and 10 bytes.
    const std::string text = "na\xC3\xAFve \xCF\x89\xCF\x81\xCE\xB1\xCE\xAF\xCE\xB1";
    const TextWords words(text);
    // The ï takes two bytes, so the end is 6, where a count of characters would give 5.
    EXPECT_EQ(words.NextWordEnd(0), 6u);
    EXPECT_EQ(words.NextWordEnd(6), text.size());
    // Offset 8 is the second byte of ω, and still finds the word that starts at 7.
    EXPECT_EQ(words.SegmentAt(8).Start, 7u);
}

}  // namespace
}  // namespace mox::GUI::Testing
