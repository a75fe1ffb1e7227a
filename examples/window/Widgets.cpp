/*
 * Draws the example window's captions, bar, buttons and dialog in immediate-mode OpenGL, in units
 * with y growing downwards, so a GL context must be current when they draw. Captions tell a layout
 * what size they want through Hint. The bar and the buttons keep only their state and work out
 * their shapes from Area() at each Draw, so a new area needs no other update. Design's boxes and
 * the toolkit's rectangles are converted into each other at the edges.
 */
#include <window/Widgets.h>

#include <gui/TextLayout.h>

#include <GL/gl.h>

#include <cmath>
#include <limits>
#include <utility>

namespace window {

namespace {

void SetColour(Colour colour)
{
    glColor3ub(colour.Red, colour.Green, colour.Blue);
}

void Paint(Box where, Colour colour)
{
    SetColour(colour);
    glRectf(where.Left, where.Top, where.Right, where.Bottom);
}

// The amount comes off both sides: a box 10 wide inset by 3 keeps 4. It must stay under half the
// box's size, as nothing clamps it.
Box Inset(Box where, float by)
{
    return {where.Left + by, where.Top + by, where.Right - by, where.Bottom - by};
}

}  // namespace

Rectangle RectangleOf(Box where)
{
    return {where.Left, where.Top, where.Right, where.Bottom};
}

Box BoxOf(const Rectangle& where)
{
    return {where.Left, where.Top, where.Right, where.Bottom};
}

mox::GUI::Font CaptionFont()
{
    return mox::GUI::Font::Find("DejaVu Sans", TextPixels);
}

// Placed by its layout.
Caption::Caption(GraphicObject& Parent, std::string Text, Colour Ink, float Width, float Height)
    : Label(Rectangle(0, 0, 0, 0), 0, Parent, std::move(Text), CaptionFont()),
      Fixed{{0, Height}, {Width, Height}, {std::numeric_limits<float>::infinity(), Height}}
{
    SetColour({Ink.Red, Ink.Green, Ink.Blue});
}

Caption::Caption(Box Where, GraphicObject& Parent, std::string Text, Colour Ink)
    : Caption(Parent, std::move(Text), Ink, Where.Right - Where.Left, Where.Bottom - Where.Top)
{
    // The constructor delegated to leaves an empty area; this gives a caption that no layout
    // places, such as the dialog's title, its box.
    SetArea(RectangleOf(Where));
}

mox::GUI::SizeHint Caption::Hint() const
{
    return Fixed;
}

// Placed by its layout.
WrappedCaption::WrappedCaption(GraphicObject& Parent, std::string Text, Colour Ink)
    : Label(Rectangle(0, 0, 0, 0), 0, Parent, std::move(Text), CaptionFont())
{
    SetColour({Ink.Red, Ink.Green, Ink.Blue});
    SetOverflow(Overflow::Wrap);
}

mox::GUI::SizeHint WrappedCaption::Hint() const
{
    const float line = TextFont().LineHeight();
    const float unbounded = std::numeric_limits<float>::infinity();
    return {{0, line}, {0, line}, {unbounded, unbounded}};
}

// Rounded up, as a layout rounds the height it gives.
float InfoCaptionHeight(float width)
{
    // Measured in the font that WrappedCaption draws with; another font would break the lines
    // elsewhere and give a wrong height.
    return std::ceil(mox::GUI::TextLayout(CaptionFont(), InfoCaption, InfoCaptionWidth(width)).Height());
}

// Placed by its layout.
Track::Track(unsigned Plane, GraphicObject& Parent) : Panel(Rectangle(0, 0, 0, 0), Plane, Parent, TrackColour)
{
}

void Track::Advance()
{
    ++Steps;
    // The count alone moves nothing on the screen: Draw turns it into the bar's place, and the
    // host's loop waits without a frame unless one is asked for.
    RequestRedraw();
}

void Track::Restart()
{
    Steps = 0;
    RequestRedraw();
}

void Track::Draw()
{
    // The panel first, or its fill would cover the bar.
    Panel::Draw();
    Paint(BarArea(BoxOf(Area()), Steps), BarColour);
}

ColourButton::ColourButton(Box Where, unsigned Plane, GraphicObject& Parent, Glyph Shape, GlyphPlace Place)
    : Button(RectangleOf(Where), Plane, Parent),
      Shape(Shape),
      Place(Place)
{
}

void ColourButton::Draw()
{
    const Box where = BoxOf(Area());
    if (App().Focus() == this) {
        // The frame is what the smaller fill leaves uncovered: with a frame of 2, a button of 100
        // by 40 gets a fill of 96 by 36.
        Paint(where, ButtonPalette.Focus);
        Paint(Inset(where, FocusFrame), Fill());
    } else {
        Paint(where, Fill());
    }
    DrawGlyph();
}

void ColourButton::HandleFocus(bool gained)
{
    Button::HandleFocus(gained);
    // An empty std::function throws when called, so a button without a listener skips it; losing
    // the focus is not told.
    if (gained && OnFocus) {
        OnFocus();
    }
}

Colour ColourButton::Fill() const
{
    // Held down wins over hovered, as a button can be both at once.
    if (IsDown()) {
        return ButtonPalette.Down;
    }
    return IsHovered() ? ButtonPalette.Hovered : ButtonPalette.Normal;
}

// A glyph of 24 by 24 units.
void ColourButton::DrawGlyph() const
{
    const Box where = BoxOf(Area());
    const float x = GlyphCentreX(where, Place);
    const float y = (where.Top + where.Bottom) / 2;
    SetColour(ButtonPalette.Glyph);
    switch (Shape) {
    case Glyph::Square:
        Paint({x - 12, y - 12, x + 12, y + 12}, ButtonPalette.Glyph);
        // The fill painted again over the middle, 14 of the 24 units, leaves an outline 5 thick.
        // It must be the button's present fill, or the hole would show.
        Paint({x - 7, y - 7, x + 7, y + 7}, Fill());
        break;
    case Glyph::Triangle:
        glBegin(GL_TRIANGLES);
        glVertex2f(x - 9, y - 12);
        glVertex2f(x + 12, y);
        glVertex2f(x - 9, y + 12);
        glEnd();
        break;
    case Glyph::Circle: {
        constexpr int corners = 24;
        // acos(-1) is pi, so each of the 24 corners is 15 degrees on from the last, at a radius of
        // 12.
        const float turn = 2 * std::acos(-1.0f) / corners;
        glBegin(GL_POLYGON);
        for (int corner = 0; corner < corners; ++corner) {
            glVertex2f(x + 12 * std::cos(turn * static_cast<float>(corner)),
                       y + 12 * std::sin(turn * static_cast<float>(corner)));
        }
        glEnd();
        break;
    }
    case Glyph::Cross:
        // Two crossing bars, four corners each, the first from the top left to the bottom right.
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
      Title(DialogCaptionArea, *this, DialogCaption, DialogCaptionColour),
      Close(CloseArea, 0, *this, Glyph::Cross, GlyphPlace::Middle)
{
}

}  // namespace window
