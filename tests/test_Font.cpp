// Fonts from files and from fontconfig, with the real fonts, and their
// fallback chains.
#include "support/Fonts.h"

#include <gui/Font.h>
#include <gui/FontFace.h>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <ios>
#include <limits>
#include <stdexcept>
#include <string>

namespace mox::GUI::Testing {
namespace {

TEST(FontTest, LoadNamesThePathOfAMissingOrBrokenFile)
{
    // The second path is this source file, which is not a font, so the parsing failure is covered
    // as well as the failed open.
    for (const std::string& path : {std::string("/nonexistent/font.ttf"), std::string(__FILE__)}) {
        try {
            Font::Load(path, 16);
            ADD_FAILURE() << path << " loaded";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

TEST(FontTest, APixelSizeOutsideWhatFreeTypeMeasuresIsRefused)
{
    // Below 1/64 of a pixel (FreeType's and HarfBuzz's unit) every advance
    // is 0; past 65,535 FreeType's sizes wrap, and 3e38 rounded to 1 pixel.
    for (const float size : {0.0F, -5.0F, 1.0F / 128, 65536.0F, 3e38F, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(Font::Load(Fonts::DejaVuSans, size), std::invalid_argument) << size;
        EXPECT_THROW(Font::Find("DejaVu Sans", size), std::invalid_argument) << size;
    }
    for (const float size : {1.0F / 64, 65535.0F}) {
        const Font font = Font::Load(Fonts::DejaVuSans, size);
        EXPECT_EQ(font.PixelSize(), size);
        EXPECT_GT(font.LineHeight(), 0) << size;
    }
    EXPECT_GT(Font::Load(Fonts::DejaVuSans, 65535).LineHeight(), 65535) << "not wrapped to a small size";
}

TEST(FontTest, MetricsAreFreeTypesAtThePixelSize)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 20);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, Fonts::DejaVuSans, 0, &face), 0);
    // FreeType takes the size in 64ths of a point: 20 * 64 = 1280. At 72 dpi a point is one pixel,
    // so this asks for 20 pixels. The metrics come back in 64ths too, hence the divisions below.
    ASSERT_EQ(FT_Set_Char_Size(face, 0, FT_F26Dot6{20} * 64, 72, 72), 0);
    EXPECT_EQ(font.Ascent(), static_cast<float>(face->size->metrics.ascender) / 64);
    // FreeType's descender is negative below the baseline, while Descent is a positive distance.
    EXPECT_EQ(font.Descent(), -static_cast<float>(face->size->metrics.descender) / 64);
    EXPECT_EQ(font.LineHeight(), static_cast<float>(face->size->metrics.height) / 64);
    EXPECT_GT(font.Ascent(), 0);
    EXPECT_GT(font.Descent(), 0);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(FontTest, FindUsesFontconfigAndFallsBackToTheDefaultSansSerif)
{
    EXPECT_EQ(Font::Find("DejaVu Sans", 16).Face(0).Path(), Fonts::DejaVuSans);
    EXPECT_EQ(Font::Find("Lohit Devanagari", 16).Face(0).Path(), Fonts::LohitDevanagari);
    // Compared with whatever sans-serif resolves to, not with a fixed path, because the default
    // depends on the machine's fontconfig setup.
    EXPECT_EQ(Font::Find("No Such Family Anywhere", 16).Face(0).Path(), Font::Find("sans-serif", 16).Face(0).Path());
}

TEST(FontTest, FallbackChainGrowsOnceForACharacterTheFaceLacks)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    // Starts as another font, so that the assignment has a different face to replace, and happens
    // before the chain of font has grown.
    Font copy = Font::Load(Fonts::LohitDevanagari, 16);
    copy = font;
    EXPECT_EQ(font.FaceCount(), 1u);
    EXPECT_EQ(font.FaceFor(U'a'), 0u);
    EXPECT_EQ(font.FaceCount(), 1u);

    const char32_t han = U'\u4e2d';
    // FaceFor returns an index into the chain and may append a face to it, even on a const Font.
    // Index 0 is the font's own face.
    const std::size_t place = font.FaceFor(han);
    ASSERT_NE(place, 0u);
    // Glyph index 0 is FreeType's missing glyph, so a nonzero one proves that the face really
    // covers the character.
    EXPECT_NE(font.Face(place).GlyphIndex(han), 0u);
    EXPECT_EQ(font.FaceCount(), 2u);
    // The copy shares the chain, and a second look finds the same face.
    EXPECT_EQ(copy.FaceCount(), 2u);
    EXPECT_EQ(copy.FaceFor(han), place);
    // The chain already holds the loaded face at 0 and the one found for the Han character at 1,
    // so the next new face lands at 2.
    EXPECT_EQ(font.FaceFor(U'\u0915'), 2u) << "Devanagari comes from a third face";
    EXPECT_EQ(font.Face(2).Path(), Fonts::LohitDevanagari);
}

TEST(FontTest, ACharacterNoFaceHasKeepsTheOwnFace)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    // A private-use code point that no installed font covers.
    EXPECT_EQ(font.FaceFor(U'\U0010fffd'), 0u);
    // Asked again, since a failed search must give the same answer the second time and add no face
    // to the chain.
    EXPECT_EQ(font.FaceFor(U'\U0010fffd'), 0u);
    EXPECT_EQ(font.FaceCount(), 1u);
}

}  // namespace
}  // namespace mox::GUI::Testing

