/*
 * Turns the table of panel layouts into a tree of panels, returned in table order.
 */
#include <offscreen/Scene.h>

namespace offscreen {

std::vector<std::unique_ptr<Panel>> BuildScene(mox::GUI::Application& app)
{
    std::vector<std::unique_ptr<Panel>> panels;
    for (const PanelLayout& layout : Panels) {
        const Rectangle where(layout.Where.Left, layout.Where.Top, layout.Where.Right, layout.Where.Bottom);
        if (layout.Parent < 0) {
            panels.push_back(std::make_unique<Panel>(app, where, layout.Plane, layout.Fill));
        } else {
            // A parent must stand earlier in the table: at() throws std::out_of_range for an index
            // not built yet.
            panels.push_back(std::make_unique<Panel>(where, layout.Plane, *panels.at(layout.Parent), layout.Fill));
        }
        panels.back()->Visible = layout.Visible;
    }
    return panels;
}

}  // namespace offscreen
