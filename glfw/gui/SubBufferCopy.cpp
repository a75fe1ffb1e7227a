/*
 * Looks up the GLX copy once, at construction, and keeps it in Copy; Show then calls it for each
 * rectangle, and does nothing if the lookup stopped early.
 */
#include <gui/SubBufferCopy.h>

#include <GL/glx.h>

#include <cstring>

namespace mox::GUI::Implementation {

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

// Whether the space-separated list of names holds name.
bool Lists(const char* names, const char* name)
{
    const std::size_t length = std::strlen(name);
    // A match inside a longer name doesn't count: searching "GLX_a_b GLX_a" for "GLX_a" first
    // meets '_' after the match, moves on one character and accepts the second.
    for (const char* at = std::strstr(names, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool starts = at == names || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

}  // namespace

SubBufferCopy::SubBufferCopy()
{
    Display* display = glXGetCurrentDisplay();
    const GLXContext context = glXGetCurrentContext();
    int screen = 0;
    // glXQueryContext returns 0 on success, so any other value leaves Copy null.
    if (display == nullptr || context == nullptr || glXQueryContext(display, context, GLX_SCREEN, &screen) != 0) {
        return;
    }
    const char* extensions = glXQueryExtensionsString(display, screen);
    if (extensions == nullptr || !Lists(extensions, "GLX_MESA_copy_sub_buffer")) {
        return;
    }
    // GLX may return a non-null address for a function it doesn't support, hence the extension
    // test first.
    Copy = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA"));
}

void SubBufferCopy::Show(const std::vector<PartialFrame::Pixels>& pixels) const
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (Copy == nullptr || display == nullptr || pixels.empty()) {
        return;
    }
    const auto copy = reinterpret_cast<CopySubBuffer>(Copy);
    for (const PartialFrame::Pixels& shown : pixels) {
        copy(display, drawable, shown.Left, shown.Bottom, shown.Width, shown.Height);
    }
}

}  // namespace mox::GUI::Implementation