namespace mox::GUI::Testing {
namespace {

// A face of bitmaps alone has no size but its strikes: it opens at the
// nearest one (the larger of two as near) and scales from there.
TEST(FontTest, AFaceOfBitmapsAloneOpensAtItsNearestStrikeScaledToTheSize)
{
    MOXGUI_REQUIRE_FONT(Fonts::Terminus, "fonts-terminus-otb");
    MOXGUI_REQUIRE_FONT(Fonts::NotoColorEmoji, "fonts-noto-color-emoji");
    struct Case {
        const char* Path;
        float Size;
        float Strike;
    };
    const Case cases[] = {
        {Fonts::Terminus, 14, 14},  {Fonts::Terminus, 15, 16},        {Fonts::Terminus, 13.4F, 14},
        {Fonts::Terminus, 100, 32}, {Fonts::NotoColorEmoji, 14, 109}, {Fonts::NotoColorEmoji, 200, 109},
    };
    for (const Case& c : cases) {
        const Font font = Font::Load(c.Path, c.Size);
        const Implementation::FontFace& face = font.Face(0);
        EXPECT_FLOAT_EQ(face.BitmapScale(), c.Size / c.Strike) << c.Path << " at " << c.Size;
        EXPECT_EQ(face.FreeTypeFace()->size->metrics.y_ppem, static_cast<int>(c.Strike)) << c.Path << " " << c.Size;
        EXPECT_NEAR(font.LineHeight(),
                    static_cast<float>(face.FreeTypeFace()->size->metrics.height) / 64 * c.Size / c.Strike, 1e-3)
            << c.Path << " " << c.Size;
        EXPECT_GT(font.Ascent(), 0.5F * c.Size) << c.Path << " " << c.Size;
        EXPECT_LT(font.Ascent(), 1.2F * c.Size) << c.Path << " " << c.Size;
    }
}

// An emoji in a text of another font used to throw "has no size" out of
// whatever laid the text out. Shown as an emoji it comes from the colour
// face, as Pango has it, even where the font's own face has a plain glyph
// for it (DejaVu Sans has U+1F600); as text it stays on the own face.
TEST(FontTest, AnEmojiComesFromTheColourFaceAndTextFromTheOwnFace)
{
    MOXGUI_REQUIRE_FONT(Fonts::NotoColorEmoji, "fonts-noto-color-emoji");
    const Font font = Font::Load(Fonts::DejaVuSans, 14);
    for (const char32_t emoji : {U'\U0001F600', U'\U0001F44D', U'\u2764'}) {
        const std::size_t place = font.EmojiFaceFor(emoji);
        ASSERT_NE(place, 0u) << std::hex << static_cast<unsigned>(emoji);
        EXPECT_EQ(font.Face(place).Path(), Fonts::NotoColorEmoji);
        EXPECT_NE(font.Face(place).GlyphIndex(emoji), 0u);
    }
    EXPECT_EQ(font.FaceFor(U'\U0001F600'), 0u) << "DejaVu Sans' own";
    EXPECT_EQ(font.FaceFor(U'\u2764'), 0u);
    EXPECT_EQ(font.Face(font.FaceFor(U'\U0001F44D')).Path(), Fonts::NotoColorEmoji) << "the one face that has it";
    EXPECT_EQ(font.EmojiFaceFor(U'a'), 0u) << "no emoji face has it: the own face";
}

// The chain's table of the face of each character covers all of Unicode:
// characters at the edges of its pages and past the last are found right,
// the second time from the table (AddressSanitizer sees any read past it).
TEST(FontTest, TheFaceOfEveryCharacterIsFoundOnceAndKept)
{
    const Font font = Font::Load(Fonts::DejaVuSans, 16);
    struct Case {
        char32_t Character;
        const char* Path;
    };
    const Case cases[] = {
        {U'\0', Fonts::DejaVuSans},
        {U'a', Fonts::DejaVuSans},
        {U'\u00ff', Fonts::DejaVuSans},
        {U'\u0100', Fonts::DejaVuSans},
        {U'\u07ff', nullptr},
        {U'\u0800', nullptr},
        {U'\u0915', Fonts::LohitDevanagari},
        {U'\uffff', nullptr},
        {U'\U00010000', nullptr},
        {U'\U0010fffd', Fonts::DejaVuSans},
        {U'\U0010ffff', Fonts::DejaVuSans},
    };
    for (int look = 0; look < 2; ++look) {
        for (const Case& c : cases) {
            const std::size_t place = font.FaceFor(c.Character);
            ASSERT_LT(place, font.FaceCount());
            const Implementation::FontFace& face = font.Face(place);
            if (c.Path != nullptr) {
                EXPECT_EQ(face.Path(), c.Path) << std::hex << static_cast<unsigned>(c.Character);
            }
            if (place != 0) {
                EXPECT_TRUE(face.HasCharacter(c.Character)) << std::hex << static_cast<unsigned>(c.Character);
            }
        }
    }
    const std::size_t faces = font.FaceCount();
    EXPECT_EQ(font.FaceFor(static_cast<char32_t>(0x110000)), 0u) << "past Unicode: the font's own face";
    EXPECT_EQ(font.FaceFor(static_cast<char32_t>(0xFFFFFFFF)), 0u);
    EXPECT_EQ(font.FaceCount(), faces);
}

}  // namespace
}  // namespace mox::GUI::Testing
