// Labels: what they lay out for their area, what they ask of the host when
// they change, and the pixels they draw into an offscreen EGL context,
// against FreeType's own bitmaps of their glyphs.
#include "support/Fonts.h"
#include "support/OffscreenContext.h"
#include "support/TraceCapture.h"

#include <gui/Application.h>
#include <gui/FontFace.h>
#include <gui/GlyphAtlas.h>
#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/Theme.h>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// Checks labels from three sides: the layout and size hints they compute, the redraws and layouts
// they request, and the pixels they leave in an offscreen picture. The pixel tests draw a frame
// with App.Wait, read it back, and compare it with Expected, which composites the same layout
// through FreeType on its own path, or with another label that should look the same. Layout tests
// measure a fresh TextLayout of the same text and font and expect the label, or the column or grid
// that holds it, to agree.
class LabelTest : public TraceTest {
protected:
    // Declared before App, so the context exists when the application is built and is still there
    // when the application is destroyed.
    OffscreenContext Gl{240, 120};
    Application App;
    Font Sans = Font::Load(Fonts::DejaVuSans, 16);
};

// The part of the spare room that goes before the text. With 40 units to spare, Start puts 0
// before it, Center 20 and End 40.
float Share(Alignment alignment)
{
    return alignment == Alignment::Start ? 0.0f : alignment == Alignment::Center ? 0.5f : 1.0f;
}

// A picture of floating-point RGB, composited as the label should be: each
// glyph's FreeType bitmap at its layout position, the origin rounded to a
// whole pixel, blended in the label's colour, and only inside its area.
class Expected {
public:
    // Three floats a pixel, starting black. Keeping fractions through the blending means rounding
    // happens once, when the picture is compared.
    Expected(int width, int height) : Width(width), Height(height), Rgb(static_cast<std::size_t>(width * height) * 3, 0)
    {
        FT_Init_FreeType(&Library);
    }
    ~Expected() { FT_Done_FreeType(Library); }
    // The library handle is freed in the destructor, so a copy would free it a second time.
    Expected(const Expected&) = delete;
    Expected& operator=(const Expected&) = delete;

    // At a content scale, in device pixels: glyphs rasterised at the
    // font's size times the scale, each line's origin rounded to a device
    // pixel and each glyph's offset from it too.
    void Composite(const Label& label, float scale = 1)
    {
        const TextLayout& layout = label.Layout();
        const Rectangle& area = label.Area();
        // The lines are placed vertically as one block, while each line below gets its own
        // horizontal offset from its own width. Text larger than the area makes the spare room
        // negative and the offset with it.
        const float top = area.Top + (area.Bottom - area.Top - layout.Height()) * Share(label.VerticalAlignment());
        for (const TextLayout::Line& line : layout.Lines()) {
            const float left = area.Left + (area.Right - area.Left - line.Width) * Share(label.HorizontalAlignment());
            for (std::size_t i = line.FirstGlyph; i < line.FirstGlyph + line.GlyphCount; ++i) {
                const PlacedGlyph& glyph = layout.Glyphs()[i];
                // Glyph indices mean something only within one font file, and a line can mix the
                // main face with fallback faces, so the face is looked up for each glyph.
                const Implementation::FontFace& face = layout.LayoutFont().Face(glyph.Face);
                // The clip edges are scaled but not rounded. With a left edge at 10.3, pixel
                // column 10 stays, because its centre is at 10.5.
                const Rectangle device(area.Left * scale, area.Top * scale, area.Right * scale, area.Bottom * scale);
                CompositeGlyph(face.Path(), face.Index(), face.PixelSize() * scale, glyph.Glyph,
                               static_cast<int>(std::round(left * scale) + std::round(glyph.X * scale)),
                               static_cast<int>(std::round(top * scale) + std::round(glyph.Y * scale)), device,
                               label.TextColour());
            }
        }
    }

    // The largest difference of a channel, and how many pixels lit.
    int LargestDifference(const std::vector<unsigned char>& rgba, int& lit) const
    {
        // The picture read back has four bytes a pixel and the expected one three floats, hence
        // the two strides; alpha is not compared. Both need the same size and the top row first.
        // What counts as lit is what was drawn, not what was expected, so a caller can tell that a
        // label drew something at all.
        int largest = 0;
        lit = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const auto at =
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x);
                bool on = false;
                for (int c = 0; c < 3; ++c) {
                    const int drawn = rgba[at * 4 + static_cast<std::size_t>(c)];
                    // Rounded to the nearest whole value. Blending in OpenGL may round
                    // differently, which is why the callers accept a difference of 1.
                    const int expected = static_cast<int>(std::lround(Rgb[at * 3 + static_cast<std::size_t>(c)]));
                    largest = std::max(largest, std::abs(drawn - expected));
                    on = on || drawn > 0;
                }
                lit += on ? 1 : 0;
            }
        }
        return largest;
    }

