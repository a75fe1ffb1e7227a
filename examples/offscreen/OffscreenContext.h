#ifndef MOX_GUI_EXAMPLES_OFFSCREENCONTEXT_H
#define MOX_GUI_EXAMPLES_OFFSCREENCONTEXT_H

#include <EGL/egl.h>

#include <vector>

namespace offscreen {

// A current OpenGL compatibility context on an offscreen pbuffer, made with
// EGL on Mesa's surfaceless platform: no display or window system is needed.
// The matrices map one unit to one pixel with y growing downwards, and the
// framebuffer starts cleared to black.
class Context {
public:
    Context(int width, int height);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The framebuffer as RGBA bytes, top row first.
    std::vector<unsigned char> ReadRows() const;

    int Width() const { return SurfaceWidth; }
    int Height() const { return SurfaceHeight; }

private:
    EGLDisplay Display;
    EGLSurface Surface = EGL_NO_SURFACE;
    EGLContext Handle = EGL_NO_CONTEXT;
    int SurfaceWidth;
    int SurfaceHeight;
};

}  // namespace offscreen

#endif
