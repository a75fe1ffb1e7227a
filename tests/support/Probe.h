#ifndef MOX_GUI_TESTS_PROBE_H
#define MOX_GUI_TESTS_PROBE_H

#include <gui/Application.h>
#include <gui/GraphicObject.h>

#include <functional>

namespace mox::GUI::Testing {

using Rect = Implementation::Rectangle<float>;

// A graphic object whose Draw counts its calls and runs a hook, so that a
// test can look at the OpenGL state and the trace while it is drawn.
class Probe : public GraphicObject {
public:
    Probe(mox::GUI::Application& App, Rect Pos, unsigned int Plane) : GraphicObject(App, Pos, Plane) {}
    Probe(Rect Pos, unsigned int Plane, GraphicObject& P) : GraphicObject(Pos, Plane, P) {}

    std::function<void()> OnDraw;
    int Draws = 0;

protected:
    void Draw() override
    {
        ++Draws;
        if (OnDraw) {
            OnDraw();
        }
    }
};

}  // namespace mox::GUI::Testing

#endif
