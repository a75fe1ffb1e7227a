// The painter's shapes, drawn into the offscreen context and read back.
#include "support/OffscreenContext.h"

#include <gui/Painter.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// Shapes are drawn into a 40 by 30 context, copied back with Read and compared pixel by pixel with
// a condition on x and y. The comparisons look at the last copy, not at the context, so Read has
// to follow the drawing and be repeated after more of it. The geometry and colour tests at the end
// compute values without a context.
constexpr Colour Red{200, 0, 0};
constexpr Colour Blue{0, 0, 255};

// Pixels is empty until the first Read, so calling At before it would index an empty vector.
class PainterTest : public ::testing::Test {
protected:
    // The pixel's red, green and blue, rows counted from the top.
    Colour At(int x, int y) const
    {
        // Four bytes a pixel, rows from the top: (5, 4) starts at (4 * 40 + 5) * 4 = 660. The
        // fourth byte is not returned.
        const std::size_t offset =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(Gl.Width()) + static_cast<std::size_t>(x)) * 4;
        return {Pixels[offset], Pixels[offset + 1], Pixels[offset + 2]};
    }
    void Read() { Pixels = Gl.ReadRows(); }
    // Counts the pixels of each colour that where says, fails on the others.
    template <class Where>
    void ExpectPixels(Where where, Colour inside, Colour outside)
    {
        int wrong = 0;
        for (int y = 0; y < Gl.Height(); ++y) {
            for (int x = 0; x < Gl.Width(); ++x) {
                const Colour expected = where(x, y) ? inside : outside;
                // The count goes up on a mismatch alone, because && stops before it otherwise; the
                // first five are listed and the total is checked below.
                if (At(x, y) != expected && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    OffscreenContext Gl{40, 30};
    std::vector<unsigned char> Pixels;
};

constexpr Colour Black{0, 0, 0};

TEST_F(PainterTest, FillRectangleLightsExactlyItsPixels)
{
    // Right and bottom are exclusive: columns 5 to 24 and rows 4 to 19, 320 pixels.
    Painter::FillRectangle({5, 4, 25, 20}, Red);
    Read();
    ExpectPixels([](int x, int y) { return x >= 5 && x < 25 && y >= 4 && y < 20; }, Red, Black);
}

TEST_F(PainterTest, FrameIsItsWidthInsideTheEdges)
{
    struct Case {
        float width;
        int inner;  // pixels of frame on each side
    };
    // In a 20 by 20 square a width of 50 is held to 10 a side, where the hole closes: x >= 20 && x
    // < 20.
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{50, 10}}) {
        // Without clearing, pixels of the previous frame could stand in for ones this case fails
        // to draw.
        glClear(GL_COLOR_BUFFER_BIT);
        Painter::DrawFrame({10, 5, 30, 25}, c.width, Red);
        Read();
        ExpectPixels(
            [&](int x, int y) {
                const bool outer = x >= 10 && x < 30 && y >= 5 && y < 25;
                const bool hole = x >= 10 + c.inner && x < 30 - c.inner && y >= 5 + c.inner && y < 25 - c.inner;
                return outer && !hole;
            },
            Red, Black);
    }
}

TEST_F(PainterTest, EmptyShapesDrawNothing)
{
    // In turn: no width, right before left, a frame of width 0, an ellipse with right before left,
    // and a polygon of two points.
    Painter::FillRectangle({20, 10, 20, 20}, Red);
    Painter::FillRectangle({30, 10, 20, 20}, Red);
    Painter::DrawFrame({5, 5, 25, 25}, 0, Red);
    Painter::FillEllipse({10, 10, 5, 20}, Red);
    Painter::FillPolygon({{1, 1}, {20, 20}}, Red);
    Read();
    ExpectPixels([](int, int) { return false; }, Red, Black);
}

// Pixels clearly inside the ellipse are lit, those clearly outside are not;
// the 32 segments may differ from the true curve only near it.
TEST_F(PainterTest, EllipseFillsWhatItsBoundsHold)
{
    Painter::FillEllipse({10, 5, 30, 25}, Blue);
    Read();
    int wrong = 0;
    for (int y = 0; y < Gl.Height(); ++y) {
        for (int x = 0; x < Gl.Width(); ++x) {
            // Measured from the pixel's centre, in radii of 10 around (20, 15), so the edge is at
            // 1. Pixel (29, 15) gives about 0.951 and falls in the unchecked band, one pixel to
            // either side of the curve.
            const double dx = (x + 0.5 - 20) / 10;
            const double dy = (y + 0.5 - 15) / 10;
            const double distance = std::sqrt(dx * dx + dy * dy);
            if ((distance < 0.9 && At(x, y) != Blue) || (distance > 1.1 && At(x, y) != Black)) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PainterTest, PolygonFillsItsInside)
{
    Painter::FillPolygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, Blue);
    Read();
    ExpectPixels([](int, int) { return true; }, Blue, Black);
}

TEST_F(PainterTest, TranslucentColourBlendsAndLeavesBlendingOff)
{
    Painter::FillRectangle({0, 0, 40, 30}, {0, 0, 200});
    // Alpha 128 of 255 is about 0.502: red 200 * 0.502 = 100.4 and blue 200 * 0.498 = 99.6.
    Painter::FillRectangle({0, 0, 40, 30}, {200, 0, 0, 128});
    Read();
    const Colour blended = At(20, 15);
    EXPECT_NEAR(blended.Red, 100, 2);
    EXPECT_NEAR(blended.Blue, 100, 2);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    Painter::FillRectangle({0, 0, 40, 30}, Red);
    Read();
    EXPECT_EQ(At(20, 15), Red) << "an opaque colour replaces";
}

TEST(PainterGeometryTest, InsetAndCentred)
{
    const Rectangle inset = Painter::Inset({10, 20, 50, 60}, 5);
    EXPECT_EQ((std::vector<float>{inset.Left, inset.Top, inset.Right, inset.Bottom}),
              (std::vector<float>{15, 25, 45, 55}));
    const Rectangle centred = Painter::Centred({30, 40}, 10, 4);
    EXPECT_EQ((std::vector<float>{centred.Left, centred.Top, centred.Right, centred.Bottom}),
              (std::vector<float>{25, 38, 35, 42}));
}

TEST(ColourTest, MixGoesFromOneColourToTheOtherRounded)
{
    constexpr Colour from{0, 100, 255, 255};
    constexpr Colour to{255, 0, 0, 55};
    EXPECT_EQ(Mix(from, to, 0), from);
    EXPECT_EQ(Mix(from, to, 1), to);
    // Red rises and blue falls to 127.5, and both round to 128; alpha is (255 + 55) / 2 = 155.
    EXPECT_EQ(Mix(from, to, 0.5f), (Colour{128, 50, 128, 155}));
    EXPECT_EQ(Mix(from, to, -1), from) << "clamped";
    EXPECT_EQ(Mix(from, to, 2), to) << "clamped";
}

}  // namespace
}  // namespace mox::GUI::Testing
