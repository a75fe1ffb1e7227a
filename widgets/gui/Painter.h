#ifndef MOX_GUI_PAINTER_H
#define MOX_GUI_PAINTER_H

#include <gui/Colour.h>
#include <gui/Export.h>
#include <gui/Utilities.h>

#include <initializer_list>

// Flat shapes for a widget's Draw, in the coordinates of the objects'
// rectangles, clipped by the planes that the pass set for the widget. Each
// leaves no OpenGL state changed but the current colour; a translucent
// colour blends over what is drawn already. Empty shapes draw nothing.
namespace mox::GUI::Painter {

MOX_GUI_API void FillRectangle(const Rectangle& area, Colour colour);
// A frame width wide, inside the rectangle's edges; a frame as wide as half
// the rectangle fills it.
MOX_GUI_API void DrawFrame(const Rectangle& area, float width, Colour colour);
// What lies inside outer and outside inner, which lies within it: a frame
// of four widths of its own.
MOX_GUI_API void FillAround(const Rectangle& outer, const Rectangle& inner, Colour colour);
// The ellipse that the rectangle bounds, as a fan of 32 triangles.
MOX_GUI_API void FillEllipse(const Rectangle& bounds, Colour colour);
// A straight stroke width wide, centred on the segment, with square ends.
MOX_GUI_API void DrawLine(Point from, Point to, float width, Colour colour);
// A convex polygon, corners in order around it.
MOX_GUI_API void FillPolygon(std::initializer_list<Point> corners, Colour colour);

// The rectangle moved in by by on every side (out for a negative by).
MOX_GUI_API Rectangle Inset(const Rectangle& area, float by);
// A rectangle of the size, centred on the point.
MOX_GUI_API Rectangle Centred(Point centre, float width, float height);

// Keeps drawing between two columns, left <= x < right, for as long as it
// lives, with the two clip planes after the pass's four (OpenGL has at
// least six): for drawing one text in two colours, split at a column.
class MOX_GUI_API ColumnClip {
public:
    ColumnClip(float left, float right);
    ~ColumnClip();
    ColumnClip(const ColumnClip&) = delete;
    ColumnClip& operator=(const ColumnClip&) = delete;
};

}  // namespace mox::GUI::Painter

#endif
