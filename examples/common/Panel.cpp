/*
 * Paints a panel in one colour and holds the size hint that layouts ask for.
 */
#include <common/Panel.h>

#include <GL/gl.h>

namespace examples {

Panel::Panel(mox::GUI::Application& App, const Rectangle& Where, unsigned Plane, Colour Fill)
    : GraphicObject(App, Where, Plane),
      Fill(Fill)
{
}

Panel::Panel(const Rectangle& Where, unsigned Plane, GraphicObject& Parent, Colour Fill)
    : GraphicObject(Where, Plane, Parent),
      Fill(Fill)
{
}

mox::GUI::SizeHint Panel::Hint() const
{
    return Asked;
}

void Panel::SetHint(const mox::GUI::SizeHint& hint)
{
    Asked = hint;
    // Asked is already set, so a layout that follows reads the new hint.
    RequestLayout();
}

void Panel::Draw()
{
    glColor3ub(Fill.Red, Fill.Green, Fill.Blue);
    // Far larger than the panel, so the clipping in force decides what is filled.
    glRectf(-1e6f, -1e6f, 1e6f, 1e6f);
}

}  // namespace examples
