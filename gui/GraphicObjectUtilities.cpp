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

}  // namespace mox::GUI::Implementation
