// Text layouts with the real fonts: shaping as HarfBuzz shapes, bidi, the
// fallback faces, caret stops, line breaking and malformed UTF-8.
#include "support/Fonts.h"

#include <gui/Font.h>
#include <gui/FontFace.h>
#include <gui/TextLayout.h>
#include <gui/Utf8.h>

#include <gtest/gtest.h>

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// What HarfBuzz gives on its own for the whole text, from the font file,
// placed as a layout places one line.
std::vector<PlacedGlyph> HarfBuzzShaping(const char* path, float pixelSize, const std::string& text)
{
    // The reference side of the comparison: the font file goes straight to HarfBuzz, and the gui
    // library is asked for nothing but the ascent. The text is shaped in one call, so this fits
    // text of one script and one direction; it does no bidi, fallback or line breaking.
    hb_blob_t* blob = hb_blob_create_from_file(path);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    // HarfBuzz returns positions as integers in the units of this scale. At 64 units a pixel a
    // size of 18 becomes 1152, and each offset or advance is divided by 64 below to come back to
    // pixels with its fraction kept.
    hb_font_set_scale(font, static_cast<int>(pixelSize * 64), static_cast<int>(pixelSize * 64));
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
    // Direction, script and language are taken from the buffer's contents, which is why the Arabic
    // and Hebrew cases need no setting of their own. For a right-to-left buffer HarfBuzz then
    // returns the glyphs in visual order, left to right, the order in which a layout is expected
    // to list them.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    // The baseline of a first line is one ascent below its top, so the expected Y starts from the
    // same ascent that the layout uses.
    const float baseline = Font::Load(path, pixelSize).Ascent();
    std::vector<PlacedGlyph> glyphs;
    float pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        // Face 0 is the font's own face, the one shaped with here. The Y offset is subtracted
        // because HarfBuzz counts upwards and a layout counts downwards. The cluster is a byte
        // offset into the text, since the buffer was filled from UTF-8 and not from code points.
        glyphs.push_back({infos[i].codepoint, 0, pen + static_cast<float>(positions[i].x_offset) / 64,
                          baseline - static_cast<float>(positions[i].y_offset) / 64, infos[i].cluster});
        // Only the advance moves the pen. An offset shifts its own glyph, such as a mark over a
        // letter, and must not carry over to the next.
        pen += static_cast<float>(positions[i].x_advance) / 64;
    }
    // infos and positions point into the buffer's storage, so the buffer may go only after the
    // loop has copied what it needs.
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return glyphs;
}

// Compares the two lists glyph by glyph, in order. Positions are compared with EXPECT_FLOAT_EQ,
// which allows a few units in the last place, while glyph, face and cluster must match exactly.
void ExpectSameGlyphs(const TextLayout::PlacedGlyphs& actual, const std::vector<PlacedGlyph>& expected)
{
    // With different counts the loop would read past the shorter list. The assertion returns from
    // this helper alone: the calling test goes on with its next check.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].Glyph, expected[i].Glyph) << "glyph " << i;
        EXPECT_EQ(actual[i].Face, expected[i].Face) << "glyph " << i;
        EXPECT_FLOAT_EQ(actual[i].X, expected[i].X) << "glyph " << i;
        EXPECT_FLOAT_EQ(actual[i].Y, expected[i].Y) << "glyph " << i;
        EXPECT_EQ(actual[i].Cluster, expected[i].Cluster) << "glyph " << i;
    }
}

// Every caret stop from the start, by NextCaretStop.
std::vector<std::size_t> CaretStops(const TextLayout& layout, std::size_t size)
{
    // Offset 0 is a stop in any text, so an empty text gives {0} without a call to NextCaretStop.
    std::vector<std::size_t> stops{0};
    while (stops.back() < size) {
        const std::size_t next = layout.NextCaretStop(stops.back());
        // A stop that does not move forward would keep the loop going for ever. It is reported and
        // the walk ends, and the caller gets the stops found so far, whose last is then short of
        // the text's size.
        if (next <= stops.back()) {
            ADD_FAILURE() << "NextCaretStop(" << stops.back() << ") = " << next;
            break;
        }
        stops.push_back(next);
    }
    return stops;
}

// Each text is laid out and also shaped by HarfBuzzShaping from the same file at the same size,
// and the two must agree in glyphs, places and clusters. No glyph numbers are written down, so the
// test holds for another build of the font as long as it still merges characters.
TEST(TextLayoutTest, GlyphsAreHarfBuzzsOwnShapingWithLigaturesAndJoiningForms)
{
    struct Case {
        const char* What;
        const char* Path;
        std::string Text;
    };
    const Case cases[] = {
        {"a ligature", Fonts::DejaVuSans, "office"},
        {"Arabic joining forms", Fonts::DejaVuSans, "\u0645\u0631\u062d\u0628\u0627"},
        {"a Devanagari conjunct and a vowel sign", Fonts::LohitDevanagari, "\u0915\u094d\u0937\u093f\u0924\u093f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TextLayout layout(Font::Load(c.Path, 18), c.Text);
        const std::vector<PlacedGlyph> expected = HarfBuzzShaping(c.Path, 18, c.Text);
        // size() counts bytes. For "office", six bytes and six letters, fewer than six glyphs
        // means that a ligature was formed, so the case does test one.
        EXPECT_LT(expected.size(), c.Text.size()) << "the shaping merges characters";
        ExpectSameGlyphs(layout.Glyphs(), expected);
        EXPECT_EQ(layout.LineCount(), 1u);
    }
}

// A run longer than the pieces HarfBuzz is given at a time is cut after
// spaces, where nothing joins: the glyphs are those of the whole.
TEST(TextLayoutTest, ALongRunIsShapedAsHarfBuzzShapesItWhole)
{
    // Each word group ends in a space, so the repeated text has a place to cut after every group
    // and never ends inside a word.
    const struct {
        const char* What;
        std::string Word;
    } cases[] = {
        {"Latin with kerning and ligatures", "AVATAR office To "},
        {"Hebrew", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd "},
        {"Arabic joining forms", "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::string text;
        // Repeats until the text has at least 30000 bytes. The Latin group has 17 bytes, so it is
        // added 1765 times and gives 30005.
        while (text.size() < 30000) {
            text += c.Word;
        }
        const TextLayout layout(Font::Load(Fonts::DejaVuSans, 18), text);
        std::vector<PlacedGlyph> expected = HarfBuzzShaping(Fonts::DejaVuSans, 18, text);
        // The layout does not draw the text's trailing space.
        if (expected.size() == layout.Glyphs().size() + 1) {
            // HarfBuzz's list has one glyph more, that of the trailing space. In visual order it
            // is the last glyph of a left-to-right text but the first of a right-to-left one, so
            // the direction decides which end is erased.
            const bool rightToLeft = layout.Lines().front().RightToLeft;
            expected.erase(rightToLeft ? expected.begin() : expected.end() - 1);
            if (rightToLeft) {
                // With the leftmost glyph gone, the rest would start one space too far right.
                // Everything moves left by the new first glyph's X, so that the line starts at 0
                // as the layout's does.
                const float shift = expected.front().X;
                for (PlacedGlyph& glyph : expected) {
                    glyph.X -= shift;
                }
            }
        }
        // Checked before the loop, which indexes both lists by the size of one of them.
        ASSERT_EQ(layout.Glyphs().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Assertions stop at the first glyph that differs; in a text this long one early
            // difference could otherwise print thousands of failures.
            ASSERT_EQ(layout.Glyphs()[i].Glyph, expected[i].Glyph) << "glyph " << i;
            ASSERT_EQ(layout.Glyphs()[i].Cluster, expected[i].Cluster) << "glyph " << i;
            // The places are sums of a great many float advances, and sums built up in pieces can
            // round differently from one running sum, so a twentieth of a pixel is allowed here
            // where the short texts are held to float equality.
            ASSERT_NEAR(layout.Glyphs()[i].X, expected[i].X, 0.05f) << "glyph " << i;
        }
    }
}

// Checks the order by clusters and by X: the glyph list must run left to right on screen even
// where the text under it runs backwards.
TEST(TextLayoutTest, HebrewAfterLatinRunsRightToLeftAfterIt)
{
    const std::string text = "abc \u05e9\u05dc\u05d5\u05dd";  // "abc", a space, four Hebrew letters
    const TextLayout layout(Font::Load(Fonts::DejaVuSans, 16), text);
    const TextLayout::PlacedGlyphs glyphs = layout.Glyphs();
    ASSERT_EQ(glyphs.size(), 8u);
    // The byte offsets in drawing order. "abc" and the space take bytes 0 to 3, and the Hebrew
    // letters, two bytes each, start at 4, 6, 8 and 10. The last letter is drawn first of them, so
    // the list goes from 3 to 10 and then down to 4.
    const std::size_t expectedClusters[] = {0, 1, 2, 3, 10, 8, 6, 4};
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].Cluster, expectedClusters[i]) << "glyph " << i;
        if (i > 0) {
            EXPECT_GT(glyphs[i].X, glyphs[i - 1].X) << "glyph " << i;
        }
    }
    EXPECT_FALSE(layout.Lines()[0].RightToLeft);
    EXPECT_TRUE(TextLayout(Font::Load(Fonts::DejaVuSans, 16), "\u05e9\u05dc abc").Lines()[0].RightToLeft)
        << "the paragraph's direction comes from its first strong character";
}

