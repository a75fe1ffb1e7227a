#ifndef MOX_GUI_TESTS_OFFSCREENCONTEXT_H
#define MOX_GUI_TESTS_OFFSCREENCONTEXT_H

#include <EGL/egl.h>

#include <array>
#include <vector>

namespace mox::GUI::Testing {

// A current OpenGL compatibility context on an offscreen surface, made with
// EGL on Mesa's surfaceless platform: no display is needed. The matrices map
// one unit to one pixel with y growing downwards, as the toolkit's
// rectangles do, and the framebuffer starts black.
class OffscreenContext {
public:
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Paints the whole viewport white, through whatever clip planes are on.
    void FillViewport() const;
    // Whether the pixel in column x and row y (rows counted from the top) is lit.
    bool IsLit(int x, int y) const;
    // The rows of the framebuffer, top row first, as RGBA bytes.
    std::vector<unsigned char> ReadRows() const;

    int Width() const { return SurfaceWidth; }
    int Height() const { return SurfaceHeight; }

private:
    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLSurface Surface = EGL_NO_SURFACE;
    EGLContext Context = EGL_NO_CONTEXT;
    int SurfaceWidth;
    int SurfaceHeight;
};

// Whether a clip plane is on, and its equation as OpenGL holds it.
struct ClipPlaneState {
    bool Enabled;
    std::array<double, 4> Equation;
};
ClipPlaneState ReadClipPlane(unsigned int index);

}  // namespace mox::GUI::Testing

#endif
