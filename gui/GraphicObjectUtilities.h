#ifndef MOX_GUI_GRAPHICOBJECTUTILITIES_H
#define MOX_GUI_GRAPHICOBJECTUTILITIES_H

#include <gui/Export.h>
#include <gui/Utilities.h>

#include <array>

namespace mox::GUI::Implementation {

// One OpenGL user clip plane. A point (x, y, z, w) stays visible where
// a*x + b*y + c*z + d*w >= 0; OpenGL takes the plane in the coordinates of
// the modelview matrix current when Clip runs.
class MOX_GUI_API ClipEquation {
public:
    // Leaves both fields unset; assign a built plane before use.
    ClipEquation() = default;
    // PlaneUsed is the plane index, added to GL_CLIP_PLANE0 without a bound check.
    ClipEquation(double a, double b, double c, double d, unsigned int PlaneUsed);
    ~ClipEquation() = default;

    // Enables the plane, then sets its equation.
    void Clip() const;
    // Disables the plane.
    void UnClip() const;
    // Replaces the four coefficients and keeps the plane.
    void SetEquation(double a, double b, double c, double d);
    // What glClipPlane takes.
    const double* Coefficients() const { return Equation; }

private:
    double Equation[4];
    unsigned int ClipPlaneId;
};

// The planes 0 to 3 that keep Left <= x <= Right and Top <= y <= Bottom (y
// grows from Top to Bottom), each float widened exactly to double.
MOX_GUI_API std::array<ClipEquation, 4> ClipPlanesOf(const Rectangle<float>& area);
// The same planes, built into planes[0] to planes[3].
MOX_GUI_API void BuildClipPlanes(const Rectangle<float>& area, ClipEquation* planes);
// Enables planes 0 to 3 and sets plane index to planes[index], without
// reading the planes' numbers: what a pass does for every object.
template <class Planes>
void ClipAll(const Planes& planes);
// Disables planes 0 to 3, whichever object enabled them.
void UnClipAll();
// Moves the origin of the modelview matrix by (dx, dy): what a pass does
// around the children of an object with a content offset.
void Translate(float dx, float dy);

}  // namespace mox::GUI::Implementation

#include <gui/GraphicObjectUtilities.inl>

#endif
