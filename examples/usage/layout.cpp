#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/Layout.h>

#include <iostream>

int main()
{
    mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
    // A plain object asks for the size it was built with; a layout moves it.
    mox::GUI::GraphicObject toolbar(app, {0, 0, 0, 40}, 0);
    mox::GUI::GraphicObject sidebar(app, {0, 0, 120, 0}, 0);
    mox::GUI::GraphicObject content(app, {0, 0, 0, 0}, 0);
    mox::GUI::GraphicObject status(app, {0, 0, 0, 20}, 0);

    mox::GUI::Row middle;
    middle.SetSpacing(4);
    middle.Add(sidebar);
    middle.Add(content, 1);  // stretch 1: takes what the sidebar leaves

    mox::GUI::Column window;
    window.SetMargins(8, 8, 8, 8);
    window.SetSpacing(4);
    window.Add(toolbar);
    window.Add(middle, 1);
    window.Add(status);

    for (const float width : {640.0F, 800.0F}) {
        window.Apply({0, 0, width, 480});  // as a host does on every resize
        const mox::GUI::Rectangle& area = content.Area();
        std::cout << area.Left << ' ' << area.Top << ' ' << area.Right << ' ' << area.Bottom << '\n';
    }
}
