/*
 * Turns the areas an application reports as stale into pixel rectangles, then clears and redraws
 * either those or the whole framebuffer. Draw takes the damage, converts each area with Covering
 * and adds up the pixels, and that sum picks the path. On the partial path, InUnits turns each
 * rectangle back into units for the application's pass. Drawn holds the last result, which
 * DrewWhole reads, so a reference that Draw returned changes with the next call.
 */
#include <gui/PartialFrame.h>

#include <gui/Application.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace mox::GUI {

namespace {

// Turns the scissor test off however the frame ends.
struct ScissorScope {
    ScissorScope() { glEnable(GL_SCISSOR_TEST); }
    ~ScissorScope() { glDisable(GL_SCISSOR_TEST); }
    ScissorScope(const ScissorScope&) = delete;
    ScissorScope& operator=(const ScissorScope&) = delete;
};

int Clamped(float value, int most)
{
    // Clamped while still a float, as converting a float beyond int's range is undefined.
    return static_cast<int>(std::clamp(value, 0.0F, static_cast<float>(most)));
}

}  // namespace

PartialFrame::PartialFrame(mox::GUI::Application& app) : App(app)
{
    App.TrackDamage();
}

const std::vector<PartialFrame::Pixels>& PartialFrame::Draw(const Target& target)
{
    App.TakeDamage(Areas);
    Drawn.clear();
    // Written as !(x > 0) so that a NaN size is refused too.
    if (target.PixelsWide <= 0 || target.PixelsHigh <= 0 || !(target.UnitsWide > 0) || !(target.UnitsHigh > 0)) {
        return Drawn;
    }
    long stale = 0;
    for (const Rectangle& area : Areas) {
        const Pixels pixels = Covering(area, target);
        if (pixels.Width > 0 && pixels.Height > 0) {
            Drawn.push_back(pixels);
            stale += static_cast<long>(pixels.Width) * pixels.Height;
        }
    }
    glClearColor(target.Background[0], target.Background[1], target.Background[2], 1);
    // Overlapping areas count twice in stale. At 800 by 600, 240000 stale pixels make the frame
    // whole.
    if (2 * stale >= static_cast<long>(target.PixelsWide) * target.PixelsHigh) {
        DrawWhole(target);
        return Drawn;
    }
    const ScissorScope scissor;
    for (const Pixels& pixels : Drawn) {
        glScissor(pixels.Left, pixels.Bottom, pixels.Width, pixels.Height);
        glClear(GL_COLOR_BUFFER_BIT);
        // The pass gets the rounded pixels, not the area, since the clear also wiped the rim that
        // rounding added.
        App.DrawWithin(InUnits(pixels, target));
    }
    return Drawn;
}

bool PartialFrame::DrewWhole(const Target& target) const
{
    return Drawn.size() == 1 && Drawn[0].Width == target.PixelsWide && Drawn[0].Height == target.PixelsHigh;
}

void PartialFrame::DrawWhole(const Target& target)
{
    Drawn.assign(1, {0, 0, target.PixelsWide, target.PixelsHigh});
    glClear(GL_COLOR_BUFFER_BIT);
    App.DrawGUIAndActualise();
}

void PartialFrame::Forget()
{
    App.TakeDamage(Areas);
    Areas.clear();
}

PartialFrame::Pixels PartialFrame::Covering(const Rectangle& area, const Target& target)
{
    const float across = static_cast<float>(target.PixelsWide) / target.UnitsWide;
    const float down = static_cast<float>(target.PixelsHigh) / target.UnitsHigh;
    const int left = Clamped(std::floor(area.Left * across), target.PixelsWide);
    const int right = Clamped(std::ceil(area.Right * across), target.PixelsWide);
    const int top = Clamped(std::floor(area.Top * down), target.PixelsHigh);
    const int bottom = Clamped(std::ceil(area.Bottom * down), target.PixelsHigh);
    // Rows flip to count from the bottom: of 600, top 10 and bottom 30 give Bottom 570, Height 20.
    return {left, target.PixelsHigh - bottom, right - left, bottom - top};
}

Rectangle PartialFrame::InUnits(const Pixels& pixels, const Target& target)
{
    const float across = target.UnitsWide / static_cast<float>(target.PixelsWide);
    const float down = target.UnitsHigh / static_cast<float>(target.PixelsHigh);
    const int top = target.PixelsHigh - (pixels.Bottom + pixels.Height);
    const int bottom = target.PixelsHigh - pixels.Bottom;
    return {static_cast<float>(pixels.Left) * across, static_cast<float>(top) * down,
            static_cast<float>(pixels.Left + pixels.Width) * across, static_cast<float>(bottom) * down};
}

}  // namespace mox::GUI
