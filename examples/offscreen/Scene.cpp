#include <offscreen/Scene.h>

#include <GL/gl.h>

namespace offscreen {

Panel::Panel(mox::GUI::Application& App, Rectangle Where, unsigned Plane, Colour Fill)
    : GraphicObject(App, Where, Plane),
      Fill(Fill)
{
}

Panel::Panel(Rectangle Where, unsigned Plane, GraphicObject& Parent, Colour Fill)
    : GraphicObject(Where, Plane, Parent),
      Fill(Fill)
{
}

void Panel::Draw()
{
    glColor3ub(Fill.Red, Fill.Green, Fill.Blue);
    glRectf(-1e6f, -1e6f, 1e6f, 1e6f);
}

std::vector<std::unique_ptr<Panel>> BuildScene(mox::GUI::Application& app)
{
    std::vector<std::unique_ptr<Panel>> panels;
    for (const PanelSpec& spec : Panels) {
        const Rectangle where(spec.Where.Left, spec.Where.Top, spec.Where.Right, spec.Where.Bottom);
        if (spec.Parent < 0) {
            panels.push_back(std::make_unique<Panel>(app, where, spec.Plane, spec.Fill));
        } else {
            panels.push_back(std::make_unique<Panel>(where, spec.Plane, *panels.at(spec.Parent), spec.Fill));
        }
        panels.back()->Visible = spec.Visible;
    }
    return panels;
}

}  // namespace offscreen
