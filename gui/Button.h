#ifndef MOX_GUI_BUTTON_H
#define MOX_GUI_BUTTON_H

#include <gui/Export.h>
#include <gui/GraphicObject.h>

namespace mox::GUI {

class Application;

class MOX_GUI_API Button : public GraphicObject {
public:
    // A top-level button on App.
    Button(mox::GUI::Application& App, Implementation::Rectangle<float> Pos, unsigned int Plane);
    // A button inside P.
    Button(Implementation::Rectangle<float> Pos, unsigned int Plane, GraphicObject& P);
    ~Button() override;

protected:
    void Draw() override;
};

}  // namespace mox::GUI

#endif
