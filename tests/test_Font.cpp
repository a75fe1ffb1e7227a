// Fonts from files and from fontconfig, with the real fonts, and their
// fallback chains.
#include "support/Fonts.h"

#include <gui/Font.h>
#include <gui/FontFace.h>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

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

TEST(FontTest, APixelSizeThatIsNotPositiveAndFiniteIsRefused)
{
    // NaN needs its own case: it compares false with everything, so a plain test for size <= 0
    // would let it through.
    for (const float size :
         {0.0F, -5.0F, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(Font::Load(Fonts::DejaVuSans, size), std::invalid_argument) << size;
        EXPECT_THROW(Font::Find("DejaVu Sans", size), std::invalid_argument) << size;
    }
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