private:
    void CompositeGlyph(const std::string& path, int faceIndex, float size, unsigned index, int originX, int originY,
                        const Rectangle& clip, Colour colour)
    {
        FT_Face face = nullptr;
        // The ASSERT macros leave the function with a plain return, so this has to stay a void
        // function. A failure ends this glyph and not the loop that calls it.
        ASSERT_EQ(FT_New_Face(Library, path.c_str(), faceIndex, &face), 0);
        // FreeType takes the size in 64ths of a point, and at 72 dots an inch a point is a pixel:
        // 16 becomes 1024, which is 16 pixels. Rounding to a 64th keeps fractional sizes.
        ASSERT_EQ(FT_Set_Char_Size(face, 0, std::lround(size * 64), 72, 72), 0);
        // The light hinting target affects the shape of the bitmap. It has to agree with how the
        // label's glyphs are rasterised, or the edges differ by more than the tests allow.
        ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = originX + face->glyph->bitmap_left + static_cast<int>(column);
                // bitmap_top counts upwards from the baseline while y grows downwards, so it is
                // subtracted. With the origin at 30 and a top of 12, the first row lands on y =
                // 18.
                const int y = originY - face->glyph->bitmap_top + static_cast<int>(row);
                // The clip planes keep the pixels whose centres lie in the area.
                const float cx = static_cast<float>(x) + 0.5f;
                const float cy = static_cast<float>(y) + 0.5f;
                // Besides the clip, this keeps the index into Rgb within the picture, since a
                // glyph may reach past its edges.
                if (cx < clip.Left || cx > clip.Right || cy < clip.Top || cy > clip.Bottom || x < 0 || y < 0 ||
                    x >= Width || y >= Height) {
                    continue;
                }
                // Coverage times the colour's own alpha, both brought to 0..1: coverage 128 with
                // alpha 200 gives about 0.50 * 0.78 = 0.39. Rows are stepped by the pitch, which
                // may be larger than the width.
                const float alpha =
                    static_cast<float>(bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column]) / 255 *
                    static_cast<float>(colour.Alpha) / 255;
                float* pixel = &Rgb[static_cast<std::size_t>(y * Width + x) * 3];
                const unsigned char channels[] = {colour.Red, colour.Green, colour.Blue};
                for (int c = 0; c < 3; ++c) {
                    // Blends over what is already there, so where glyphs overlap the later one is
                    // laid over the earlier one.
                    pixel[c] = static_cast<float>(channels[c]) * alpha + pixel[c] * (1 - alpha);
                }
            }
        }
        FT_Done_Face(face);
    }

    int Width;
    int Height;
    std::vector<float> Rgb;
    FT_Library Library = nullptr;
};

// A label built without a font lays out in its theme's and follows it when
// the theme changes, until it is given one of its own.
TEST_F(LabelTest, ALabelWithoutAFontOfItsOwnFollowsTheThemesFont)
{
    Label name(App, "Name");
    const Label placed(App, Rectangle(0, 0, 100, 20), 0, "Placed");
    EXPECT_EQ(name.TextFont(), Theme::Of(App).Font);
    const float themeWidth = name.Hint().Preferred.Width;
    // A copy of the light theme in which the font alone is replaced, so the wider hint below comes
    // from the font.
    Theme large = Theme::Light();
    large.Font = Font::Load(Fonts::DejaVuSans, 28);
    App.SetTheme(large);
    EXPECT_EQ(name.TextFont(), large.Font);
    EXPECT_EQ(placed.TextFont(), large.Font);
    EXPECT_GT(name.Hint().Preferred.Width, 1.5F * themeWidth);
    // The label was built without an area. The hint could be measured without one, but the layout
    // that is drawn is made for the area, so it gets one with room for the larger text.
    name.SetArea(Rectangle(0, 0, 200, 40));
    EXPECT_EQ(name.Layout().LayoutFont(), large.Font) << "what is drawn";

    name.SetFont(Sans);
    App.SetTheme(Theme::Dark());
    EXPECT_EQ(name.TextFont(), Sans) << "its own font stays";
    name.UseThemeFont();
    EXPECT_EQ(name.TextFont(), Theme::Dark().Font);
    // Exact equality holds because the dark theme's font measures the text as the first theme's
    // did; a label still keeping Sans or the 28 pixel font could fail here.
    EXPECT_EQ(name.Hint().Preferred.Width, themeWidth);
    EXPECT_EQ(name.Layout().LayoutFont(), Theme::Dark().Font);
}

TEST_F(LabelTest, DrawnPixelsAreFreeTypesBitmapsAtTheLayoutsPositionsAndNothingOutsideTheArea)
{
    // The fractional left edge makes the rounding of the origin matter, and "office" has letters
    // that a font may join into one glyph.
    Label plain(App, Rectangle(10.3f, 8, 200, 32), 0, "Hello, w\u00f6rld! office", Sans);
    plain.SetColour({255, 180, 60});
    plain.SetAlignment(Alignment::Start, Alignment::Start);
    // Latin, Hebrew, Chinese and Arabic in one line bring in both directions and fallback faces,
    // and the alpha of 200 checks that a translucent colour is blended with the glyph's coverage.
    Label mixed(App, Rectangle(10, 40, 230, 70), 0,
                "abc \u05e9\u05dc\u05d5\u05dd \u4e2d \u0645\u0631\u062d\u0628\u0627", Sans);
    mixed.SetColour({90, 200, 255, 200});
    mixed.SetAlignment(Alignment::Center, Alignment::Center);
    // Taller and wider glyphs than its area: what sticks out is clipped.
    Label clipped(App, Rectangle(100, 80, 109, 88), 0, "Wg", Sans);
    clipped.SetColour({255, 255, 255});
    clipped.SetOverflow(Label::Overflow::Wrap);
    clipped.SetAlignment(Alignment::Start, Alignment::Start);
    App.Wait();

    Expected expected(Gl.Width(), Gl.Height());
    for (const Label* label : {&plain, &mixed, &clipped}) {
        expected.Composite(*label);
    }
    int lit = 0;
    EXPECT_LE(expected.LargestDifference(Gl.ReadRows(), lit), 1);
    // Guards the comparison above, which two black pictures would pass.
    EXPECT_GT(lit, 300) << "the labels drew their text";
    EXPECT_EQ(clipped.Layout().LineCount(), 2u) << "a word wider than the label breaks between graphemes";
    const TextLayout::PlacedGlyphs glyphs = mixed.Layout().Glyphs();
    EXPECT_TRUE(std::any_of(glyphs.begin(), glyphs.end(), [](const PlacedGlyph& g) { return g.Face != 0; }))
        << "a glyph from a fallback face is drawn too";
}