// A line is as tall as the tallest face its text uses, as in Pango, and
// its baseline below the highest ascent: a Devanagari or CJK line in a
// Latin font grows; carets, points and the layout's height follow.
TEST(TextLayoutTest, ALineIsAsTallAsTheTallestFaceItUses)
{
    // A Latin layout gives the plain height first; then three lines, with the tall one in the
    // middle, show that one line grows alone and pushes down only what follows it.
    const Font font = Font::Load(Fonts::DejaVuSans, 14);
    const TextLayout latin(font, "Latin");
    ASSERT_EQ(latin.LineCount(), 1u);
    EXPECT_EQ(latin.Lines()[0].Height, font.LineHeight());
    EXPECT_EQ(latin.Height(), font.LineHeight());
    EXPECT_EQ(latin.Glyphs()[0].Y, font.Ascent());

    const TextLayout mixed(font, "Latin\n\u0928\u092e\u0938\u094d\u0924\u0947 x\nLatin");
    ASSERT_EQ(mixed.LineCount(), 3u);
    const Implementation::FontFace& devanagari = font.Face(font.FaceFor(U'\u0928'));
    // The numbers below are compared with this face's, so the fallback for the letter must really
    // be Lohit Devanagari. Another installed face would make the test fail here, not in a height
    // further down.
    ASSERT_EQ(devanagari.Path(), Fonts::LohitDevanagari);
    ASSERT_GT(devanagari.LineHeight(), font.LineHeight()) << "the case this is about";
    const std::vector<TextLayout::Line>& lines = mixed.Lines();
    EXPECT_EQ(lines[0].Height, font.LineHeight());
    EXPECT_EQ(lines[1].Top, font.LineHeight());
    // The fallback face's height is rounded up to whole pixels before it becomes the line's
    // height.
    EXPECT_EQ(lines[1].Height, std::ceil(devanagari.LineHeight()));
    EXPECT_EQ(lines[2].Top, lines[1].Top + lines[1].Height);
    EXPECT_EQ(mixed.Height(), lines[2].Top + font.LineHeight());
    const PlacedGlyph& first = mixed.Glyphs()[lines[1].FirstGlyph];
    // The two faces share one baseline, placed below the greater of the two ascents, so that
    // neither face's letters rise above the line's top.
    EXPECT_EQ(first.Y, lines[1].Top + std::max(font.Ascent(), devanagari.Ascent()));
    const std::size_t offset = lines[1].Begin;
    const TextLayout::Caret caret = mixed.CaretPosition(offset);
    EXPECT_EQ(caret.Top, lines[1].Top);
    EXPECT_EQ(caret.Bottom, lines[1].Top + lines[1].Height);
    // Half a pixel inside either side of the boundary between the second and third lines: the
    // point above it must give an offset of the tall line, the point below it one of the last
    // line. A hit test that assumed equal line heights would get the first of these wrong.
    EXPECT_GE(mixed.OffsetAt(0, lines[1].Top + lines[1].Height - 0.5F), lines[1].Begin) << "the tall line's bottom";
    EXPECT_LT(mixed.OffsetAt(0, lines[1].Top + lines[1].Height - 0.5F), lines[2].Begin);
    EXPECT_GE(mixed.OffsetAt(0, lines[2].Top + 0.5F), lines[2].Begin);
}

// Text with nothing that leaves left to right is laid out without ICU's
// bidi; anything that does, from every block where such characters are,
// still turns a run or the paragraph round.
TEST(TextLayoutTest, EveryKindOfRightToLeftCharacterIsSeen)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    struct Case {
        const char* What;
        std::string Text;
    };
    // Each text opens with a strong right-to-left character followed by Latin letters, so the
    // paragraph turns round only if that one character was noticed.
    const Case paragraphs[] = {
        {"Hebrew", "\u05d0 abc"},
        {"Arabic", "\u0627 abc"},
        {"Syriac", "\u0710 abc"},
        {"NKo", "\u07ca abc"},
        {"a Hebrew presentation form", "\ufb1d abc"},
        {"an Arabic presentation form", "\ufe8d abc"},
        {"Phoenician", "\U00010900 abc"},
        {"Adlam", "\U0001e900 abc"},
        {"a right-to-left mark", "\u200f abc"},
    };
    for (const Case& c : paragraphs) {
        EXPECT_TRUE(TextLayout(font, c.Text).Lines()[0].RightToLeft) << c.What;
    }
    // These begin with "x", which keeps the paragraph left to right, so only a run inside the line
    // can turn.
    const Case turned[] = {
        {"an override", "x\u202eabc\u202c"},
        {"an embedding", "x\u202bab\u05d0\u202c"},
        {"an isolate", "x\u2067ab\u05d0\u2069"},
        {"Arabic digits after Arabic", "x \u0627\u0661\u0662"},
    };
    for (const Case& c : turned) {
        const TextLayout layout(font, c.Text);
        EXPECT_FALSE(layout.Lines()[0].RightToLeft) << c.What;
        const TextLayout::PlacedGlyphs glyphs = layout.Glyphs();
        // Clusters that fall from one glyph to the next on screen show a turned run. After the
        // override, a, b and c at bytes 4, 5 and 6 are drawn as 6, 5, 4. In the last case the
        // digits keep their order, 4 then 6, but stand left of the alef at 2, so the step from 6
        // to 2 is the one found.
        bool backwards = false;
        for (std::size_t i = 1; i < glyphs.size(); ++i) {
            backwards = backwards || glyphs[i].Cluster < glyphs[i - 1].Cluster;
        }
        EXPECT_TRUE(backwards) << c.What << ": some glyphs run right to left";
    }
    // The opposite case: plain ASCII, and text of several bytes a character with marks and a
    // conjunct, none of it right to left. Clusters may repeat, since glyphs shaped together share
    // one, but must not fall.
    for (const char* text : {"plain Latin 123", "\u4e2d\u6587 \u0915\u094d\u0937 \u00e9\u0301 \u0410"}) {
        const TextLayout layout(font, text);
        EXPECT_FALSE(layout.Lines()[0].RightToLeft) << text;
        const TextLayout::PlacedGlyphs glyphs = layout.Glyphs();
        for (std::size_t i = 1; i < glyphs.size(); ++i) {
            EXPECT_GE(glyphs[i].Cluster, glyphs[i - 1].Cluster) << text;
        }
    }
}

