#include <GL/gl.h>

namespace mox::GUI::Implementation {

// Inline: a drawing pass makes these calls twelve times for every object.
inline void ClipEquation::Clip() const
{
    glEnable(ClipPlaneId);
    glClipPlane(ClipPlaneId, Equation);
}

inline void ClipEquation::UnClip() const
{
    glDisable(ClipPlaneId);
}

}  // namespace mox::GUI::Implementation
