#include "OffscreenContext.h"

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <stdexcept>
#include <string>

namespace mox::GUI::Testing {

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        throw std::runtime_error(std::string("offscreen OpenGL context: ") + what + " failed");
    }
}

EGLDisplay OpenSurfacelessDisplay()
{
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    Require(getPlatformDisplay != nullptr, "eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    Require(display != EGL_NO_DISPLAY, "eglGetPlatformDisplayEXT");
    Require(eglInitialize(display, nullptr, nullptr) == EGL_TRUE, "eglInitialize");
    return display;
}

// One display for the whole process, never terminated: terminating it
// unloads the driver, which hides what the driver still holds from leak checks.
EGLDisplay SurfacelessDisplay()
{
    static const EGLDisplay display = OpenSurfacelessDisplay();
    return display;
}

}  // namespace

OffscreenContext::OffscreenContext(int width, int height) : SurfaceWidth(width), SurfaceHeight(height)
{
    Display = SurfacelessDisplay();
    Require(eglBindAPI(EGL_OPENGL_API) == EGL_TRUE, "eglBindAPI");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,    8,               EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    Require(eglChooseConfig(Display, configAttributes, &config, 1, &configs) == EGL_TRUE && configs == 1,
            "eglChooseConfig");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    Surface = eglCreatePbufferSurface(Display, config, surfaceAttributes);
    Require(Surface != EGL_NO_SURFACE, "eglCreatePbufferSurface");
    Context = eglCreateContext(Display, config, EGL_NO_CONTEXT, nullptr);
    Require(Context != EGL_NO_CONTEXT, "eglCreateContext");
    Require(eglMakeCurrent(Display, Surface, Surface, Context) == EGL_TRUE, "eglMakeCurrent");

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

OffscreenContext::~OffscreenContext()
{
    eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(Display, Context);
    eglDestroySurface(Display, Surface);
}

void OffscreenContext::FillViewport() const
{
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(SurfaceWidth, 0);
    glVertex2i(SurfaceWidth, SurfaceHeight);
    glVertex2i(0, SurfaceHeight);
    glEnd();
}

std::vector<unsigned char> OffscreenContext::ReadRows() const
{
    const auto rowBytes = static_cast<std::size_t>(SurfaceWidth) * 4;
    std::vector<unsigned char> bottomUp(rowBytes * static_cast<std::size_t>(SurfaceHeight));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SurfaceWidth, SurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    for (int row = 0; row < SurfaceHeight; ++row) {
        const auto from = bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes) * (SurfaceHeight - 1 - row);
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                  topDown.begin() + static_cast<std::ptrdiff_t>(rowBytes) * row);
    }
    return topDown;
}

bool OffscreenContext::IsLit(int x, int y) const
{
    unsigned char pixel[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, SurfaceHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0] > 127;
}

ClipPlaneState ReadClipPlane(unsigned int index)
{
    ClipPlaneState state{};
    const GLenum plane = GL_CLIP_PLANE0 + index;
    state.Enabled = glIsEnabled(plane) == GL_TRUE;
    glGetClipPlane(plane, state.Equation.data());
    return state;
}

}  // namespace mox::GUI::Testing