// What OpenGL state a Draw meets: the text state that labels keep along
// their run, or none.
class StateProbe : public GraphicObject {
public:
    StateProbe(mox::GUI::Application& app, unsigned plane, bool shares)
        : GraphicObject(app, Rectangle(0, 0, 9, 9), plane)
    {
        SetSharesDrawState(shares);
    }
    // Starting values that the plain probe's checks would reject, so a probe that was not drawn
    // fails the test instead of passing by default.
    GLint Depth = -1;
    bool Texturing = true;

protected:
    void Draw() override
    {
        // The depth rises by one with each glPushAttrib and falls with each glPopAttrib, so 1
        // means the labels' saved state is still in place and 0 that it was restored.
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &Depth);
        Texturing = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    }
};

// A run of labels sets the text's state once; an object that does not share
// it finds OpenGL as it was, and so does the host after the pass.
TEST_F(LabelTest, ARunOfLabelsSetsTheTextsStateOnceAndLeavesItAsItWas)
{
    // The planes run from 5 down to 1 to fix the drawing order, higher ones first: label, sharing
    // probe, label, plain probe, label. The sharing probe thus stands inside a run and the plain
    // one has to end it.
    Label first(App, Rectangle(0, 0, 100, 20), 5, "first", Sans);
    StateProbe sharing(App, 4, true);
    Label second(App, Rectangle(0, 20, 100, 40), 3, "second", Sans);
    StateProbe plain(App, 2, false);
    Label third(App, Rectangle(0, 40, 100, 60), 1, "third", Sans);
    App.Wait();
    EXPECT_EQ(sharing.Depth, 1) << "kept from the label before";
    EXPECT_TRUE(sharing.Texturing);
    EXPECT_EQ(plain.Depth, 0) << "reset before an object that does not share it";
    EXPECT_FALSE(plain.Texturing);
    GLint depth = -1;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 0);
    // Vertex array state is saved on a client stack of its own, so an unbalanced push there would
    // not show in the depth checked above.
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    int lit = 0;
    for (const Label* label : {&first, &second, &third}) {
        // A font may join "fi" into one glyph, so the five letters of "first" can come down to
        // four quads; more than three holds either way.
        EXPECT_GT(label->Drawing().QuadCount(), 3u) << label->Text();
    }
    const std::vector<unsigned char> rows = Gl.ReadRows();
    for (std::size_t at = 0; at < rows.size(); at += 4) {
        lit += rows[at] > 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 150) << "all three drew";
}

TEST_F(LabelTest, AtAContentScaleGlyphsAreRasterisedForTheDevicesPixelsNotStretched)
{
    // The scale tells the application how finely to rasterise; the matrix below does the actual
    // enlarging, as a host would. The two have to agree: with the matrix alone, 16 pixel glyphs
    // would be stretched to 32.
    App.SetContentScale(2);
    Label label(App, Rectangle(5.25f, 4, 110, 30), 0, "Scaled: \u00e9\u05e9\u05dc", Sans);
    label.SetColour({240, 240, 240});
    label.SetAlignment(Alignment::Center, Alignment::Center);
    // The host's projection: two device pixels a unit.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(2, 2, 1);
    App.Wait();
    // Taken off again once the frame is drawn, so that the matrix is left as the test found it.
    glPopMatrix();

    Expected expected(Gl.Width(), Gl.Height());
    // The font still says 16 and the area is still in units. Composite multiplies both by 2, so it
    // rasterises at 32 pixels and the left edge of 5.25 becomes 10.5 in the picture.
    expected.Composite(label, 2);
    int lit = 0;
    EXPECT_LE(expected.LargestDifference(Gl.ReadRows(), lit), 1);
    EXPECT_GT(lit, 200);
}

TEST_F(LabelTest, AnUnchangedFrameRasterisesAndLaysOutNothing)
{
    Label label(App, Rectangle(0, 0, 200, 30), 0, "Nothing changes", Sans);
    App.Wait();
    Implementation::GlyphAtlas& atlas = Implementation::GlyphAtlas::Of(App);
    // Read after the first frame, which had to rasterise the glyphs. The next two frames must
    // leave both this count and the layout's identity alone.
    const std::size_t rasterised = atlas.RasterisedCount();
    const std::uint64_t layout = label.Layout().Identity();
    EXPECT_GT(rasterised, 0u);
    App.Wait();
    App.Wait();
    EXPECT_EQ(atlas.RasterisedCount(), rasterised);
    EXPECT_EQ(label.Layout().Identity(), layout);

    // Same text and same font in the same application, so its glyphs are found in the atlas that
    // the first label filled.
    Label same(App, Rectangle(0, 40, 200, 70), 0, "Nothing changes", Sans);
    App.Wait();
    EXPECT_EQ(atlas.RasterisedCount(), rasterised) << "a second label reuses the glyphs";
}

