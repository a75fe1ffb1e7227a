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

template <class Planes>
void ClipAll(const Planes& planes)
{
#pragma GCC unroll 4
    for (GLenum index = 0; index < 4; ++index) {
        glEnable(GL_CLIP_PLANE0 + index);
        glClipPlane(GL_CLIP_PLANE0 + index, planes[index].Coefficients());
    }
}

inline void UnClipAll()
{
#pragma GCC unroll 4
    for (GLenum index = 0; index < 4; ++index) {
        glDisable(GL_CLIP_PLANE0 + index);
    }
}

inline void Translate(float dx, float dy)
{
    glTranslated(dx, dy, 0);
}

}  // namespace mox::GUI::Implementation
