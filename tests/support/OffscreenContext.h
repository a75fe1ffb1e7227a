#ifndef MOX_GUI_TESTS_OFFSCREENCONTEXT_H
#define MOX_GUI_TESTS_OFFSCREENCONTEXT_H

#include <offscreen/OffscreenContext.h>

#include <array>

namespace mox::GUI::Testing {

// The offscreen example's context, with what the drawing tests look at.
class OffscreenContext : public offscreen::Context {
public:
    using Context::Context;

    // Paints the whole viewport white, through whatever clip planes are on.
    void FillViewport() const;
    // Whether the pixel in column x and row y (rows counted from the top) is lit.
    bool IsLit(int x, int y) const;
};

// Whether a clip plane is on, and its equation as OpenGL holds it.
struct ClipPlaneState {
    bool Enabled;
    std::array<double, 4> Equation;
};
ClipPlaneState ReadClipPlane(unsigned int index);

}  // namespace mox::GUI::Testing

#endif