TEST_F(LabelTest, ChangesAskForARedrawAndThoseOfTheSizeItNeedsForALayout)
{
    Label label(App, Rectangle(0, 0, 100, 20), 0, "one", Sans);
    struct Case {
        const char* What;
        // A plain function pointer: the lambdas in the table capture nothing and so convert to it.
        void (*Change)(Label&);
        bool Redraw;
        bool Layout;
    };
    // The cases run in order on one label, and each starts from what the one before left. "34"
    // asks for no layout because it follows "12" and the digits are equally wide. Once wrapping is
    // on, "56" does ask for one although its width is unchanged, so reordering or removing a case
    // can change what the others should expect.
    const Case cases[] = {
        {"the same text", [](Label& l) { l.SetText("one"); }, false, false},
        {"a new text", [](Label& l) { l.SetText("two"); }, true, true},
        {"digits", [](Label& l) { l.SetText("12"); }, true, true},
        {"other digits, as wide", [](Label& l) { l.SetText("34"); }, true, false},
        {"a colour",
         [](Label& l) {
             l.SetColour({1, 2, 3});
         },
         true, false},
        {"an alignment", [](Label& l) { l.SetAlignment(Alignment::End, Alignment::End); }, true, false},
        {"wrapping", [](Label& l) { l.SetOverflow(Label::Overflow::Wrap); }, true, true},
        {"a text as wide, wrapping", [](Label& l) { l.SetText("56"); }, true, true},
        {"a font", [](Label& l) { l.SetFont(Font::Load(Fonts::DejaVuSans, 30)); }, true, true},
    };
    for (const Case& c : cases) {
        // Drawing a frame settles the pending redraw, and the layout request is cleared by hand,
        // so what is seen after the change was caused by that change.
        App.Wait();
        App.ClearLayoutRequest();
        c.Change(label);
        EXPECT_EQ(App.NeedsRedraw(), c.Redraw) << c.What;
        EXPECT_EQ(App.NeedsLayout(), c.Layout) << c.What;
    }
}

TEST_F(LabelTest, ATextTooWideIsElidedOrWrappedToTheArea)
{
    const std::string text = "A sentence far too long for its label";
    Label label(App, Rectangle(0, 0, 120, 20), 0, text, Sans);
    const unsigned ellipsis = Sans.Face(0).GlyphIndex(U'\u2026');
    // Index 0 is the glyph for a missing character. If the font lacked the ellipsis, the
    // comparisons below would prove nothing.
    ASSERT_NE(ellipsis, 0u);
    // This reference is read before the overflow is changed. Later checks ask the label for its
    // layout again, since a change may replace it.
    const TextLayout& elided = label.Layout();
    EXPECT_LE(elided.Width(), 120);
    EXPECT_GT(elided.Width(), 100) << "as much of the text as fits";
    EXPECT_EQ(elided.Glyphs().back().Glyph, ellipsis);
    EXPECT_EQ(elided.LineCount(), 1u);

    label.SetOverflow(Label::Overflow::Wrap);
    EXPECT_GT(label.Layout().LineCount(), 1u);
    EXPECT_LE(label.Layout().Width(), 120);
    EXPECT_NE(label.Layout().Glyphs().back().Glyph, ellipsis);

    label.SetOverflow(Label::Overflow::Elide);
    label.SetArea(Rectangle(0, 0, 400, 20));
    EXPECT_EQ(label.Layout().Glyphs().size(), TextLayout(Sans, text).Glyphs().size()) << "wide enough again";

    label.SetArea(Rectangle(0, 0, 2, 20));
    // Two units are too narrow even for the ellipsis, which is kept all the same and then clipped,
    // so the width is not checked. The size is asserted because the next line reads the first
    // glyph.
    ASSERT_EQ(label.Layout().Glyphs().size(), 1u) << "only the ellipsis when nothing fits";
    EXPECT_EQ(label.Layout().Glyphs()[0].Glyph, ellipsis);
}

