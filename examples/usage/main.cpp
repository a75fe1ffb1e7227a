#include <gui/Application.h>
#include <gui/Button.h>

#include <GL/gl.h>

// Inside a class derived from GraphicObject the inherited field Application
// hides the class of that name: write mox::GUI::Application there.
class Panel : public mox::GUI::GraphicObject {
public:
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
    mox::GUI::Application app;  // first, and last to go
    Panel panel(app, {0, 0, 320, 240}, 0);  // left, top, right, bottom
    mox::GUI::Button ok({10, 10, 90, 40}, 0, panel);  // a child of the panel
    app.Wait();  // one drawing pass
}
