// The glyph atlas: it grows while it may, then evicts the glyphs least
// recently drawn, and what is drawn stays right through both.
#include "support/Fonts.h"
#include "support/OffscreenContext.h"

#include <gui/Application.h>
#include <gui/FontFace.h>
#include <gui/GlyphAtlas.h>
#include <gui/Label.h>
#include <gui/Trace.h>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <iostream>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// Silences the trace from before the fixture's labels are built.
struct SilentTrace {
    SilentTrace() { SetTraceOutput(nullptr); }
    ~SilentTrace() { SetTraceOutput(&std::cout); }
    SilentTrace(const SilentTrace&) = delete;
    SilentTrace& operator=(const SilentTrace&) = delete;
};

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
    // Compared by address: at scale 1 the face itself comes back, not an equal copy.
    EXPECT_EQ(&Atlas.DeviceFace(face, 1), &face);
    const Implementation::FontFace& doubled = Atlas.DeviceFace(face, 2);
    // The font was loaded at 20 pixels, and 20 times the scale of 2 is 40.
    EXPECT_EQ(doubled.PixelSize(), 40);
    EXPECT_EQ(doubled.Path(), face.Path());
    // Asking again for the same face and scale must return the same object rather than build
    // another.
    EXPECT_EQ(&Atlas.DeviceFace(face, 2), &doubled);
}

}  // namespace
}  // namespace mox::GUI::Testing
