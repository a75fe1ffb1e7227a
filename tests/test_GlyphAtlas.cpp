// The glyph atlas: it grows while it may, then evicts the glyphs least
// recently drawn, and what is drawn stays right through both.
#include "support/Fonts.h"
#include "support/OffscreenContext.h"
#include "support/SilentTrace.h"

#include <gui/Application.h>
#include <gui/FontFace.h>
#include <gui/GlyphAtlas.h>
#include <gui/Label.h>
#include <gui/TextField.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    // Draws only the label, on a cleared framebuffer, and reads it.
    std::vector<unsigned char> DrawAlone(Label& label)
    {
        // The labels share one rectangle, so the other two must be hidden and the old pixels
        // cleared before two drawings can be compared byte for byte.
        glClear(GL_COLOR_BUFFER_BIT);
        for (Label* other : {&Latin, &Cyrillic, &Greek}) {
            other->SetVisible(other == &label);
        }
        App.Wait();
        return Gl.ReadRows();
    }

    // Declared first, so it is built before the context, the application and the labels and
    // destroyed after them. The trace goes back to std::cout once they are gone.
    SilentTrace Silence;
    OffscreenContext Gl{200, 40};
    Application App;
    Font Sans = Font::Load(Fonts::DejaVuSans, 20);
    // Refers to the atlas that belongs to App, so it must stay below App in the member order.
    Implementation::GlyphAtlas& Atlas = Implementation::GlyphAtlas::Of(App);
    Label Latin{App, Rectangle(0, 0, 200, 40), 0, "abcdefghijklmnopqrstuvwxyz", Sans};
    Label Cyrillic{App, Rectangle(0, 0, 200, 40), 0,
                   "\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0437\u0438\u0439"
                   "\u043a\u043b\u043c\u043d\u043e\u043f",
                   Sans};
    Label Greek{App, Rectangle(0, 0, 200, 40), 0, "\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03b9\u03ba", Sans};
};

TEST_F(GlyphAtlasTest, TheAtlasIsOnePerApplication)
{
    EXPECT_EQ(&Implementation::GlyphAtlas::Of(App), &Atlas);
    Application other;
    EXPECT_NE(&Implementation::GlyphAtlas::Of(other), &Atlas);
}

TEST_F(GlyphAtlasTest, PastItsLargestSideItEvictsTheLeastRecentlyDrawnAndDrawsTheSame)
{
    // Drawn before the limit is lowered, so these pixels serve as the reference for the redraw at
    // the end.
    const std::vector<unsigned char> latin = DrawAlone(Latin);
    const std::size_t latinGlyphs = Atlas.GlyphCount();
    EXPECT_EQ(Atlas.Side(), 256);

    Atlas.SetMaximumSide(64);
    const std::uint64_t before = Atlas.Generation();
    const std::vector<unsigned char> cyrillic = DrawAlone(Cyrillic);
    DrawAlone(Greek);
    EXPECT_EQ(Atlas.Side(), 64);
    EXPECT_NE(Atlas.Generation(), before);
    // The Cyrillic label has 16 different letters and the Greek one 10. Had the atlas kept
    // everything, its count would reach this sum.
    EXPECT_LT(Atlas.GlyphCount(), latinGlyphs + 16 + 10) << "glyphs were evicted";

    // Read just before the redraw. A higher count afterwards shows that Latin glyphs had been
    // dropped, while the equal pixels show that the loss is invisible.
    const std::size_t rasterised = Atlas.RasterisedCount();
    EXPECT_EQ(DrawAlone(Latin), latin) << "drawn again from glyphs rasterised anew";
    EXPECT_GT(Atlas.RasterisedCount(), rasterised);
    EXPECT_EQ(DrawAlone(Cyrillic), cyrillic);
}

TEST_F(GlyphAtlasTest, ItGrowsBeforeItEvicts)
{
    DrawAlone(Latin);
    const std::size_t held = Atlas.GlyphCount();
    std::string many;
    // Encodes 400 consecutive code points as three UTF-8 bytes each. The first, 0x4E00, becomes E4
    // B8 80.
    for (char32_t c = 0x4e00; c < 0x4e00 + 400; ++c) {
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    Label han(App, Rectangle(0, 0, 200, 40), 0, many, Sans);
    han.SetOverflow(Label::Overflow::Wrap);
    App.Wait();
    EXPECT_GT(Atlas.Side(), 256);
    EXPECT_GE(Atlas.GlyphCount(), held + 400) << "nothing evicted while the atlas could grow";
}

TEST_F(GlyphAtlasTest, AContentScaleRasterisesAtTheDevicesSize)
{
    const Implementation::FontFace& face = Sans.Face(0);
    EXPECT_EQ(Atlas.DeviceFace(face, 1), &face);
    const Implementation::FontFace* doubled = Atlas.DeviceFace(face, 2);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->PixelSize(), 40);
    EXPECT_EQ(doubled->Path(), face.Path());
    EXPECT_EQ(Atlas.DeviceFace(face, 2), doubled);
}