// The clusters of the glyphs of the layout's only line, left to right.
std::vector<std::size_t> VisualClusters(const TextLayout& layout)
{
    std::vector<std::size_t> clusters;
    for (const PlacedGlyph& glyph : layout.Glyphs()) {
        // One cluster is added for each glyph, so clusters.size() - 1 is the index of the glyph
        // before. Equal places pass, as a glyph without width may stand where its neighbour does.
        if (!clusters.empty() && layout.Glyphs()[clusters.size() - 1].X > glyph.X) {
            ADD_FAILURE() << "glyph " << clusters.size() << " left of the one before";
        }
        clusters.push_back(glyph.Cluster);
    }
    return clusters;
}

TEST(TextLayoutTest, EachBidiLevelRunsInItsOwnDirectionAndRunsInVisualOrder)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    const struct {
        const char* What;
        std::string Text;
        // The byte offsets expected from left to right on screen. In the first case alef is at 0,
        // the space at 2 and "ab" at 3 and 4; the paragraph starts at the right, so the line reads
        // a, b, space, alef: 3, 4, 2, 0.
        std::vector<std::size_t> Clusters;
    } cases[] = {
        // Latin and digits inside a right-to-left paragraph are at level 2,
        // left to right.
        {"Latin in a right-to-left paragraph", "\u05d0 ab", {3, 4, 2, 0}},
        {"digits in a right-to-left paragraph", "\u05d0 12", {3, 4, 2, 0}},
        // An Arabic word and a Hebrew word are two runs (two scripts) of one
        // right-to-left line: the Hebrew word, read second, stands left.
        {"an Arabic word then a Hebrew word", "\u0644\u0645 \u05e9\u05dc", {7, 5, 4, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TextLayout layout(font, c.Text);
        EXPECT_EQ(VisualClusters(layout), c.Clusters);
    }
}

TEST(TextLayoutTest, ACharacterTheFaceLacksComesFromAFallbackFace)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    const TextLayout layout(font, "a\u4e2db");
    const TextLayout::PlacedGlyphs glyphs = layout.Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    // Face 0 is the font that was asked for, so the letters on both sides must return to it; only
    // the character it lacks may have another face.
    EXPECT_EQ(glyphs[0].Face, 0u);
    EXPECT_NE(glyphs[1].Face, 0u);
    EXPECT_NE(glyphs[1].Glyph, 0u);
    // Which face covers it is fontconfig's choice among the fonts installed.
    EXPECT_NE(font.Face(glyphs[1].Face).Path(), Fonts::DejaVuSans);
    EXPECT_EQ(glyphs[2].Face, 0u);
    // The Chinese character takes three bytes, 1 to 3, so "b" is at byte 4 although it is the
    // third character.
    EXPECT_EQ(glyphs[2].Cluster, 4u);
}

TEST(TextLayoutTest, CaretStopsAreGraphemeBoundariesInsideLigaturesToo)
{
    struct Case {
        const char* What;
        const char* Path;
        std::string Text;
        std::vector<std::size_t> Stops;
    };
    const Case cases[] = {
        {"ASCII", Fonts::DejaVuSans, "ab", {0, 1, 2}},
        {"e with a combining acute accent", Fonts::DejaVuSans, "e\u0301x", {0, 3, 4}},
        {"a character outside the BMP", Fonts::DejaVuSans, "a\U0001D400b", {0, 1, 5, 6}},
        {"characters outside the BMP that join nothing", Fonts::DejaVuSans, "\U000C0000\U0001D400", {0, 4, 8}},
        {"CR LF", Fonts::DejaVuSans, "a\r\nb", {0, 1, 3, 4}},
        {"a Devanagari conjunct", Fonts::LohitDevanagari, "\u0915\u094d\u0937a", {0, 9, 10}},
        {"a Devanagari conjunct with a vowel sign", Fonts::LohitDevanagari, "\u0915\u094d\u0937\u093f", {0, 12}},
        {"a Devanagari half form before a space", Fonts::LohitDevanagari, "\u0915\u094d \u0937", {0, 6, 7, 10}},
        // Tamil's virama makes no conjunct to Unicode.
        {"Tamil letters around a virama", Fonts::DejaVuSans, "\u0b95\u0bcd\u0bb7", {0, 6, 9}},
        {"Hangul jamo of one syllable", Fonts::DejaVuSans, "\u1100\u1161\u11a8", {0, 9}},
        {"the fi ligature", Fonts::DejaVuSans, "fi", {0, 1, 2}},
        {"the ffi ligature", Fonts::DejaVuSans, "ffi", {0, 1, 2, 3}},
        {"Hebrew", Fonts::DejaVuSans, "\u05e9\u05dc", {0, 2, 4}},
        {"empty", Fonts::DejaVuSans, "", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TextLayout layout(Font::Load(c.Path, 16), c.Text);
        EXPECT_EQ(CaretStops(layout, c.Text.size()), c.Stops);
        // Walks the same list backwards: from each stop the one before it must come back, so
        // forward and backward movement agree on the boundaries.
        for (std::size_t i = 1; i < c.Stops.size(); ++i) {
            EXPECT_EQ(layout.PreviousCaretStop(c.Stops[i]), c.Stops[i - 1]);
            EXPECT_EQ(layout.PreviousCaretStop(c.Stops[i] - 1 + 1), c.Stops[i - 1]);
            EXPECT_TRUE(layout.IsCaretStop(c.Stops[i]));
        }
        // Both ends hold still: there is no wrap round and no offset outside the text. For the
        // empty text both checks are about offset 0.
        EXPECT_EQ(layout.PreviousCaretStop(0), 0u);
        EXPECT_EQ(layout.NextCaretStop(c.Text.size()), c.Text.size());
        for (std::size_t i = 0; i < c.Stops.size(); ++i) {
            EXPECT_EQ(layout.CaretStopAt(i), c.Stops[i]);
            EXPECT_EQ(layout.CountCaretStops(0, c.Stops[i]), i);
        }
        EXPECT_EQ(layout.CaretStopAt(c.Stops.size()), c.Text.size()) << "past the last";
    }
}

// The carets of a ligature glyph as the font's GDEF table gives them,
// in pixels from the glyph's origin.
std::vector<float> LigatureCarets(const char* path, float pixelSize, unsigned glyph)
{
    hb_blob_t* blob = hb_blob_create_from_file(path);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    hb_font_set_scale(font, static_cast<int>(pixelSize * 64), static_cast<int>(pixelSize * 64));
    hb_position_t carets[8];
    // count goes in as the room in the array and comes out as the number of carets written, so the
    // loop below reads no unset entry. More than eight carets would be cut to the first eight.
    unsigned count = 8;
    hb_ot_layout_get_ligature_carets(font, HB_DIRECTION_LTR, glyph, 0, &count, carets);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    std::vector<float> pixels;
    for (unsigned i = 0; i < count; ++i) {
        pixels.push_back(static_cast<float>(carets[i]) / 64);
    }
    return pixels;
}

// Without carets in the font, the glyph's width is divided evenly among its letters. The offsets
// between the letters have no glyph edge to stand at, so the layout has to work the place out from
// the letter's number in the cluster.
TEST(TextLayoutTest, ACaretInsideALigatureStandsAtAnEvenShareOfIt)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    // DejaVu Sans has ligatures but no carets for them.
    const TextLayout ffi(font, "ffi");
    ASSERT_EQ(ffi.Glyphs().size(), 1u);
    EXPECT_FLOAT_EQ(ffi.CaretPosition(1).X, ffi.Width() / 3);
    EXPECT_FLOAT_EQ(ffi.CaretPosition(2).X, ffi.Width() * 2 / 3);
    EXPECT_FLOAT_EQ(ffi.CaretPosition(3).X, ffi.Width());
    // The carets stand at 0, 1/3, 2/3 and 1 of the width. The point at 0.4 is nearest to 1/3,
    // which is offset 1.
    EXPECT_EQ(ffi.OffsetAt(ffi.Width() * 0.4f, 1), 1u);
    // Lam and alef, one glyph right to left: the caret between them in its middle.
    const TextLayout lamAlef(font, "\u0644\u0627");
    ASSERT_EQ(lamAlef.Glyphs().size(), 1u);
    // Right to left, the text's start is the glyph's right edge and its end the left one. The
    // letters take two bytes each, so the inner caret is at offset 2.
    EXPECT_FLOAT_EQ(lamAlef.CaretPosition(0).X, lamAlef.Width());
    EXPECT_FLOAT_EQ(lamAlef.CaretPosition(2).X, lamAlef.Width() / 2);
    EXPECT_FLOAT_EQ(lamAlef.CaretPosition(4).X, 0);
}

