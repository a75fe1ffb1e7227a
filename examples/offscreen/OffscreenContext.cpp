/*
 * Sets up OpenGL drawing without a window and hands back the pixels. All contexts share one EGL
 * display, while each owns its pbuffer and its OpenGL context. The constructor makes the new
 * context current on the calling thread, and both drawing and ReadRows depend on it still being
 * current there.
 */
#include <offscreen/OffscreenContext.h>

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace offscreen {

namespace {

// The name of the failed step goes into the message, as in "offscreen OpenGL context:
// eglInitialize failed".
void Require(bool condition, const char* what)
{
    if (!condition) {
        throw std::runtime_error(std::string("offscreen OpenGL context: ") + what + " failed");
    }
}

EGLDisplay OpenSurfacelessDisplay()
{
    // An extension function has to be looked up at run time, since the EGL library need not export
    // it.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    Require(getPlatformDisplay != nullptr, "eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    Require(display != EGL_NO_DISPLAY, "eglGetPlatformDisplayEXT");
    Require(eglInitialize(display, nullptr, nullptr) == EGL_TRUE, "eglInitialize");
    return display;
}

// One display for the whole process, left initialised until it exits:
// terminating it would unload the driver each time a context goes.
EGLDisplay SurfacelessDisplay()
{
    // Initialised once, even with several threads; if opening throws, the next call tries again.
    static const EGLDisplay display = OpenSurfacelessDisplay();
    return display;
}

}  // namespace

Context::Context(int width, int height) : Display(SurfacelessDisplay()), SurfaceWidth(width), SurfaceHeight(height)
{
    // The bound API is per thread and defaults to OpenGL ES, so this must come before
    // eglCreateContext.
    Require(eglBindAPI(EGL_OPENGL_API) == EGL_TRUE, "eglBindAPI");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig also succeeds when nothing matches, hence the check of the count.
    Require(eglChooseConfig(Display, configAttributes, &config, 1, &configs) == EGL_TRUE && configs == 1,
            "eglChooseConfig");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    Surface = eglCreatePbufferSurface(Display, config, surfaceAttributes);
    Require(Surface != EGL_NO_SURFACE, "eglCreatePbufferSurface");
    Handle = eglCreateContext(Display, config, EGL_NO_CONTEXT, nullptr);
    // The destructor does not run when a constructor throws, so whatever was made is destroyed
    // here before the throw.
    if (Handle == EGL_NO_CONTEXT || eglMakeCurrent(Display, Surface, Surface, Handle) != EGL_TRUE) {
        if (Handle != EGL_NO_CONTEXT) {
            eglDestroyContext(Display, Handle);
        }
        eglDestroySurface(Display, Surface);
        Require(false, "eglCreateContext or eglMakeCurrent");
    }

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is height and top is 0, which turns y downwards: at 320 by 200, (0, 0) is the top
    // left corner and (320, 200) the bottom right.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

Context::~Context()
{
    // EGL puts off destroying a context while it is current, so it is released first.
    eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(Display, Handle);
    eglDestroySurface(Display, Surface);
}

std::vector<unsigned char> Context::ReadRows() const
{
    // Widened before multiplying, so that the byte counts are not computed in int.
    const auto rowBytes = static_cast<std::ptrdiff_t>(SurfaceWidth) * 4;
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(rowBytes * SurfaceHeight));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SurfaceWidth, SurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    for (std::ptrdiff_t row = 0; row < SurfaceHeight; ++row) {
        // OpenGL returns the bottom row first. With 200 rows of 1280 bytes, row 0 is copied from
        // row 199, at byte 254720.
        const auto from = bottomUp.begin() + rowBytes * (SurfaceHeight - 1 - row);
        std::copy(from, from + rowBytes, topDown.begin() + rowBytes * row);
    }
    return topDown;
}

}  // namespace offscreen
