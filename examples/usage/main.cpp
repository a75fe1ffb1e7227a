#include <gui/Application.h>
#include <gui/Button.h>

#include <GL/gl.h>

class Panel : public mox::GUI::GraphicObject {
public:
    // mox::GUI::Application, in full: inside the class, Application names
    // the field it inherits.
    Panel(mox::GUI::Application& app, const mox::GUI::Rectangle& area, unsigned plane) : GraphicObject(app, area, plane)
    {
    }

protected:
    void Draw() override
    {
        // Clipped to the panel's rectangle: fill everything, see only the panel.
        glRecti(-10000, -10000, 10000, 10000);
    }
};

int main()
{
    // First, and last to go; WithoutTrace: no trace on standard output.
    mox::GUI::Application app(mox::GUI::Application::WithoutTrace);
    Panel panel(app, {0, 0, 320, 240}, 0);  // braces: left, top, right, bottom
    // A child of the panel, given as x, y, width and height.
    mox::GUI::Button ok(mox::GUI::Rectangle::FromSize(10, 10, 80, 30), 0, panel);
    app.Wait();  // one drawing pass
}