TEST(TextLayoutTest, ACaretInsideALigatureStandsAtTheFontsLigatureCaret)
{
    if (!std::filesystem::exists(Fonts::LinuxLibertine)) {
        GTEST_SKIP() << "needs Linux Libertine (fonts-linuxlibertine)";
    }
    const TextLayout ffi(Font::Load(Fonts::LinuxLibertine, 16), "ffi");
    // One glyph for the three letters is what makes offsets 1 and 2 fall inside a ligature; two
    // carets then divide it into three parts.
    ASSERT_EQ(ffi.Glyphs().size(), 1u);
    const std::vector<float> carets = LigatureCarets(Fonts::LinuxLibertine, 16, ffi.Glyphs()[0].Glyph);
    ASSERT_EQ(carets.size(), 2u);
    // If the font's caret were at a third of the width, the checks below would pass just as well
    // with the even division, and would prove nothing about the font's table.
    EXPECT_NE(carets[0], ffi.Width() / 3) << "carets that are not an even share";
    EXPECT_FLOAT_EQ(ffi.CaretPosition(1).X, carets[0]);
    EXPECT_FLOAT_EQ(ffi.CaretPosition(2).X, carets[1]);
}

TEST(TextLayoutTest, TrailingSpacesHaveCaretsWhereTheLineEnds)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    // A text of a space alone has no counted width, so the space is measured as what it adds in
    // front of a letter.
    const float space = TextLayout(font, " x").Width() - TextLayout(font, "x").Width();
    const TextLayout latin(font, "ab  ");
    EXPECT_EQ(latin.Width(), TextLayout(font, "ab").Width()) << "the spaces are not counted";
    EXPECT_FLOAT_EQ(latin.CaretPosition(3).X, latin.Width() + space);
    EXPECT_FLOAT_EQ(latin.CaretPosition(4).X, latin.Width() + 2 * space);
    EXPECT_EQ(latin.OffsetAt(1000, 1), 4u) << "the last line ends at the text's end";
    const TextLayout hebrew(font, "\u05d0\u05d1 ");
    // The two letters take bytes 0 to 3. Offset 4 is their end, the left edge at 0; offset 5 is
    // after the space, which hangs further left, at a negative X.
    EXPECT_FLOAT_EQ(hebrew.CaretPosition(4).X, 0);
    EXPECT_FLOAT_EQ(hebrew.CaretPosition(5).X, -space) << "right to left, the space is left of the text";
    EXPECT_EQ(hebrew.OffsetAt(-1000, 1), 5u);
    const TextLayout separated(font, "a \nb");
    EXPECT_FLOAT_EQ(separated.CaretPosition(2).X, separated.CaretPosition(1).X + space);
    // Offset 3, after the newline, is already the start of the second line, so a click far right
    // on the first must give 2, after the space that hangs there.
    EXPECT_EQ(separated.OffsetAt(1000, 1), 2u) << "before the separator";
}

// The stretches of the screen a text covers, as a selection shows them.
std::vector<std::vector<float>> Covered(const TextLayout& layout, std::size_t start, std::size_t end)
{
    // Each stretch becomes {line, left, right}. The line number is stored as a float so that a
    // whole stretch compares as one vector.
    std::vector<std::vector<float>> spans;
    layout.VisitCovered(start, end, [&](std::size_t line, float left, float right) {
        spans.push_back({static_cast<float>(line), left, right});
    });
    return spans;
}

