/*
 * Draws flat shapes with immediate-mode OpenGL, so a context must be current. Shapes that have an
 * area come down to rectangles, a fan or a convex polygon, drawn while a ColourScope holds the
 * colour and blending; FillAround and DrawLine reach it through FillRectangle and FillPolygon.
 * ColumnClip stands apart: it limits whatever is drawn during its lifetime.
 */
#include <gui/Painter.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace mox::GUI::Painter {

namespace {

constexpr int EllipseSegments = 32;

// The unit circle's points, computed once: an ellipse costs no sine.
const std::array<Point, EllipseSegments + 1>& UnitCircle()
{
    static const std::array<Point, EllipseSegments + 1> points = [] {
        std::array<Point, EllipseSegments + 1> circle{};
        const double turn = 2 * std::acos(-1.0);
        // The last point repeats the angle of the first, a full turn on, which closes the fan: 33
        // points for 32 triangles.
        for (int index = 0; index <= EllipseSegments; ++index) {
            const double angle = turn * index / EllipseSegments;
            circle[static_cast<std::size_t>(index)] = {static_cast<float>(std::cos(angle)),
                                                       static_cast<float>(std::sin(angle))};
        }
        return circle;
    }();
    return points;
}

bool IsEmpty(const Rectangle& area)
{
    // Written as a negated test so that an edge that is not a number makes the rectangle empty.
    return !(area.Left < area.Right && area.Top < area.Bottom);
}

// Sets the colour, and blending for the time of one shape when it is
// translucent.
class ColourScope {
public:
    explicit ColourScope(Colour colour) : Blends(colour.Alpha != 255)
    {
        if (Blends) {
            // Saves the blend switch and function, which the destructor restores. The current
            // colour is not in this group, so it stays changed.
            glPushAttrib(GL_COLOR_BUFFER_BIT);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glColor4ub(colour.Red, colour.Green, colour.Blue, colour.Alpha);
    }
    ~ColourScope()
    {
        if (Blends) {
            glPopAttrib();
        }
    }
    ColourScope(const ColourScope&) = delete;
    ColourScope& operator=(const ColourScope&) = delete;

private:
    bool Blends;
};

}  // namespace

void FillRectangle(const Rectangle& area, Colour colour)
{
    if (IsEmpty(area)) {
        return;
    }
    const ColourScope scope(colour);
    glRectf(area.Left, area.Top, area.Right, area.Bottom);
}

void DrawFrame(const Rectangle& area, float width, Colour colour)
{
    if (IsEmpty(area) || !(width > 0)) {
        return;
    }
    // Limits the bands to half the rectangle so that opposite ones never overlap: 10 high with
    // width 8 gives bands of 5, which meet in the middle.
    const float across = std::min(width, (area.Bottom - area.Top) / 2);
    const float down = std::min(width, (area.Right - area.Left) / 2);
    const ColourScope scope(colour);
    glRectf(area.Left, area.Top, area.Right, area.Top + across);
    glRectf(area.Left, area.Bottom - across, area.Right, area.Bottom);
    // The sides run only between the top and bottom bands; a translucent colour would otherwise
    // blend twice in the corners.
    glRectf(area.Left, area.Top + across, area.Left + down, area.Bottom - across);
    glRectf(area.Right - down, area.Top + across, area.Right, area.Bottom - across);
}

void FillAround(const Rectangle& outer, const Rectangle& inner, Colour colour)
{
    // Top and bottom strips take the full width and the side strips fit between them, so no pixel
    // area is covered twice. A strip of no size is dropped by FillRectangle.
    FillRectangle(Rectangle(outer.Left, outer.Top, outer.Right, inner.Top), colour);
    FillRectangle(Rectangle(outer.Left, inner.Bottom, outer.Right, outer.Bottom), colour);
    FillRectangle(Rectangle(outer.Left, inner.Top, inner.Left, inner.Bottom), colour);
    FillRectangle(Rectangle(inner.Right, inner.Top, outer.Right, inner.Bottom), colour);
}

void FillEllipse(const Rectangle& bounds, Colour colour)
{
    if (IsEmpty(bounds)) {
        return;
    }
    const float x = (bounds.Left + bounds.Right) / 2;
    const float y = (bounds.Top + bounds.Bottom) / 2;
    const float radiusX = (bounds.Right - bounds.Left) / 2;
    const float radiusY = (bounds.Bottom - bounds.Top) / 2;
    // Must come before glBegin, as OpenGL refuses attribute and blending changes until glEnd.
    const ColourScope scope(colour);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(x, y);
    for (const Point& point : UnitCircle()) {
        glVertex2f(x + radiusX * point.X, y + radiusY * point.Y);
    }
    glEnd();
}

void DrawLine(Point from, Point to, float width, Colour colour)
{
    const float dx = to.X - from.X;
    const float dy = to.Y - from.Y;
    const float length = std::hypot(dx, dy);
    // Also keeps the division by length below from dividing by zero.
    if (!(length > 0) || !(width > 0)) {
        return;
    }
    // Half the width, across the segment.
    const float nx = -dy / length * width / 2;
    const float ny = dx / length * width / 2;
    // The corners go round the stroke in order, as FillPolygon needs. From (0, 0) to (10, 0) with
    // width 2, the offset is (0, 1) and the stroke spans y from -1 to 1.
    FillPolygon(
        {{from.X + nx, from.Y + ny}, {to.X + nx, to.Y + ny}, {to.X - nx, to.Y - ny}, {from.X - nx, from.Y - ny}},
        colour);
}

void FillPolygon(std::initializer_list<Point> corners, Colour colour)
{
    if (corners.size() < 3) {
        return;
    }
    const ColourScope scope(colour);
    glBegin(GL_POLYGON);
    for (const Point& corner : corners) {
        glVertex2f(corner.X, corner.Y);
    }
    glEnd();
}

// Moving in by more than half a side crosses the edges, which the fills treat as empty: 0 to 10
// moved in by 6 gives 6 to 4.
Rectangle Inset(const Rectangle& area, float by)
{
    return {area.Left + by, area.Top + by, area.Right - by, area.Bottom - by};
}

Rectangle Centred(Point centre, float width, float height)
{
    return {centre.X - width / 2, centre.Y - height / 2, centre.X + width / 2, centre.Y + height / 2};
}

ColumnClip::ColumnClip(float left, float right)
{
    // A plane keeps points where its equation is at least 0: x - left here, and right - x for the
    // next.
    const GLdouble fromLeft[4] = {1, 0, 0, -static_cast<GLdouble>(left)};
    const GLdouble toRight[4] = {-1, 0, 0, static_cast<GLdouble>(right)};
    // OpenGL transforms the plane by the modelview matrix current at this call, so the matrix must
    // already be the one that left and right are measured in.
    glClipPlane(GL_CLIP_PLANE4, fromLeft);
    glClipPlane(GL_CLIP_PLANE5, toRight);
    glEnable(GL_CLIP_PLANE4);
    glEnable(GL_CLIP_PLANE5);
}

ColumnClip::~ColumnClip()
{
    // Switches the planes off without restoring an earlier state, so one of these scopes must end
    // before another starts.
    glDisable(GL_CLIP_PLANE4);
    glDisable(GL_CLIP_PLANE5);
}

}  // namespace mox::GUI::Painter
