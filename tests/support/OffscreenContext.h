#ifndef MOX_GUI_TESTS_OFFSCREENCONTEXT_H
#define MOX_GUI_TESTS_OFFSCREENCONTEXT_H

#include <offscreen/OffscreenContext.h>

#include <array>
#include <vector>

namespace mox::GUI {
class Application;
}  // namespace mox::GUI

namespace mox::GUI::Testing {

// The offscreen example's context, with what the drawing tests look at.
class OffscreenContext : public offscreen::Context {
public:
    using Context::Context;

    // Paints the whole viewport white, through whatever clip planes are on.
    void FillViewport() const;
    // Whether the pixel in column x and row y (rows counted from the top) is lit.
    bool IsLit(int x, int y) const;
    // Clears the framebuffer, runs one pass of app at the content scale,
    // with the host's projection scaled to match, and reads the pixels.
    std::vector<unsigned char> DrawAtScale(Application& app, float scale) const;
};

// Whether a clip plane is on, and its equation as OpenGL holds it.
struct ClipPlaneState {
    bool Enabled;
    std::array<double, 4> Equation;
};
ClipPlaneState ReadClipPlane(unsigned int index);

}  // namespace mox::GUI::Testing

#endif
