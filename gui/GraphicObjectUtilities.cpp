/*
 * Turns a rectangle into the four OpenGL clip planes that bound it, either returned by value or
 * written into storage the caller provides.
 */
#include <gui/GraphicObjectUtilities.h>

#include <GL/gl.h>

namespace mox::GUI::Implementation {

ClipEquation::ClipEquation(double a, double b, double c, double d, unsigned int PlaneUsed)
    : Equation{a, b, c, d},
      ClipPlaneId(PlaneUsed + GL_CLIP_PLANE0)
{
}

void ClipEquation::SetEquation(double a, double b, double c, double d)
{
    Equation[0] = a;
    Equation[1] = b;
    Equation[2] = c;
    Equation[3] = d;
}

std::array<ClipEquation, 4> ClipPlanesOf(const Rectangle<float>& area)
{
    std::array<ClipEquation, 4> planes;
    BuildClipPlanes(area, planes.data());
    return planes;
}

// planes must have room for four elements; each index has to match its plane number, because
// ClipAll goes by position alone.
void BuildClipPlanes(const Rectangle<float>& area, ClipEquation* planes)
{
    // With Left 10, x = 12 gives 12 - 10 = 2 and stays, while x = 9 gives -1 and is cut.
    planes[0] = ClipEquation(1, 0, 0, -static_cast<double>(area.Left), 0);
    planes[1] = ClipEquation(-1, 0, 0, static_cast<double>(area.Right), 1);
    planes[2] = ClipEquation(0, 1, 0, -static_cast<double>(area.Top), 2);
    planes[3] = ClipEquation(0, -1, 0, static_cast<double>(area.Bottom), 3);
}

}  // namespace mox::GUI::Implementation
