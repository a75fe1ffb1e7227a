// The toolkit's one UTF-8 reader and writer, at the edges of each form.
#include <gui/Utf8.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// The values sit on both sides of each change of length, 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
// and 0x10000, and around the surrogates. Each one is written, read forwards and read backwards,
// and all three must agree.
TEST(Utf8Test, EachScalarValueIsWrittenInItsShortestForm)
{
    const struct {
        char32_t Character;
        // A std::string, not a plain literal, so that the encoding of U+0000 keeps its length of
        // one byte.
        std::string Bytes;
    } cases[] = {
        {U'\0', std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0xE9, "\xC3\xA9"},
        {0x800, "\xE0\xA0\x80"},
        {0x1000, "\xE1\x80\x80"},
        {0x4E2D, "\xE4\xB8\xAD"},
        {0xCFFF, "\xEC\xBF\xBF"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // No scalar values: U+FFFD instead.
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.Character));
        EXPECT_EQ(Utf8::Encode(c.Character), c.Bytes);
        const Utf8::Sequence read = Utf8::Decode(c.Bytes, 0);
        EXPECT_EQ(read.Length, c.Bytes.size());
        EXPECT_TRUE(read.Valid);
        // A surrogate or a value past 0x10FFFF was written as U+FFFD, so reading gives that
        // character back. It is still a valid sequence, as the bytes themselves are well formed.
        EXPECT_EQ(read.Character, Utf8::IsScalarValue(c.Character) ? c.Character : Utf8::ReplacementCharacter);
        EXPECT_EQ(Utf8::DecodeBefore(c.Bytes, c.Bytes.size()).Character, read.Character);
        EXPECT_TRUE(Utf8::IsValid(c.Bytes));
    }
}

// Bytes are taken together as long as they could begin a valid sequence. E2 82 could, so it is one
// error of length 2; E0 80 could not, since E0 needs A0 to BF next, so E0 80 80 is three errors of
// length 1.
TEST(Utf8Test, EachMaximalIllFormedSubsequenceReadsAsOneReplacement)
{
    const struct {
        const char* What;
        std::string Bytes;
        // The length of each sequence read in turn.
        std::vector<std::size_t> Lengths;
    } cases[] = {
        {"a lone continuation byte", "\x80", {1}},
        {"a truncated two-byte sequence", "\xC2", {1}},
        {"a truncated three-byte sequence", "\xE2\x82", {2}},
        {"a truncated four-byte sequence before a letter", "\xF0\x9F\x98z", {3, 1}},
        {"an overlong two-byte encoding", "\xC0\xAF", {1, 1}},
        {"an overlong three-byte encoding", "\xE0\x80\x80", {1, 1, 1}},
        {"a surrogate", "\xED\xA0\x80", {1, 1, 1}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {1, 1, 1, 1}},
        {"a five-byte form", "\xF8\x88\x80\x80\x80", {1, 1, 1, 1, 1}},
        {"a valid sequence cut by a new lead", "\xE2\x82\xE2\x82\xAC", {2, 3}},
        {"a two-byte lead before a letter", "\xC3z", {1, 1}},
        {"a three-byte lead before a whole sequence", "\xE2\xE2\x82\xAC", {1, 3}},
        {"an ideograph cut by the text's end", "\xE4\xB8", {2}},
        {"an ideograph cut by a letter", "\xE4\xB8z", {2, 1}},
        {"a private-use character cut by the text's end", "\xEE\x80", {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::size_t> lengths;
        // The second condition ends the loop should a sequence of length 0 be read, which would
        // leave the offset where it is. Sequences of at least one byte can't outnumber the bytes.
        for (std::size_t at = 0; at < c.Bytes.size() && lengths.size() < c.Bytes.size();) {
            const Utf8::Sequence read = Utf8::Decode(c.Bytes, at);
            lengths.push_back(read.Length);
            const bool isLetter = c.Bytes[at] == 'z';
            // The letter z and the euro sign are the sole well-formed sequences in the table, so
            // whatever starts with neither must read as invalid. Near the end of the text compare
            // takes the bytes that are left and finds them unequal.
            const bool isEuro = c.Bytes.compare(at, 3, "\xE2\x82\xAC") == 0;
            EXPECT_EQ(read.Valid, isLetter || isEuro) << "at " << at;
            if (!read.Valid) {
                EXPECT_EQ(read.Character, Utf8::ReplacementCharacter);
            }
            at += read.Length;
        }
        EXPECT_EQ(lengths, c.Lengths);
        EXPECT_EQ(Utf8::CountCharacters(c.Bytes), c.Lengths.size());
        EXPECT_FALSE(Utf8::IsValid(c.Bytes));
    }
}

TEST(Utf8Test, TheCharacterBeforeAnOffset)
{
    // The characters end at offsets 1, 3, 6 and 10, one for each length from one to four bytes.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, é, €, 😀
    EXPECT_EQ(Utf8::DecodeBefore(text, 1).Character, U'a');
    EXPECT_EQ(Utf8::DecodeBefore(text, 3).Character, U'\u00e9');
    EXPECT_EQ(Utf8::DecodeBefore(text, 6).Character, U'\u20ac');
    EXPECT_EQ(Utf8::DecodeBefore(text, 10).Character, U'\U0001F600');
    EXPECT_EQ(Utf8::DecodeBefore(text, 10).Length, 4u);
    // Offset 5 follows E2 82. Read backwards this gives one byte, although the same two bytes at
    // the end of a text read forwards as one error of length 2.
    const Utf8::Sequence cut = Utf8::DecodeBefore(text, 5);
    EXPECT_FALSE(cut.Valid) << "inside the euro sign";
    EXPECT_EQ(cut.Length, 1u);
    // More continuation bytes than the longest form holds, with no lead byte to be found.
    EXPECT_FALSE(Utf8::DecodeBefore("\x80\x80\x80\x80\x80", 5).Valid);
}

}  // namespace
}  // namespace mox::GUI::Testing
