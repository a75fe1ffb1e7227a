/*
 * Draws into and reads back from the current OpenGL context, whose state the helpers depend on.
 */
#include "OffscreenContext.h"

#include <gui/Application.h>

#include <GL/gl.h>

namespace mox::GUI::Testing {

void OffscreenContext::FillViewport() const
{
    glColor3f(1, 1, 1);
    glRecti(0, 0, Width(), Height());
}

bool OffscreenContext::IsLit(int x, int y) const
{
    unsigned char pixel[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom: at height 100, row 0 from the top is read at 99.
    glReadPixels(x, Height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Red alone decides, so pure green or blue counts as unlit.
    return pixel[0] > 127;
}

std::vector<unsigned char> OffscreenContext::DrawAtScale(Application& app, float scale) const
{
    app.SetContentScale(scale);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    // The pop below undoes the scaling, but the app keeps the content scale.
    glPushMatrix();
    glScalef(scale, scale, 1);
    app.Wait();
    glPopMatrix();
    return ReadRows();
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
