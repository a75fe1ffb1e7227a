#include <window/Widgets.h>

#include <GL/gl.h>

namespace window {

namespace {

Box BoxOf(const Rectangle& where)
{
    return {where.Left, where.Top, where.Right, where.Bottom};
}

void SetColour(Colour colour)
{
    glColor3ub(colour.Red, colour.Green, colour.Blue);
}

void Paint(Box where, Colour colour)
{
    SetColour(colour);
    glRectf(where.Left, where.Top, where.Right, where.Bottom);
}

Box Inset(Box where, float by)
{
    return {where.Left + by, where.Top + by, where.Right - by, where.Bottom - by};
}

}  // namespace

Rectangle RectangleOf(Box where)
{
    return {where.Left, where.Top, where.Right, where.Bottom};
}

Track::Track(Box Where, unsigned Plane, GraphicObject& Parent) : Panel(RectangleOf(Where), Plane, Parent, TrackColour)
{
}

void Track::Draw()
{
    Panel::Draw();
    Paint(BarArea(Steps), BarColour);
}

ColourButton::ColourButton(Box Where, unsigned Plane, GraphicObject& Parent, Glyph Shape)
    : Button(RectangleOf(Where), Plane, Parent),
      Shape(Shape)
{
}

void ColourButton::Draw()
{
    const Box where = BoxOf(Area());
    if (Application.Focus() == this) {
        Paint(where, ButtonPalette.Focus);
        Paint(Inset(where, FocusFrame), Fill());
    } else {
        Paint(where, Fill());
    }
    DrawGlyph();
}

Colour ColourButton::Fill() const
{
    if (IsDown()) {
        return ButtonPalette.Down;
    }
    return IsHovered() ? ButtonPalette.Hovered : ButtonPalette.Normal;
}

// A glyph of 24 by 24 units in the middle of the button.
void ColourButton::DrawGlyph() const
{
    const Box where = BoxOf(Area());
    const float x = (where.Left + where.Right) / 2;
    const float y = (where.Top + where.Bottom) / 2;
    SetColour(ButtonPalette.Glyph);
    switch (Shape) {
    case Glyph::Square:
        Paint({x - 12, y - 12, x + 12, y + 12}, ButtonPalette.Glyph);
        Paint({x - 7, y - 7, x + 7, y + 7}, Fill());
        break;
    case Glyph::Triangle:
        glBegin(GL_TRIANGLES);
        glVertex2f(x - 9, y - 12);
        glVertex2f(x + 12, y);
        glVertex2f(x - 9, y + 12);
        glEnd();
        break;
    case Glyph::Cross:
        glBegin(GL_QUADS);
        glVertex2f(x - 12, y - 9);
        glVertex2f(x - 9, y - 12);
        glVertex2f(x + 12, y + 9);
        glVertex2f(x + 9, y + 12);
        glVertex2f(x + 9, y - 12);
        glVertex2f(x + 12, y - 9);
        glVertex2f(x - 9, y + 12);
        glVertex2f(x - 12, y + 9);
        glEnd();
        break;
    }
}

Dialog::Dialog(mox::GUI::Application& App)
    : Panel(App, RectangleOf(DialogArea), 0, DialogColour),
      Close(CloseArea, 0, *this, Glyph::Cross)
{
}

}  // namespace window