// Elision keeps the longest start, cut at a caret stop, that fits with
// "…" after it, in any direction, and a label exactly as wide as its text
// shows it whole.
TEST_F(LabelTest, ElisionKeepsTheLongestStartThatFits)
{
    const std::string texts[] = {
        "A sentence far too long for its label",
        "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d5\u05e2\u05d5\u05d3",
        "Hello \u05e9\u05dc\u05d5\u05dd 123 \u0645\u0631\u062d\u0628\u0627 again",
        "e\u0301e\u0301e\u0301 \u0928\u092e\u0938\u094d\u0924\u0947 office",
        "two\nlines of text",
    };
    for (const std::string& text : texts) {
        const TextLayout whole(Sans, text);
        Label label(App, Rectangle(0, 0, whole.Width(), 20), 0, text, Sans);
        EXPECT_EQ(label.Layout().Glyphs().size(), whole.Glyphs().size()) << text << ": as wide as its text";
        // The last width is one unit short of the whole text, the smallest cut tried, and the
        // first leaves room for hardly more than the ellipsis.
        for (const float width : {15.0F, 40.0F, 77.5F, whole.Width() - 1}) {
            label.SetArea(Rectangle(0, 0, width, 20));
            const TextLayout& elided = label.Layout();
            // The longest start that fits, found by trying every stop; "…"
            // alone when none does.
            std::size_t longest = 0;
            // Each stop is tried without leaving the loop at the first that does not fit. Shaping
            // can make a longer start narrower than a shorter one, for instance when letters join,
            // so a later stop may fit again. The end of the text is left out, as that would be no
            // elision.
            for (std::size_t stop = whole.NextCaretStop(0); stop < text.size(); stop = whole.NextCaretStop(stop)) {
                if (TextLayout(Sans, text.substr(0, stop) + "\u2026").Width() <= width) {
                    longest = stop;
                }
            }
            // With no start that fits, the ellipsis stands alone and may itself be wider than the
            // label, so the width is checked only when some text was kept.
            if (longest > 0) {
                EXPECT_LE(elided.Width(), width) << text << " at " << width;
            }
            // Compares the number of glyphs with a fresh layout of the expected text; a start one
            // caret stop longer or shorter would normally show here.
            EXPECT_EQ(elided.Glyphs().size(), TextLayout(Sans, text.substr(0, longest) + "\u2026").Glyphs().size())
                << text << " at " << width;
        }
    }
}

TEST_F(LabelTest, HintAsksForTheTextsSizeAndAWrappingLabelForOneLineAtLeast)
{
    Label label(App, Rectangle(0, 0, 10, 10), 0, "two\nlines", Sans);
    const TextLayout natural(Sans, "two\nlines");
    const SizeHint eliding = label.Hint();
    // The ink of this text stays within its box, so the hint equals the plain layout size and no
    // overhang is added.
    EXPECT_EQ(eliding.Preferred.Width, natural.Width());
    EXPECT_EQ(eliding.Preferred.Height, 2 * Sans.LineHeight());
    EXPECT_EQ(eliding.Minimum, eliding.Preferred) << "elided only when given less than the text";
    EXPECT_TRUE(std::isinf(eliding.Maximum.Width));
    EXPECT_EQ(label.TextSize().Width, natural.Width());

    label.SetOverflow(Label::Overflow::Wrap);
    const SizeHint wrapping = label.Hint();
    EXPECT_EQ(wrapping.Preferred, eliding.Preferred);
    // A wrapping label can break anywhere between graphemes, so it asks for no minimum width, but
    // it still wants the height of one line.
    EXPECT_EQ(wrapping.Minimum.Width, 0);
    EXPECT_EQ(wrapping.Minimum.Height, Sans.LineHeight());
}

// A label given its hint shows all its ink: the marks stacked on "Ế" above
// the line's box, a Devanagari vowel sign before the line's start, the
// tail of "j", at 1x and 2x, as the same text drawn in a large label does.
TEST_F(LabelTest, ALabelAtItsHintShowsAllItsInk)
{
    const Font devanagari = Font::Load(Fonts::LohitDevanagari, 16);
    struct Case {
        const char* Text;
        const Font* TextFont;
    };
    // The table points at the fonts instead of copying them, so both have to live as long as the
    // loops below.
    const Case cases[] = {{"\u1ebe \u01fa \u00dc", &Sans}, {"\u093f\u0939 \u0915\u093f", &devanagari}, {"jig", &Sans}};
    for (const float scale : {1.0F, 2.0F}) {
        for (const Case& c : cases) {
            Label sized(App, Rectangle(10, 10, 10, 10), 0, c.Text, *c.TextFont);
            const SizeHint hint = sized.Hint();
            sized.SetArea(Rectangle(10, 10, 10 + hint.Preferred.Width, 10 + hint.Preferred.Height));
            // The same text at the same place, centred in room all round.
            const TextLayout layout(*c.TextFont, c.Text);
            // The hint holds the text's box plus the ink around it, so in the sized label the box
            // starts at 10 plus the overhang. An overhang of 2 on the left puts it at 12.
            const TextPainter::Overhang ink = TextPainter::InkOverhang(layout);
            const float x = 10 + ink.Left;
            const float y = 10 + ink.Top;
            constexpr float room = 20;
            // Works out to the sized label's area grown by 20 on each side: its left edge is 12 -
            // 20 - 2 = -10 for an overhang of 2. Centring in it therefore puts the text at the
            // same place, with no clip edge near the ink.
            Label roomy(App,
                        Rectangle(x - room - ink.Left, y - room - ink.Top, x + layout.Width() + room + ink.Right,
                                  y + layout.Height() + room + ink.Bottom),
                        0, c.Text, *c.TextFont);
            sized.SetAlignment(Alignment::Start, Alignment::Start);
            roomy.SetAlignment(Alignment::Center, Alignment::Center);
            for (Label* label : {&sized, &roomy}) {
                label->SetColour({255, 255, 255});
            }
            // The two labels cover each other, so one at a time is shown. Otherwise the roomy one
            // would fill in whatever the sized one had cut off.
            const auto drawAlone = [&](Label& shown) {
                sized.SetVisible(&shown == &sized);
                roomy.SetVisible(&shown == &roomy);
                return Gl.DrawAtScale(App, scale);
            };
            const std::vector<unsigned char> clipped = drawAlone(sized);
            const std::vector<unsigned char> whole = drawAlone(roomy);
            EXPECT_TRUE(clipped == whole) << c.Text << " at " << scale << ": ink cut by the label's clip";
            const int lit =
                static_cast<int>(std::count_if(whole.begin(), whole.end(), [](unsigned char v) { return v > 0; }));
            EXPECT_GT(lit, 20) << c.Text;
        }
    }
    // Makes sure the samples really do reach past their boxes; without an overhang the comparison
    // above could not show a cut.
    const TextPainter::Overhang marks = TextPainter::InkOverhang(TextLayout(Sans, "\u1ebe"));
    EXPECT_GT(marks.Top, 0) << "the marks reach above the line";
    const TextPainter::Overhang sign = TextPainter::InkOverhang(TextLayout(devanagari, "\u093f"));
    EXPECT_GT(sign.Left, 0) << "the vowel sign reaches before the start";
}