TEST(TextLayoutTest, WhatATextCoversGoesByBoxPartOfALigatureAndTrailingSpacesIncluded)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    const TextLayout ffi(font, "ffi");
    const float third = ffi.Width() / 3;
    // One of the ligature's three letters covers a third of its glyph, and the other two cover the
    // rest; the two ranges meet at the same X with no gap or overlap.
    EXPECT_EQ(Covered(ffi, 0, 1), (std::vector<std::vector<float>>{{0, 0, third}}));
    EXPECT_EQ(Covered(ffi, 1, 3), (std::vector<std::vector<float>>{{0, third, ffi.Width()}}));
    // A range with no text reports no stretch at all, not one of zero width.
    EXPECT_TRUE(Covered(ffi, 2, 2).empty());

    const TextLayout spaced(font, "ab  ");
    const float space = TextLayout(font, " x").Width() - TextLayout(font, "x").Width();
    const std::vector<std::vector<float>> all = Covered(spaced, 0, 4);
    ASSERT_EQ(all.size(), 1u);
    // The letters and both spaces form one stretch, and it goes past Width(), which leaves the
    // trailing spaces out.
    EXPECT_FLOAT_EQ(all[0][2], spaced.Width() + 2 * space);

    // c and alef, with bet drawn between them: two stretches.
    const TextLayout mixed(font, "abc\u05d0\u05d1");
    // The line is drawn a, b, c, bet, alef. Bytes 2 to 4 are c and alef, so the first stretch ends
    // where the Latin does and the second at the right edge of the line, with bet uncovered
    // between them.
    const float latin = TextLayout(font, "abc").Width();
    const std::vector<std::vector<float>> apart = Covered(mixed, 2, 5);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_FLOAT_EQ(apart[0][2], latin);
    EXPECT_FLOAT_EQ(apart[1][2], mixed.Width());

    const TextLayout wrapped(font, "aaa bbb", TextLayout(font, "aaa").Width());
    const std::vector<std::vector<float>> lines = Covered(wrapped, 2, 6);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][0], 0);
    EXPECT_EQ(lines[1][0], 1);
    EXPECT_EQ(lines[1][1], 0);
}

TEST(TextLayoutTest, WhereDirectionsMeetTheStrongCaretIsBesideTheLowerLevel)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    const float latinWidth = TextLayout(font, "abc").Width();
    const std::string text = "abc\u05d0\u05d1";  // a, b, c, alef, bet: alef is drawn rightmost
    const TextLayout mixed(font, text);
    // The glyphs are in drawing order a, b, c, bet, alef, so index 4 is alef, the first Hebrew
    // letter of the text, and its X is the boundary between it and bet.
    const float alefLeft = mixed.Glyphs()[4].X;
    const struct {
        // At offset 3 the text before ends at c's right edge, while the text after begins at
        // alef's right edge, the end of the line: two places for one offset. At 5 both neighbours
        // are in the same run, so the two carets coincide. CaretPosition has to give the strong
        // one in each case.
        std::size_t Offset;
        float Strong;
        float Weak;
        const char* What;
    } cases[] = {
        {0, 0, 0, "the start"},
        {3, latinWidth, mixed.Width(), "after c, and at alef's right edge"},
        {5, alefLeft, alefLeft, "between alef and bet"},
        {text.size(), mixed.Width(), latinWidth, "where a typed letter goes, and at bet's left edge"},
    };
    for (const auto& c : cases) {
        const TextLayout::SplitCaret carets = mixed.CaretsAt(c.Offset);
        EXPECT_FLOAT_EQ(carets.Strong.X, c.Strong) << c.What;
        EXPECT_FLOAT_EQ(carets.Weak.X, c.Weak) << c.What;
        EXPECT_FLOAT_EQ(mixed.CaretPosition(c.Offset).X, c.Strong) << c.What;
    }
    EXPECT_EQ(mixed.CaretPosition(0).Top, 0);
    EXPECT_EQ(mixed.CaretPosition(0).Bottom, font.LineHeight());

    EXPECT_EQ(mixed.OffsetAt(-10, 2), 0u);
    // The point is just inside c's right edge, so the nearest stop is 3. Beyond the right end of
    // the line the answer is 7, the offset whose strong caret stands there, although alef, the
    // letter drawn last, begins at 3.
    EXPECT_EQ(mixed.OffsetAt(latinWidth - 0.5f, 2), 3u);
    EXPECT_EQ(mixed.OffsetAt(mixed.Width() + 10, 2), text.size());
    const TextLayout latin(font, "abc");
    EXPECT_EQ(latin.OffsetAt(latin.Width() + 10, 100), 3u) << "below the last line";
}

// A letter of the paragraph's direction typed at an offset appears where the
// strong caret stood: measured from the paragraph's start, its leading edge
// in the new layout is the strong caret's place in the old one.
TEST(TextLayoutTest, ALetterTypedAppearsWhereTheStrongCaretStood)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    const struct {
        // Text is laid out as it is and again with Typed inserted at the byte Offset. In the first
        // text "Hello " takes 6 bytes, the Hebrew 8 and " 123" 4, so 18 is its end and 6 the place
        // just before the Hebrew.
        std::string Text;
        std::size_t Offset;
        std::string Typed;
    } cases[] = {
        {"Hello \u05e9\u05dc\u05d5\u05dd 123", 18, "a"},  // the end of a line: the far right
        {"Hello \u05e9\u05dc\u05d5\u05dd 123", 6, "a"},  // after the space, before the Hebrew
        {"abc\u05d0\u05d1", 3, "x"},
        {"\u05d0\u05d1 abc", 5, "\u05d2"},  // a right-to-left paragraph, before its Latin
        {"\u05d0\u05d1 abc", 8, "\u05d2"},  // at its end: the far left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text + " at " + std::to_string(c.Offset));
        const TextLayout before(font, c.Text);
        std::string typed = c.Text;
        typed.insert(c.Offset, c.Typed);
        const TextLayout after(font, typed);
        const bool rightToLeft = before.Lines().front().RightToLeft;
        const float strong = before.CaretPosition(c.Offset).X;
        // The inserted letter starts at the byte where it was inserted, so its glyph is found by
        // that cluster, wherever on the line bidi has put it.
        const auto glyph = std::find_if(after.Glyphs().begin(), after.Glyphs().end(),
                                        [&](const PlacedGlyph& g) { return g.Cluster == c.Offset; });
        ASSERT_NE(glyph, after.Glyphs().end());
        const float advance = TextLayout(font, c.Typed).Width();
        if (rightToLeft) {
            // A right-to-left paragraph starts at its right edge, and the line has grown by the
            // new letter, so X values from the left cannot be compared. The distance from the
            // right edge to the letter's leading edge, which is its right side X + advance, is
            // compared instead.
            EXPECT_NEAR(after.Width() - ((*glyph).X + advance), before.Width() - strong, 0.01f);
        } else {
            // Left to right, both lines start at X 0 and the leading edge is the glyph's X, so the
            // places compare directly.
            EXPECT_NEAR((*glyph).X, strong, 0.01f);
        }
    }
}