// What a pass drew, pixel by pixel.
struct Drawn {
    explicit Drawn(const std::vector<unsigned char>& rgba)
    {
        for (std::size_t at = 0; at + 3 < rgba.size(); at += 4) {
            const int r = rgba[at];
            const int g = rgba[at + 1];
            const int b = rgba[at + 2];
            Lit += r + g + b > 0 ? 1 : 0;
            // Text drawn white on black is grey wherever it is not colour.
            Coloured += std::max({std::abs(r - g), std::abs(g - b), std::abs(r - b)}) > 40 ? 1 : 0;
        }
    }
    int Lit = 0;
    int Coloured = 0;
};

class GlyphDrawingTest : public ::testing::Test {
protected:
    // The label alone, white on black, at a content scale.
    Drawn DrawAlone(Label& label, float scale = 1)
    {
        label.SetColour({255, 255, 255});
        return Drawn(Gl.DrawAtScale(App, scale));
    }

    SilentTrace Silence;
    OffscreenContext Gl{240, 80};
    Application App;
    Implementation::GlyphAtlas& Atlas = Implementation::GlyphAtlas::Of(App);
};

// An emoji used to end the program: its face has no size but its strike
// of 109 pixels, and the atlas kept grey alone. It draws in colour, at the
// size of the text around it, at 1x and 2x.
TEST_F(GlyphDrawingTest, AColourEmojiDrawsInColourAtTheTextsSize)
{
    MOXGUI_REQUIRE_FONT(Fonts::NotoColorEmoji, "fonts-noto-color-emoji");
    const Font sans = Font::Load(Fonts::DejaVuSans, 14);
    Label label(App, Rectangle(0, 0, 240, 40), 0, "Hi \U0001F600\U0001F44D\U0001F3FD!", sans);
    label.SetAlignment(Alignment::Start, Alignment::Start);
    for (const float scale : {1.0F, 2.0F}) {
        const Drawn drawn = DrawAlone(label, scale);
        EXPECT_GT(drawn.Coloured, 60 * scale * scale) << "the emoji are in colour at " << scale;
        EXPECT_GT(drawn.Lit - drawn.Coloured, 30 * scale * scale) << "the text is drawn too at " << scale;
        EXPECT_EQ(Atlas.PageCount(Implementation::GlyphAtlas::Format::Colour), 1u);
        const std::vector<float> quads = label.Drawing().Quads(App, label.Area(), Alignment::Start, Alignment::Start);
        float tallest = 0;
        for (std::size_t q = 0; q + 15 < quads.size(); q += 16) {
            tallest = std::max(tallest, quads[q + 9] - quads[q + 1]);
        }
        EXPECT_GT(tallest, 10) << "an emoji is about as tall as the text";
        EXPECT_LT(tallest, 20) << "not its strike's 128 pixels";
    }
}