// A text's size with the room its ink takes past its box.
Size WithInk(const TextLayout& layout)
{
    const TextPainter::Overhang ink = TextPainter::InkOverhang(layout);
    // A layout of 40 by 19 with an overhang of 2 on the left and 3 at the top gives 42 by 22.
    return {layout.Width() + ink.Left + ink.Right, layout.Height() + ink.Top + ink.Bottom};
}

TEST_F(LabelTest, AReservedTextKeepsTheHintWhileTheTextChangesWithinIt)
{
    Label label(App, Rectangle(0, 0, 10, 10), 0, "50%", Sans);
    label.SetReservedText("100%");
    const Size widest = WithInk(TextLayout(Sans, "100%"));
    // The minimum and the preferred size are both expected to be that of the reserved text. The
    // maximum is taken from the label itself, as it is not under test here.
    const SizeHint reserved{widest, widest, label.Hint().Maximum};
    EXPECT_EQ(label.Hint(), reserved);
    EXPECT_EQ(label.TextSize().Width, TextLayout(Sans, "50%").Width()) << "the text's own size";
    for (const char* text : {"0%", "7%", "100%"}) {
        label.SetText(text);
        EXPECT_EQ(label.Hint(), reserved) << text;
    }

    label.SetText("a text wider than the reserved one");
    EXPECT_EQ(label.Hint().Preferred, WithInk(TextLayout(Sans, label.Text()))) << "the text is larger: it wins";
    label.SetText("1%");
    // Clears what the changes of text may have requested, so the layout asked for below is due to
    // the font.
    App.ClearLayoutRequest();
    label.SetFont(Font::Load(Fonts::DejaVuSans, 30));
    EXPECT_TRUE(App.NeedsLayout());
    // The reserved text, not its old size, has to be what the label keeps: it is measured again in
    // the new font.
    EXPECT_EQ(label.Hint().Preferred.Width, WithInk(TextLayout(label.TextFont(), "100%")).Width) << "in the new font";
    label.SetReservedText("");
    EXPECT_EQ(label.Hint().Preferred, WithInk(TextLayout(label.TextFont(), label.Text()))) << "nothing reserved";
}

TEST_F(LabelTest, AWrappingLabelTellsTheHeightOfItsLinesAtAWidth)
{
    const std::string text = "A sentence far too long for its label";
    Label label(App, Rectangle(0, 0, 10, 10), 0, text, Sans);
    EXPECT_FALSE(label.HasHeightForWidth());
    EXPECT_EQ(label.HeightForWidth(60), Sans.LineHeight()) << "eliding: one line, whatever the width";

    label.SetOverflow(Label::Overflow::Wrap);
    EXPECT_TRUE(label.HasHeightForWidth());
    // The width shrinks and then grows, so a height remembered from an earlier width would be
    // noticed.
    for (const float width : {120.0f, 60.0f, 1000.0f}) {
        EXPECT_EQ(label.HeightForWidth(width), TextLayout(Sans, text, width).Height()) << width;
    }
    EXPECT_EQ(label.HeightForWidth(1000), Sans.LineHeight());
}