// Right from the leftmost place goes through every caret stop of the line
// once, each further right (or as far, for a zero-width character), and
// Left goes back the same way.
TEST(TextLayoutTest, NeighboursOnScreenGoAcrossTheLineThroughEveryStop)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    const std::string texts[] = {
        "Hello \u05e9\u05dc\u05d5\u05dd 123", "abc \u05d0\u05d1\u05d2 def", "\u05d0\u05d1 abc 12 \u05d2",
        "\u0644\u0627 \u05e9\u05dc ffi",      "a\u200b\u05d0\u200b\u05d1",  "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const TextLayout layout(font, text);
        std::vector<std::size_t> stops;
        // Collects the stops in text order, to be compared later with those met in screen order.
        // The size is added before the loop ends, so the empty text has the single stop 0.
        for (std::size_t stop = 0;; stop = layout.NextCaretStop(stop)) {
            stops.push_back(stop);
            if (stop == text.size()) {
                break;
            }
        }
        std::size_t leftmost = 0;
        for (const std::size_t stop : stops) {
            // The left end of the line is the stop whose left neighbour is itself. It need not be
            // 0: in a right-to-left paragraph the text's start is at the right.
            if (layout.NeighbourOnScreen(stop, false) == stop) {
                leftmost = stop;
            }
        }
        std::vector<std::size_t> rightwards{leftmost};
        // A correct walk over n stops takes n - 1 moves and one last step that stays in place. The
        // bound ends a walk that goes in circles, and the repeated stops then make the sorted list
        // differ from stops.
        for (std::size_t step = 0; step < stops.size(); ++step) {
            const std::size_t next = layout.NeighbourOnScreen(rightwards.back(), true);
            if (next == rightwards.back()) {
                break;
            }
            EXPECT_GE(layout.CaretPosition(next).X, layout.CaretPosition(rightwards.back()).X);
            rightwards.push_back(next);
        }
        std::vector<std::size_t> sorted = rightwards;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, stops) << "every stop once";
        std::vector<std::size_t> leftwards{rightwards.back()};
        for (std::size_t step = 0; step < stops.size(); ++step) {
            const std::size_t next = layout.NeighbourOnScreen(leftwards.back(), false);
            if (next == leftwards.back()) {
                break;
            }
            leftwards.push_back(next);
        }
        // The way back must visit the same stops in reverse, so a Right followed by a Left returns
        // to where it began, also where the directions meet.
        EXPECT_EQ(std::vector<std::size_t>(leftwards.rbegin(), leftwards.rend()), rightwards);
    }
}

TEST(TextLayoutTest, APointFindsTheNearestStopOnTheLineUnderIt)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    // "aaa " on the first line, its space hanging; "bbbb" broken inside the
    // word after "bb"; then "bb".
    const TextLayout layout(font, "aaa bbbbbb", TextLayout(font, "bbb").Width());
    // The text has 10 bytes: 0 to 3 are the first line, 4 to 6 the second and 7 to 9 the third.
    // The expected offsets below rest on these breaks, so they are checked first.
    ASSERT_EQ(layout.LineCount(), 3u);
    ASSERT_EQ(layout.Lines()[1].Begin, 4u);
    ASSERT_EQ(layout.Lines()[2].Begin, 7u);
    const float line = font.LineHeight();
    // Large but finite, so that values like it and the infinities are tested apart.
    const float far = 1e30f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Y chooses the line first, limited to the first and last, and X then chooses a stop on it.
    // The end of a wrapped line gives 3 or 6 and not 4 or 7, since those offsets begin the next
    // line and the caret would jump down. The last line has no next, so there the text's end, 10,
    // is reached. A coordinate that is not a number counts as the start.
    const struct {
        const char* What;
        float X;
        float Y;
        std::size_t Offset;
    } cases[] = {
        {"past the end of the first line: before its space", far, line / 2, 3},
        {"past the end of a line broken inside a word: before the break", far, 1.5f * line, 6},
        {"before the start of a line", -far, 1.5f * line, 4},
        {"past the end of the last line", far, 2.5f * line, 10},
        {"above the text: the first line", far, -far, 3},
        {"far below the text: the last line", -far, far, 7},
        {"infinitely far", infinity, infinity, 10},
        {"infinitely far before", -infinity, -infinity, 0},
        {"not a number", nan, nan, 0},
        {"not a number below the text", nan, far, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout.OffsetAt(c.X, c.Y), c.Offset) << c.What;
    }
}

TEST(TextLayoutTest, LinesWrapAtBreakOpportunitiesAndLongWordsBetweenGraphemes)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    const std::string text = "aaa aaa aaa";
    struct Case {
        const char* What;
        float MaxWidth;
        // The byte ranges expected, end not included. A space at a break belongs to the line
        // before it: at one word a line the ranges are 0 to 4, 4 to 8 and 8 to 11, where "aaa "
        // has four bytes but only the width of its three letters.
        std::vector<std::pair<std::size_t, std::size_t>> Lines;
    };
    const Case cases[] = {
        {"unbounded", std::numeric_limits<float>::infinity(), {{0, 11}}},
        {"two words a line", TextLayout(font, "aaa aaa").Width(), {{0, 8}, {8, 11}}},
        {"one word a line, the space not counted", TextLayout(font, "aaa").Width(), {{0, 4}, {4, 8}, {8, 11}}},
        {"narrower than a word", TextLayout(font, "aa").Width(), {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}, {10, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TextLayout layout(font, text, c.MaxWidth);
        ASSERT_EQ(layout.LineCount(), c.Lines.size());
        for (std::size_t i = 0; i < c.Lines.size(); ++i) {
            const TextLayout::Line& line = layout.Lines()[i];
            EXPECT_EQ(line.Begin, c.Lines[i].first) << "line " << i;
            EXPECT_EQ(line.End, c.Lines[i].second) << "line " << i;
            EXPECT_EQ(line.Top, static_cast<float>(i) * font.LineHeight());
            // Holds for the line "aaa " too because the width leaves out the trailing space; with
            // it counted, a line exactly as wide as its word would be too wide.
            EXPECT_LE(line.Width, c.MaxWidth);
            for (std::size_t g = line.FirstGlyph; g < line.FirstGlyph + line.GlyphCount; ++g) {
                EXPECT_EQ(layout.Glyphs()[g].Y, line.Top + font.Ascent());
            }
        }
        EXPECT_EQ(layout.Height(), static_cast<float>(c.Lines.size()) * font.LineHeight());
        EXPECT_LE(layout.Width(), c.MaxWidth);
    }
}

TEST(TextLayoutTest, ALineBreaksOnlyBetweenGraphemes)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    // ICU allows a break after a space, even before an accent that the
    // space carries: the space and the accent are one grapheme.
    const std::string text = "a \u0301b";
    const TextLayout layout(font, text, 0);
    // No grapheme fits a width of 0, and each line still takes one, so the line starts show the
    // graphemes: "a" at 0, the space with its two-byte accent at 1 and "b" at 4.
    ASSERT_EQ(layout.LineCount(), 3u);
    EXPECT_EQ(layout.Lines()[1].Begin, 1u);
    EXPECT_EQ(layout.Lines()[2].Begin, 4u);
    // A letter with an emoji modifier, which ICU lets a line break
    // before, and a girl.
    const TextLayout toned(font, "a\U0001F3FB\U0001F467", 7.5f);
    // The letter has one byte and the modifier four, so the second line starts at 5; a break
    // before the modifier would start it at 1.
    ASSERT_EQ(toned.LineCount(), 2u);
    EXPECT_EQ(toned.Lines()[1].Begin, 5u);
    // Nor between the halves of a character that UTF-16 writes as two.
    const TextLayout astral(font, "\U000C0000\U0001D400", 0);
    ASSERT_EQ(astral.LineCount(), 2u);
    EXPECT_EQ(astral.Lines()[1].Begin, 4u);
    // A prepended mark holds the space after it in its grapheme: the space
    // is no trailing space there, and a word too wide, broken between its
    // graphemes, puts the mark with its space on a line of their own.
    const float mm = TextLayout(font, "MM").Width();
    // The extra pixel leaves room for "MM" beyond doubt, so the break comes from the mark and its
    // space. The mark starts at byte 2.
    const TextLayout prepended(font, "MM\u0600 ", mm + 1);
    ASSERT_EQ(prepended.LineCount(), 2u);
    EXPECT_EQ(prepended.Lines()[1].Begin, 2u);
    EXPECT_LE(prepended.Lines()[0].Width, mm + 1);
    // A layout of the mark and its space alone says how many glyphs they need. One fewer here
    // would mean that the space was dropped as a trailing one.
    EXPECT_EQ(prepended.Lines()[1].GlyphCount, TextLayout(font, "\u0600 ").Glyphs().size()) << "the space shown";
}