// Typing an emoji into a field threw out of TextEntered and then out of
// every pass; it shows, in colour, and a face that cannot be opened is
// left out, said once, with no exception.
TEST_F(GlyphDrawingTest, TypingAnEmojiShowsItAndAFaceThatCannotOpenIsLeftOut)
{
    MOXGUI_REQUIRE_FONT(Fonts::NotoColorEmoji, "fonts-noto-color-emoji");
    TextField field(App, Rectangle(0, 0, 240, 40), 0);
    App.SetFocus(&field);
    EXPECT_NO_THROW(App.TextEntered(U'\U0001F600'));
    EXPECT_NO_THROW(App.TextEntered(U'x'));
    EXPECT_EQ(field.Text(), "\U0001F600x");
    EXPECT_GT(Drawn(Gl.DrawAtScale(App, 1)).Coloured, 30);

    ::testing::internal::CaptureStderr();
    const std::string nowhere = "/nonexistent/font.ttf";
    EXPECT_EQ(Implementation::FontFace::TryOpen(nowhere, 0, 14), nullptr);
    EXPECT_EQ(Implementation::FontFace::TryOpen(nowhere, 0, 20), nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(nowhere), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
}

// 1-bit bitmaps, from a face of bitmaps alone (Terminus) and from the
// strikes of an outline face (WenQuanYi Zen Hei Sharp, whose Latin as well
// as its CJK come from 1-bit strikes at 14 pixels), drew nothing before.
TEST_F(GlyphDrawingTest, OneBitBitmapsDrawAsFullCoverage)
{
    MOXGUI_REQUIRE_FONT(Fonts::Terminus, "fonts-terminus-otb");
    MOXGUI_REQUIRE_FONT(Fonts::WenQuanYiZenHei, "fonts-wqy-zenhei");
    struct Case {
        Font TextFont;
        const char* Text;
    };
    const Case cases[] = {
        {Font::Load(Fonts::Terminus, 14), "Terminus"},
        {Font::Load(Fonts::Terminus, 19), "Terminus"},
        {Font::Find("WenQuanYi Zen Hei Sharp", 14), "Sharp \u4e2d\u6587"},
    };
    for (const Case& c : cases) {
        Label label(App, Rectangle(0, 0, 240, 40), 0, c.Text, c.TextFont);
        const Drawn drawn = DrawAlone(label);
        std::size_t inked = 0;
        for (const PlacedGlyph& glyph : label.Layout().Glyphs()) {
            inked += label.Layout().LayoutFont().Face(glyph.Face).GlyphIndex(U' ') == glyph.Glyph ? 0 : 1;
        }
        EXPECT_EQ(label.Drawing().QuadCount(), inked) << c.Text << ": every glyph but the space is drawn";
        EXPECT_GT(drawn.Lit, 100) << c.Text;
        EXPECT_EQ(drawn.Coloured, 0) << c.Text;
    }
    const std::vector<unsigned char> rgba = Gl.ReadRows();
    EXPECT_NE(std::find(rgba.begin(), rgba.end(), 255), rgba.end()) << "a set bit is full coverage";
}

// A glyph larger than a page is drawn, from a smaller image stretched to
// its size, rather than left out; at thousands of pixels it is never
// rendered whole.
TEST_F(GlyphDrawingTest, AGlyphLargerThanAPageIsDrawnStretched)
{
    Atlas.SetMaximumSide(64);
    Label label(App, Rectangle(0, 0, 240, 80), 0, "W", Font::Load(Fonts::DejaVuSans, 200));
    label.SetAlignment(Alignment::Start, Alignment::Start);
    const Drawn drawn = DrawAlone(label);
    ASSERT_EQ(label.Drawing().QuadCount(), 1u);
    EXPECT_GT(drawn.Lit, 3000) << "the top of a 200-pixel W";
    const Implementation::GlyphAtlas::Entry& entry =
        Atlas.At(Atlas.Find(label.TextFont().Face(0), label.Layout().Glyphs()[0].Glyph));
    EXPECT_LE(entry.Width, 63);
    EXPECT_GT(entry.Scale, 2.5);

    Label huge(App, Rectangle(0, 0, 240, 80), 0, "W", Font::Load(Fonts::DejaVuSans, 60000));
    label.SetVisible(false);
    DrawAlone(huge);
    EXPECT_EQ(huge.Drawing().QuadCount(), 1u);
}

// A glyph as wide as the room left on a shelf goes on it: two 8-pixel
// glyphs (9 with their padding) fill a page 18 pixels wide.
TEST_F(GlyphDrawingTest, AGlyphFillingAShelfExactlyGoesOnIt)
{
    MOXGUI_REQUIRE_FONT(Fonts::Terminus, "fonts-terminus-otb");
    Atlas.SetMaximumSide(18);
    Label label(App, Rectangle(0, 0, 240, 40), 0, "\u2588\u2591", Font::Load(Fonts::Terminus, 14));
    DrawAlone(label);
    ASSERT_EQ(Atlas.GlyphCount(), 2u);
    EXPECT_EQ(Atlas.Side(), 18);
    EXPECT_EQ(Atlas.PageCount(), 1u) << "no page added for the second glyph";
    EXPECT_EQ(Atlas.At(0).Y, Atlas.At(1).Y);
    EXPECT_EQ(Atlas.At(1).X + Atlas.At(1).Width + 1, 18);
}

// Glyphs that one pass alone draws past the pages' size: another page,
// rather than evicting glyphs the same pass draws and rasterising them
// again on every pass.
TEST_F(GlyphDrawingTest, GlyphsOfOnePassPastAPageGoOnAnotherAndStay)
{
    Atlas.SetMaximumSide(128);
    std::string han;
    for (char32_t c = 0x4e00; c < 0x4e00 + 300; ++c) {
        han += static_cast<char>(0xE0 | (c >> 12));
        han += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        han += static_cast<char>(0x80 | (c & 0x3F));
    }
    Label label(App, Rectangle(0, 0, 240, 80), 0, han, Font::Load(Fonts::DejaVuSans, 16));
    label.SetOverflow(Label::Overflow::Wrap);
    DrawAlone(label);
    EXPECT_GT(Atlas.PageCount(), 1u);
    const std::size_t rasterised = Atlas.RasterisedCount();
    EXPECT_GE(rasterised, 300u);
    DrawAlone(label);
    DrawAlone(label);
    EXPECT_EQ(Atlas.RasterisedCount(), rasterised) << "nothing rasterised again";
}

// The same across many labels: every draw of a pass is one round, so a
// label's glyphs are not evicted for those of a label after it.
TEST_F(GlyphDrawingTest, GlyphsOfOnePassOverManyLabelsStayToo)
{
    Atlas.SetMaximumSide(128);
    std::vector<std::unique_ptr<Label>> labels;
    for (char32_t first = 0x4e00; first < 0x4e00 + 300; first += 10) {
        std::string han;
        for (char32_t c = first; c < first + 10; ++c) {
            han += static_cast<char>(0xE0 | (c >> 12));
            han += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            han += static_cast<char>(0x80 | (c & 0x3F));
        }
        labels.push_back(
            std::make_unique<Label>(App, Rectangle(0, 0, 240, 40), 0, han, Font::Load(Fonts::DejaVuSans, 16)));
        labels.back()->SetColour({255, 255, 255});
    }
    App.Wait();
    const std::size_t rasterised = Atlas.RasterisedCount();
    EXPECT_GE(rasterised, 300u);
    App.Wait();
    EXPECT_EQ(Atlas.RasterisedCount(), rasterised) << "nothing rasterised again";
    EXPECT_GT(Atlas.PageCount(), 1u);
}

// After a change of content scale the glyphs are rasterised anew at the
// device's size, and the quads shrink back to the text's size in units.
TEST_F(GlyphDrawingTest, AChangeOfContentScaleRasterisesAgain)
{
    Label label(App, Rectangle(0, 0, 240, 40), 0, "Scale", Font::Load(Fonts::DejaVuSans, 16));
    const Drawn once = DrawAlone(label, 1);
    const std::size_t rasterised = Atlas.RasterisedCount();
    const Drawn twice = DrawAlone(label, 2);
    EXPECT_EQ(Atlas.RasterisedCount(), rasterised + 5);
    EXPECT_GT(twice.Lit, 3 * once.Lit) << "four times the device pixels";
    const Implementation::FontFace& face = *Atlas.DeviceFace(label.TextFont().Face(0), 2);
    const Implementation::GlyphAtlas::Entry& s = Atlas.At(Atlas.Find(face, label.Layout().Glyphs()[0].Glyph));
    const std::vector<float> quads = label.Drawing().Quads(App, label.Area(), Alignment::Start, Alignment::Center);
    ASSERT_FALSE(quads.empty());
    EXPECT_FLOAT_EQ(quads[4] - quads[0], static_cast<float>(s.Width) / 2) << "device pixels, half a unit each";
}

// A face for every content scale ever used took 938 MiB over 2,000 scales:
// a few stay open for each face, the ones drawn last.
TEST_F(GlyphDrawingTest, FacesAtContentScalesStayFewPerFace)
{
    Label label(App, Rectangle(0, 0, 240, 40), 0, "ab", Font::Load(Fonts::DejaVuSans, 16));
    for (int step = 0; step < 200; ++step) {
        DrawAlone(label, 1 + static_cast<float>(step) / 100);
    }
    EXPECT_LE(Atlas.DeviceFaceCount(), 4u);
    EXPECT_GE(Atlas.DeviceFaceCount(), 1u);

    // Nor do the faces of fonts drawn long ago: a hundred fonts one after
    // the other keep at most 64 open.
    label.SetVisible(false);
    for (int size = 10; size < 110; ++size) {
        Label other(App, Rectangle(0, 0, 240, 40), 0, "a", Font::Load(Fonts::DejaVuSans, static_cast<float>(size)));
        DrawAlone(other, 2);
    }
    EXPECT_LE(Atlas.DeviceFaceCount(), 64u);
    EXPECT_GE(Atlas.DeviceFaceCount(), 32u);
}

// A face that cannot be opened at the device's size (past FreeType's
// 65,535 pixels) leaves its glyphs out, said once on standard error, and
// the pass goes on.
TEST_F(GlyphDrawingTest, AFaceThatCannotBeShownAtTheDevicesSizeIsLeftOutOnce)
{
    Label label(App, Rectangle(0, 0, 240, 40), 0, "big", Font::Load(Fonts::DejaVuSans, 40000));
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(DrawAlone(label, 2));
    EXPECT_NO_THROW(DrawAlone(label, 2));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(label.Drawing().QuadCount(), 0u);
    const std::string path = Fonts::DejaVuSans;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_EQ(said.find(path), said.rfind(path)) << "said once: " << said;
}

}  // namespace
}  // namespace mox::GUI::Testing