// A wrapped label takes the height of its lines at the width it gets: across
// a column, and in a grid's cell beside a column of fixed width (the grid in
// a column that gives it the height it needs); what comes after it starts
// below its last line.
TEST_F(LabelTest, AWrappedLabelGetsTheHeightOfItsLinesInAColumnAndInAGridCellAtEachWidth)
{
    const std::string text = "A sentence far too long for one line of its label";
    // The label starts without any area and is built anew for each width, so its height has to
    // come from the width the column hands it.
    for (const float width : {60.0f, 100.0f, 170.0f, 260.0f, 800.0f}) {
        Label wrapped(App, Rectangle(0, 0, 0, 0), 0, text, Sans);
        wrapped.SetOverflow(Label::Overflow::Wrap);
        Label after(App, Rectangle(0, 0, 0, 0), 0, "after", Sans);
        Column column;
        column.SetMargins(3, 2, 5, 0);
        column.Add(wrapped);
        column.Add(after);
        // Takes up what is left of the 2000 units of height, so that the labels get just what they
        // ask for.
        column.AddStretch();
        column.Apply(Rectangle(0, 0, width, 2000));
        // The side margins of 3 and 5 take 8 off the width: a column of 60 leaves 52 for the text.
        // Heights are handed out in whole units, hence the rounding up below.
        const float lines = TextLayout(Sans, text, width - 8).Height();
        EXPECT_EQ(wrapped.Area().Bottom - wrapped.Area().Top, std::ceil(lines)) << "column, " << width;
        EXPECT_EQ(after.Area().Top, wrapped.Area().Bottom) << "column, " << width;
        // The top margin of 2, the lines, and the label after them. The bottom margin is 0 and no
        // spacing was set, so nothing else is added.
        EXPECT_EQ(column.HeightForWidth(width), 2 + std::ceil(lines) + after.Hint().Preferred.Height) << width;
    }
    for (const float width : {100.0f, 170.0f, 260.0f, 800.0f}) {
        Label name(App, Rectangle(0, 0, 0, 0), 0, "Name", Sans);
        Label wrapped(App, Rectangle(0, 0, 0, 0), 0, text, Sans);
        wrapped.SetOverflow(Label::Overflow::Wrap);
        Label below(App, Rectangle(0, 0, 0, 0), 0, "below", Sans);
        Grid grid;
        grid.SetSpacing(4);
        grid.Add(name, 0, 0);
        grid.Add(wrapped, 0, 1);
        grid.Add(below, 1, 1);
        // The second column gets all the width that the name and the spacing leave, which is what
        // the cell's width below is worked out from.
        grid.SetColumnStretch(1, 1);
        Column page;
        page.Add(grid);
        page.AddStretch();
        page.Apply(Rectangle(0, 0, width, 2000));
        const float cell = width - std::ceil(name.Hint().Preferred.Width) - 4;
        EXPECT_EQ(wrapped.Area().Right - wrapped.Area().Left, cell) << "grid, " << width;
        const float lines = TextLayout(Sans, text, cell).Height();
        EXPECT_EQ(wrapped.Area().Bottom - wrapped.Area().Top, std::ceil(lines)) << "grid, " << width;
        EXPECT_EQ(below.Area().Top, wrapped.Area().Bottom + 4) << "grid, " << width;
    }
}

// The lines of a wrapped label in a column, above another label: each line
// is drawn whole, none is cut at the label's edges, and the label below
// starts after the last line.
TEST_F(LabelTest, AWrappingLabelInAColumnGetsTheHeightOfItsLinesAtTheWidthItIsGiven)
{
    Label wrapped(App, Rectangle(0, 0, 0, 0), 0, "A sentence far too long for its label", Sans);
    wrapped.SetOverflow(Label::Overflow::Wrap);
    wrapped.SetColour({255, 255, 255});
    Label after(App, Rectangle(0, 0, 0, 0), 0, "after", Sans);
    after.SetColour({255, 180, 60});
    Column column;
    column.SetSpacing(2);
    column.Add(wrapped);
    column.Add(after);
    column.AddStretch();
    ASSERT_TRUE(column.HasHeightForWidth());
    column.Apply(Rectangle(0, 0, 120, 120));
    App.Wait();

    const TextLayout& lines = wrapped.Layout();
    // Three lines give a first, a last and one between them; with fewer, a cut at either edge
    // would be harder to tell from a short text.
    ASSERT_GE(lines.LineCount(), 3u);
    EXPECT_EQ(wrapped.Area().Bottom - wrapped.Area().Top, std::ceil(lines.Height()));
    EXPECT_EQ(after.Area().Top, wrapped.Area().Bottom + 2);
    EXPECT_EQ(column.HeightForWidth(120), after.Area().Bottom);

    Expected expected(Gl.Width(), Gl.Height());
    expected.Composite(wrapped);
    expected.Composite(after);
    int lit = 0;
    EXPECT_LE(expected.LargestDifference(Gl.ReadRows(), lit), 1);
    // What the first and the last line hold of their top and bottom rows.
    const auto litRows = [this](float top, float bottom) {
        int count = 0;
        for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
            for (int x = 0; x < 120; ++x) {
                count += Gl.IsLit(x, y) ? 1 : 0;
            }
        }
        return count;
    };
    const float lineHeight = Sans.LineHeight();
    EXPECT_GT(litRows(0, lineHeight), 40) << "the first line is drawn";
    // A line's top is measured from the start of the layout. It can be used as a row of the
    // picture because this label starts at the top of the column, at 0.
    EXPECT_GT(litRows(lines.Lines().back().Top, lines.Lines().back().Top + lineHeight), 40) << "the last line is drawn";
}