TEST(TextLayoutTest, LineSeparatorsBreakLinesAndAreNotDrawn)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    const TextLayout two(font, "ab\ncd");
    ASSERT_EQ(two.LineCount(), 2u);
    EXPECT_EQ(two.Glyphs().size(), 4u);
    // The newline at byte 2 belongs to the line it ends, so the second line starts at 3 and four
    // glyphs are drawn for five bytes.
    EXPECT_EQ(two.Lines()[1].Begin, 3u);
    EXPECT_EQ(two.CaretPosition(3).Top, font.LineHeight());
    EXPECT_EQ(TextLayout(font, "ab\n").LineCount(), 2u) << "the caret after a final newline has a line";

    // Every separator, and characters that start with the same bytes but
    // are none (U+00A0 is C2 A0, U+2014 E2 80 94), at each place of two
    // eight-byte words, wrapped or not.
    const struct {
        const char* Bytes;
        bool Separates;
    } characters[] = {
        {"\n", true},     {"\r", true},     {"\x1C", true},   {"\x1E", true},    {"\v", true},      {"\f", true},
        {"\u0085", true}, {"\u2028", true}, {"\u2029", true}, {"\u00a0", false}, {"\u2014", false},
    };
    for (const auto& c : characters) {
        // The letters before and after add up to 16, so the character moves through each position
        // of a word, across the boundary between two words, and to the very start and end of the
        // text.
        for (std::size_t place = 0; place <= 16; ++place) {
            const std::string text = std::string(place, 'a') + c.Bytes + std::string(16 - place, 'b');
            // The finite width is more than these letters need, so it asks for wrapping without
            // causing it, and the line count must be the same for both widths.
            for (const float width : {std::numeric_limits<float>::infinity(), 1000.0f}) {
                const TextLayout laid(font, text, width);
                SCOPED_TRACE(testing::Message()
                             << "U+" << std::hex << static_cast<unsigned>(Utf8::Decode(c.Bytes, 0).Character)
                             << std::dec << " after " << place << " letters, width " << width);
                ASSERT_EQ(laid.LineCount(), c.Separates ? 2u : 1u);
                if (c.Separates) {
                    // The next line starts after the whole separator, not after its first byte:
                    // U+2028 has three bytes, so after 5 letters the line begins at 8.
                    EXPECT_EQ(laid.Lines()[1].Begin, place + std::char_traits<char>::length(c.Bytes));
                }
            }
        }
    }

    const TextLayout empty(font, "");
    // An empty text still has one line of full height, so the caret has a place to stand.
    EXPECT_EQ(empty.LineCount(), 1u);
    EXPECT_EQ(empty.Height(), font.LineHeight());
    EXPECT_TRUE(empty.Glyphs().empty());
    EXPECT_EQ(empty.CaretPosition(0).X, 0);
    EXPECT_EQ(empty.OffsetAt(5, 5), 0u);
}

// A tab reaches the next stop, every eight spaces from the start of its
// line, and shows as nothing (the font's space, not its missing glyph).
TEST(TextLayoutTest, ATabAdvancesToTheNextTabStopOfItsLine)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    const float a = TextLayout(font, "a").Width();
    // The space is measured between two letters, where it is not a trailing one: the caret after
    // it less the width of "a". Eight of these are the distance between tab stops.
    const float stop = 8 * (TextLayout(font, "a b").CaretPosition(2).X - a);
    const float unbounded = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::string text;
        float maxWidth;
        // The offset just after a tab, where the caret shows how far the tab reached. In
        // "aaaa\tbbbb\tc" the second tab is byte 9, so 10 is asked for; the line wraps after the
        // first tab, and the stop counts from the start of the second line.
        std::size_t offset;
        float x;
        float top;
    };
    const Case cases[] = {
        {"after a letter, the first stop", "a\tb", unbounded, 2, stop, 0},
        {"two tabs, two stops", "\t\tb", unbounded, 2, 2 * stop, 0},
        {"past the first stop, the second", "aaaaa\tb", unbounded, 6, 2 * stop, 0},
        {"on a second line, from its own start", "x\na\tb", unbounded, 4, stop, font.LineHeight()},
        {"on a wrapped line, from its own start", "aaaa\tbbbb\tc", stop + 2 * a, 10, stop, font.LineHeight()},
    };
    for (const Case& c : cases) {
        const TextLayout layout(font, c.text, c.maxWidth);
        const TextLayout::Caret caret = layout.CaretPosition(c.offset);
        EXPECT_NEAR(caret.X, c.x, 0.01) << c.name;
        EXPECT_EQ(caret.Top, c.top) << c.name;
    }
    // Letters that end just before a stop, a tab, and a word joiner that
    // keeps the tab in the word: broken between graphemes, the tab starts a
    // line of its own and reaches a whole stop there, so it cannot share it.
    const TextLayout broken(font, "aaaa\t\u2060", 7.5f);
    // Four letters, the tab and the joiner each have a line. The tab is byte 4, after the four
    // letters, and so is the fifth line.
    ASSERT_EQ(broken.LineCount(), 6u);
    EXPECT_EQ(broken.Lines()[4].Begin, 4u);
    EXPECT_EQ(broken.Lines()[4].End, 5u) << "the tab alone";
    const TextLayout tab(font, "\tx");
    ASSERT_EQ(tab.Glyphs().size(), 2u);
    EXPECT_NE(tab.Glyphs()[0].Glyph, 0u) << "not the missing glyph";
    // The space is taken from in front of a letter, because a text of a space alone would draw no
    // glyph to compare with.
    EXPECT_EQ(tab.Glyphs()[0].Glyph, TextLayout(font, " x").Glyphs()[0].Glyph);
    const TextLayout hebrew(font, "\xD7\x90\t\xD7\x91");
    // From the right edge, alef and the tab together fill one stop, and bet follows to the left of
    // it, which makes the width one stop and one letter.
    EXPECT_NEAR(hebrew.Width(), stop + TextLayout(font, "\xD7\x91").Width(), 0.01)
        << "in a right-to-left paragraph, stops from its start too";
}

