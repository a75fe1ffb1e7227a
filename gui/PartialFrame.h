#ifndef MOX_GUI_PARTIALFRAME_H
#define MOX_GUI_PARTIALFRAME_H

#include <gui/Export.h>
#include <gui/Utilities.h>

#include <array>
#include <vector>

namespace mox::GUI {

class Application;

// Draws an application's frames where they changed alone, into a
// framebuffer that keeps its pixels from one frame to the next (a back
// buffer that is never swapped but copied out, as GLX_MESA_copy_sub_buffer
// does, or a framebuffer object): each stale area (Application::TakeDamage),
// rounded out to whole pixels, is cleared to the background under a scissor
// and drawn by a pass of the objects that meet it (Application::DrawWithin).
// Within those pixels, a frame is what a whole frame would be. When the
// stale pixels are half of the framebuffer or more, the frame is whole:
// cleared and drawn by the application's pass (DrawGUIAndActualise), which
// costs less than the same pixels under a scissor.
class MOX_GUI_API PartialFrame {
public:
    // A rectangle of pixels in OpenGL's window coordinates: from the bottom
    // left of the framebuffer.
    struct Pixels {
        int Left;
        int Bottom;
        int Width;
        int Height;
    };
    // The framebuffer's size in pixels, the window's in units (which the
    // projection maps over it, as a host sets it up for a pass), and the
    // colour, red, green and blue from 0 to 1, that the window is cleared to.
    struct Target {
        int PixelsWide;
        int PixelsHigh;
        float UnitsWide;
        float UnitsHigh;
        std::array<float, 3> Background;
    };

    // Starts the application's damage tracking: the first frame is whole.
    explicit PartialFrame(mox::GUI::Application& app);
    PartialFrame(const PartialFrame&) = delete;
    PartialFrame& operator=(const PartialFrame&) = delete;

    // Draws what went stale since the last frame and returns the pixels it
    // drew, for the host to show: the whole framebuffer, alone, for a whole
    // frame. Leaves the scissor test off. The projection and the modelview
    // are those of a pass.
    const std::vector<Pixels>& Draw(const Target& target);
    // Whether the pixels that Draw returned are the whole framebuffer.
    bool DrewWhole(const Target& target) const;
    // Forgets what went stale, for a whole frame drawn now.
    void Forget();

private:
    // The pixels that cover area, within the framebuffer.
    static Pixels Covering(const Rectangle& area, const Target& target);
    // The units that pixels cover.
    static Rectangle InUnits(const Pixels& pixels, const Target& target);
    void DrawWhole(const Target& target);

    mox::GUI::Application& App;
    std::vector<Rectangle> Areas;
    std::vector<Pixels> Drawn;
};

}  // namespace mox::GUI

#endif