// A centred wrapped label too short for its lines draws what a label
// aligned at the top draws beside it: its first lines.
TEST_F(LabelTest, WrappedLinesTallerThanTheLabelShowFromTheFirst)
{
    // The labels are equally wide and 120 pixels apart, so their lines break alike. Plain centring
    // would move the text up: 60 units of lines in an area of 30 would start at (30 - 60) / 2 =
    // -15 and lose the first line.
    const std::string text = "A sentence far too long for its label";
    Label centred(App, Rectangle(0, 0, 120, 30), 0, text, Sans);
    Label top(App, Rectangle(120, 0, 240, 30), 0, text, Sans);
    top.SetAlignment(Alignment::Start, Alignment::Start);
    for (Label* label : {&centred, &top}) {
        label->SetOverflow(Label::Overflow::Wrap);
        label->SetColour({255, 255, 255});
    }
    App.Wait();
    ASSERT_GE(centred.Layout().LineCount(), 3u);
    EXPECT_EQ(centred.VerticalAlignment(), Alignment::Center) << "the setting stays";

    const std::vector<unsigned char> rows = Gl.ReadRows();
    int lit = 0;
    int different = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            // Reads the red byte of a pixel in the current row. The text is white, so one channel
            // is enough to compare.
            const auto at = [&](int column) {
                return rows[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Gl.Width()) +
                             static_cast<std::size_t>(column)) *
                            4];
            };
            lit += at(x) > 0 ? 1 : 0;
            different += at(x) != at(x + 120) ? 1 : 0;
        }
    }
    // Two empty halves would be equal as well, so the labels must also have drawn something.
    EXPECT_GT(lit, 100);
    EXPECT_EQ(different, 0);
}

// The left and right edges of the glyph quads from first to end.
std::pair<float, float> QuadSpan(const std::vector<float>& quads, std::size_t first, std::size_t end)
{
    std::pair<float, float> span{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    // A quad takes 16 floats; entry 0 holds a left x and entry 4 a right x. The second condition
    // keeps the reads inside the list. An empty range returns the infinities it began with, left
    // above right.
    for (std::size_t quad = first; quad < end && 16 * quad + 4 < quads.size(); ++quad) {
        span.first = std::min(span.first, quads[16 * quad]);
        span.second = std::max(span.second, quads[16 * quad + 4]);
    }
    return span;
}

TEST_F(LabelTest, StartAndEndFollowEachParagraphsDirectionLeftAndRightDoNot)
{
    // "abc", then a paragraph of four Hebrew letters: seven quads.
    Label label(App, Rectangle(0, 0, 200, 100), 0, "abc\n\u05e9\u05dc\u05d5\u05dd", Sans);
    App.Wait();
    const struct {
        Alignment Horizontal;
        bool LatinAtRight;
        bool HebrewAtRight;
    } cases[] = {
        {Alignment::Start, false, true},
        {Alignment::End, true, false},
        {Alignment::Left, false, false},
        {Alignment::Right, true, true},
    };
    for (const auto& c : cases) {
        // Adds the alignment's number to any failure inside the loop, which the expectations alone
        // would not tell.
        SCOPED_TRACE(static_cast<int>(c.Horizontal));
        // The alignment is passed to the call, so the cases share one label and one layout and its
        // own setting is not touched.
        const std::vector<float> quads = label.Drawing().Quads(App, label.Area(), c.Horizontal, Alignment::Start);
        // The line break gives no quad, so three letters and four make 7 * 16 = 112 floats.
        // Asserted, because the split into quads 0 to 2 and 3 to 6 depends on it.
        ASSERT_EQ(quads.size(), 7u * 16);
        const std::pair<float, float> latin = QuadSpan(quads, 0, 3);
        const std::pair<float, float> hebrew = QuadSpan(quads, 3, 7);
        // Both texts are much narrower than the label's 200 units, so one that is at an edge
        // reaches past 150 or starts before 50, but does not do both.
        EXPECT_EQ(latin.second > 150, c.LatinAtRight) << latin.first << " to " << latin.second;
        EXPECT_EQ(latin.first < 50, !c.LatinAtRight) << latin.first << " to " << latin.second;
        EXPECT_EQ(hebrew.second > 150, c.HebrewAtRight) << hebrew.first << " to " << hebrew.second;
        EXPECT_EQ(hebrew.first < 50, !c.HebrewAtRight) << hebrew.first << " to " << hebrew.second;
    }
}

TEST_F(LabelTest, ParagraphSeparatorsBesideRightToLeftTextAreDrawn)
{
    for (const char* separator : {"\x1c", "\x1d", "\x1e"}) {
        // The separator stays in a literal of its own: in "\x1cb" the b would be read as another
        // hex digit. It has to end the paragraph between the right-to-left letter and what
        // follows, which gives the two lines expected below.
        Label label(App, Rectangle(0, 0, 200, 100), 0, std::string("\u05d0") + separator + "b\u05e9", Sans);
        // Measuring for the hint and drawing a frame are tried separately, since either has to lay
        // out the text.
        EXPECT_NO_THROW(label.Hint());
        EXPECT_NO_THROW(App.Wait());
        EXPECT_EQ(label.Layout().LineCount(), 2u);
    }
}

TEST_F(LabelTest, WithoutAColourOfItsOwnTheLabelFollowsTheTheme)
{
    Label label(App, Rectangle(0, 0, 10, 10), 0, "text", Sans);
    EXPECT_EQ(label.TextColour(), Theme::Of(App).Text);
    App.SetTheme(Theme::Dark());
    EXPECT_EQ(label.TextColour(), Theme::Dark().Text);
    // A colour of its own wins over the theme until it is given up, after which the label shows
    // the theme in force then, not the one it was built under.
    label.SetColour({1, 2, 3});
    EXPECT_EQ(label.TextColour(), (Colour{1, 2, 3}));
    label.UseThemeColour();
    EXPECT_EQ(label.TextColour(), Theme::Dark().Text);
}

}  // namespace
}  // namespace mox::GUI::Testing
