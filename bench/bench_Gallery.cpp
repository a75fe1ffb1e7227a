// The gallery's page, drawn offscreen as the GLFW host draws it: a frame
// with nothing changed, which draws nothing, and a full redraw, against a
// flat loop that makes the same OpenGL calls with the same arguments,
// recorded from one pass through the linker's --wrap of each entry point.
#include "SilencedTrace.h"

#include <gallery/Gallery.h>

#include <offscreen/OffscreenContext.h>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <sstream>
#include <vector>

namespace {

// The calls of the pass being recorded, each with its arguments; the
// pointers of vertex arrays stay valid while the gallery is unchanged.
bool Recording = false;
std::size_t CallCount = 0;
std::vector<std::function<void()>> Recorded;

template <class Real, class... Args>
void Call(Real real, Args... args)
{
    ++CallCount;
    if (Recording) {
        Recorded.emplace_back([real, args...] { real(args...); });
    }
    real(args...);
}

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming): the linker's
// names
extern "C" {
void __real_glEnable(GLenum cap);
void __real_glDisable(GLenum cap);
void __real_glClipPlane(GLenum plane, const GLdouble* equation);
void __real_glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha);
void __real_glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2);
void __real_glBegin(GLenum mode);
void __real_glEnd();
void __real_glVertex2f(GLfloat x, GLfloat y);
void __real_glPushAttrib(GLbitfield mask);
void __real_glPopAttrib();
void __real_glBlendFunc(GLenum source, GLenum destination);
void __real_glBindTexture(GLenum target, GLuint texture);
void __real_glTexEnvi(GLenum target, GLenum name, GLint value);
void __real_glPushClientAttrib(GLbitfield mask);
void __real_glPopClientAttrib();
void __real_glEnableClientState(GLenum array);
void __real_glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void __real_glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);

void __wrap_glEnable(GLenum cap)
{
    Call(__real_glEnable, cap);
}
void __wrap_glDisable(GLenum cap)
{
    Call(__real_glDisable, cap);
}
// The equation is copied: the pass builds it in a temporary.
void __wrap_glClipPlane(GLenum plane, const GLdouble* equation)
{
    ++CallCount;
    if (Recording) {
        Recorded.emplace_back(
            [plane, copy = std::vector<GLdouble>(equation, equation + 4)] { __real_glClipPlane(plane, copy.data()); });
    }
    __real_glClipPlane(plane, equation);
}
void __wrap_glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha)
{
    Call(__real_glColor4ub, red, green, blue, alpha);
}
void __wrap_glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2)
{
    Call(__real_glRectf, x1, y1, x2, y2);
}
void __wrap_glBegin(GLenum mode)
{
    Call(__real_glBegin, mode);
}
void __wrap_glEnd()
{
    Call(__real_glEnd);
}
void __wrap_glVertex2f(GLfloat x, GLfloat y)
{
    Call(__real_glVertex2f, x, y);
}
void __wrap_glPushAttrib(GLbitfield mask)
{
    Call(__real_glPushAttrib, mask);
}
void __wrap_glPopAttrib()
{
    Call(__real_glPopAttrib);
}
void __wrap_glBlendFunc(GLenum source, GLenum destination)
{
    Call(__real_glBlendFunc, source, destination);
}
void __wrap_glBindTexture(GLenum target, GLuint texture)
{
    Call(__real_glBindTexture, target, texture);
}
void __wrap_glTexEnvi(GLenum target, GLenum name, GLint value)
{
    Call(__real_glTexEnvi, target, name, value);
}
void __wrap_glPushClientAttrib(GLbitfield mask)
{
    Call(__real_glPushClientAttrib, mask);
}
void __wrap_glPopClientAttrib()
{
    Call(__real_glPopClientAttrib);
}
void __wrap_glEnableClientState(GLenum array)
{
    Call(__real_glEnableClientState, array);
}
void __wrap_glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    Call(__real_glVertexPointer, size, type, stride, pointer);
}
void __wrap_glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    Call(__real_glTexCoordPointer, size, type, stride, pointer);
}
void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    Call(__real_glDrawArrays, mode, first, count);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

namespace mox::GUI::Bench {
namespace {

// The gallery laid out at its first size, drawn once so that every glyph is
// in the atlas, as a host's first frame leaves it.
struct GalleryScene {
    GalleryScene()
    {
        Page.Page().Apply({0, 0, gallery::Width, gallery::Height});
        App.ClearLayoutRequest();
        App.DrawGUI();
        glFinish();
    }

    // What the host does before it sleeps: a layout and a frame, each only
    // when asked for. Returns whether it drew.
    bool HostFrame()
    {
        if (App.NeedsLayout()) {
            Page.Page().Apply({0, 0, gallery::Width, gallery::Height});
            App.ClearLayoutRequest();
        }
        if (!App.NeedsRedraw()) {
            return false;
        }
        App.DrawGUI();
        return true;
    }

    SilencedTrace Silence;
    offscreen::Context Context{gallery::Width, gallery::Height};
    std::ostringstream Log;
    Application App;
    gallery::Gallery Page{App, Log};
};

void UnchangedGalleryFrame(benchmark::State& state)
{
    GalleryScene scene;
    std::size_t frames = 0;
    const std::size_t calls = CallCount;
    for (auto _ : state) {
        frames += scene.HostFrame() ? 1 : 0;
    }
    state.counters["frames_drawn"] = static_cast<double>(frames);
    state.counters["gl_calls"] = static_cast<double>(CallCount - calls);
}
BENCHMARK(UnchangedGalleryFrame);

void FullGalleryRedraw(benchmark::State& state)
{
    GalleryScene scene;
    const std::size_t calls = CallCount;
    for (auto _ : state) {
        scene.App.RequestRedraw();
        scene.HostFrame();
    }
    glFinish();
    state.counters["gl_calls_per_frame"] =
        static_cast<double>(CallCount - calls) / static_cast<double>(state.iterations());
}
BENCHMARK(FullGalleryRedraw)->Unit(benchmark::kMicrosecond);

void FlatLoopOfTheSameCalls(benchmark::State& state)
{
    GalleryScene scene;
    Recorded.clear();
    Recording = true;
    scene.App.DrawGUI();
    Recording = false;
    for (auto _ : state) {
        for (const std::function<void()>& call : Recorded) {
            call();
        }
    }
    glFinish();
    state.counters["gl_calls_per_frame"] = static_cast<double>(Recorded.size());
}
BENCHMARK(FlatLoopOfTheSameCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mox::GUI::Bench