// Every paragraph separator of the bidi algorithm ends a line, whatever
// the width, so that no line spans two paragraphs; the other line
// separators end lines too.
TEST(TextLayoutTest, EveryParagraphAndLineSeparatorEndsALineBesideRightToLeftText)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    const std::string separators[] = {"\n", "\r", "\r\n",   "\x1c",   "\x1d",  "\x1e",
                                      "\v", "\f", "\u0085", "\u2028", "\u2029"};
    // Unbounded, then narrow enough to wrap, then a width that nothing fits, so that separators
    // are tested with and without other line breaks near them.
    const float widths[] = {std::numeric_limits<float>::infinity(), 40, 0};
    const std::string alef = "\u05d0";
    for (const std::string& separator : separators) {
        for (const float width : widths) {
            SCOPED_TRACE(::testing::PrintToString(separator) + " in " + std::to_string(width));
            // Unbounded, this gives four lines: alef, "b " with alef, an empty line ended by the
            // third separator, and an empty last one. "\r\n" twice must count as two separators
            // and not four. Narrow widths may add lines in the middle, so the count is a minimum
            // and the other checks go by the first lines and the last ones.
            std::string text = alef + separator;
            text += "b " + alef;
            text += separator + separator;
            std::optional<TextLayout> layout;
            // The optional lets the layout be made inside the assertion and used after it. A throw
            // fails the test with the separator and width in the trace.
            ASSERT_NO_THROW(layout.emplace(font, text, width));
            const std::size_t first = alef.size() + separator.size();
            ASSERT_GE(layout->LineCount(), 4u);
            EXPECT_EQ(layout->Lines()[0].End, first);
            EXPECT_EQ(layout->Lines()[1].Begin, first);
            EXPECT_EQ(layout->Lines().back().Begin, text.size()) << "a last, empty line after the last separator";
            EXPECT_EQ(layout->Lines()[layout->LineCount() - 2].Begin, text.size() - separator.size());
        }
    }
}

TEST(TextLayoutTest, MalformedUtf8BecomesOneReplacementPerMaximalSubsequence)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    // The replacement character's glyph in the font's own face, with which the glyph of each
    // malformed piece is compared below.
    const unsigned replacement = font.Face(0).GlyphIndex(U'\ufffd');
    struct Case {
        const char* What;
        std::string Bytes;
        // The caret stops: one before each replacement or character.
        std::vector<std::size_t> Stops;
    };
    // Bytes that could begin a valid character form one piece and any other bad byte is a piece
    // alone. "\xe2\x82" starts a three-byte sequence, so it is one piece of two bytes. C0 starts
    // none, and E0 cannot be followed by 80, so those texts break up byte by byte.
    const Case cases[] = {
        {"a lone continuation byte", "\x80", {0, 1}},
        {"a truncated two-byte sequence", "\xc2", {0, 1}},
        {"a truncated three-byte sequence", "\xe2\x82", {0, 2}},
        {"a truncated four-byte sequence before a letter", "\xf0\x9f\x98z", {0, 3, 4}},
        {"an overlong encoding", "\xc0\xaf", {0, 1, 2}},
        {"an overlong three-byte encoding", "\xe0\x80\x80", {0, 1, 2, 3}},
        {"a surrogate", "\xed\xa0\x80", {0, 1, 2, 3}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", {0, 1, 2, 3, 4}},
        {"a five-byte form", "\xf8\x88\x80\x80\x80", {0, 1, 2, 3, 4, 5}},
        {"a bad byte between letters", "a\xffz", {0, 1, 2, 3}},
        {"a valid sequence cut by a new lead", "\xe2\x82\xe2\x82\xac", {0, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TextLayout layout(font, c.Bytes);
        EXPECT_EQ(CaretStops(layout, c.Bytes.size()), c.Stops);
        // Each interval between two stops gives one glyph, so n stops mean n - 1 glyphs. Asserted,
        // because the loop below indexes the glyphs by interval.
        ASSERT_EQ(layout.Glyphs().size(), c.Stops.size() - 1);
        for (std::size_t i = 0; i + 1 < c.Stops.size(); ++i) {
            const PlacedGlyph& glyph = layout.Glyphs()[i];
            EXPECT_EQ(glyph.Cluster, c.Stops[i]);
            // Well-formed characters are left out of the comparison with the replacement glyph: a
            // letter is a one-byte interval below 0x80, and the euro sign is known by its three
            // bytes. Near the text's end compare() looks at the bytes that are left and finds them
            // unequal.
            const bool isLetter = c.Stops[i + 1] - c.Stops[i] == 1 && (c.Bytes[c.Stops[i]] & 0x80) == 0;
            const bool isEuro = c.Bytes.compare(c.Stops[i], 3, "\xe2\x82\xac") == 0;
            if (!isLetter && !isEuro) {
                EXPECT_EQ(glyph.Glyph, replacement) << "at " << c.Stops[i];
            }
        }
    }
}

TEST(TextLayoutTest, AnyBytesAtAnyWidthGiveAConsistentLayout)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    // Pieces that meet badly: cut sequences, marks without a base, both
    // directions, conjuncts, separators and stray bytes.
    const std::string pieces[] = {"a",      " ",          "\n",     "\r\n",   "\xe2\x82",     "\x80",
                                  "\xff",   "\u0301",     "\u05e9", "\u0645", "\u0915\u094d", "\u0937",
                                  "\u4e2d", "\U0001F600", "\t",     "office"};
    // The seed is fixed and the standard defines what this engine returns, so each run tests the
    // same texts. The numbers are reduced with % because the results of the standard distributions
    // may differ between libraries.
    std::mt19937 random(22);
    const float widths[] = {std::numeric_limits<float>::infinity(), 40, 3, 0};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // From 0 to 11 pieces, so the empty text is among those tried.
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            text += pieces[random() % std::size(pieces)];
        }
        const float width = widths[random() % std::size(widths)];
        SCOPED_TRACE(::testing::PrintToString(text) + " in " + std::to_string(width));
        const TextLayout layout(font, text, width);
        const std::vector<std::size_t> stops = CaretStops(layout, text.size());
        EXPECT_EQ(stops.back(), text.size());
        for (const PlacedGlyph& glyph : layout.Glyphs()) {
            EXPECT_LT(glyph.Cluster, text.size());
        }
        // Asserted, since front() and back() below need at least one line.
        ASSERT_GE(layout.LineCount(), 1u);
        EXPECT_EQ(layout.Lines().front().Begin, 0u);
        EXPECT_EQ(layout.Lines().back().End, text.size());
        for (const TextLayout::Line& line : layout.Lines()) {
            EXPECT_TRUE(layout.IsCaretStop(line.Begin)) << line.Begin;
        }
        for (const std::size_t stop : stops) {
            // Goes from offset to point and back for each stop, so that both mappings are tried on
            // each layout.
            const TextLayout::Caret caret = layout.CaretPosition(stop);
            // Trailing spaces have carets beyond the visible glyphs, within
            // an em of each byte, or three for a tab (to the next stop,
            // eight spaces on).
            const float spaces = 3 * 16.0f * static_cast<float>(text.size());
            EXPECT_TRUE(std::isfinite(caret.X) && caret.X >= -spaces && caret.X <= layout.Width() + spaces) << stop;
            // One pixel below the caret's top is inside its line and not on the edge shared with
            // the line above. The answer need not be the stop it came from, since two stops can
            // share one place where directions meet or at a zero-width character; it must only be
            // a stop.
            EXPECT_TRUE(layout.IsCaretStop(layout.OffsetAt(caret.X, caret.Top + 1)));
        }
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
